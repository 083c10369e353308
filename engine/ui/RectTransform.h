// Where a UI element sits on the reference canvas: anchors in its parent, pivot, position and size.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <optional>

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
// anchors' reference point.
struct RectAnchors {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    UiRect Place(const UiRect& parent) const;
};

// The parent is the nearest ancestor with a RectTransform, else the whole canvas. A screen held upright
// uses the portrait placement when one is set, so one scene serves both orientations.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};
    std::optional<RectAnchors> portrait;
    // Drawn size around the pivot, and opacity; both pass on to the children (popups grow in and fade).
    float scale = 1.0f;
    float alpha = 1.0f;
    // Turn about the axis facing the viewer, degrees, counter-clockwise; only spinners draw it.
    float rotation = 0.0f;

    RectAnchors Landscape() const {
        return RectAnchors{anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot};
    }
    void SetLandscape(const RectAnchors& a) {
        anchorMin = a.anchorMin;
        anchorMax = a.anchorMax;
        anchoredPosition = a.anchoredPosition;
        sizeDelta = a.sizeDelta;
        pivot = a.pivot;
    }

    // The rectangle on a canvas of the given size (the canvas size in reference units, see CanvasSpace);
    // a canvas taller than wide is a portrait one.
    UiRect RectOnCanvas(Vec2 canvasSize) const;
    // This element's rectangle placed inside a given parent rectangle.
    UiRect RectInParent(const UiRect& parent, bool portraitCanvas = false) const;
};

} // namespace moorwake::engine
