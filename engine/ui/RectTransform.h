// Where a UI element sits on the 1920x1080 reference canvas: anchors in its parent, pivot, position and size.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace moorwake::engine {

// A rectangle in canvas units with its origin at the bottom-left corner and y pointing up.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool operator==(const UiRect&) const = default;
};

// Anchors are fractions of the parent rectangle (0,0 bottom-left, 1,1 top-right). When both anchors of an
// axis coincide the element has the fixed size sizeDelta on that axis; when they differ it stretches with
// the parent and sizeDelta is added to the stretched size. anchoredPosition moves the pivot away from the
// anchors' reference point. The parent is the nearest ancestor with a RectTransform, else the whole canvas.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    // The rectangle on a canvas of the given size (the canvas size in reference units, see CanvasSpace).
    UiRect RectOnCanvas(Vec2 canvasSize) const;
    // This element's rectangle placed inside a given parent rectangle.
    UiRect RectInParent(const UiRect& parent) const;
};

} // namespace moorwake::engine
