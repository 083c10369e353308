// The active UI elements of a World in drawing order, with their rectangles, and pointer hit testing.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace moorwake::engine {

class Button;
class GameObject;
class Image;
class Text;
class Toggle;
class Transform;
class World;

// One object that shows or takes something. Pointers are valid until the World's next deferred destruction.
struct UiElement {
    GameObject* object = nullptr;
    UiRect area;
    Text* text = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    int parent = -1; // index of the nearest enclosing element, -1 for none
};

// What a pointer would press: a button or a toggle (at most one is set).
struct PointerTarget {
    Ref<Button> button;
    Ref<Toggle> toggle;
    bool Empty() const { return !button && !toggle; }
    bool operator==(const PointerTarget& other) const {
        return button.Get() == other.button.Get() && toggle.Get() == other.toggle.Get();
    }
};

class UiTree {
  public:
    // Height of one row of the fallback layout, per unit of font size.
    static constexpr float STACK_ROW_PER_FONT_UNIT = 1.5f;
    static constexpr float STACK_MARGIN = 32.0f;

    // Collects the active elements: parents before children, siblings and roots in creation order, so later
    // elements draw over earlier ones. An element without a RectTransform fills the element it sits in (a
    // label on a button), or, at the top level, takes the next row of a stack from the top of the canvas.
    // A child's RectTransform is placed in the rectangle of the element it sits in.
    // Reuses its buffers, so a warm tree does not allocate for an unchanged screen.
    void Rebuild(World& world, Vec2 canvasSize);

    const std::vector<UiElement>& Elements() const { return elements; }
    Vec2 CanvasSize() const { return canvasSize; }
    // The topmost control under a canvas point. An image that catches pointers blocks what lies under it,
    // and a hit on an image or label inside a control goes to that control.
    PointerTarget HitTest(Vec2 canvasPoint) const;

  private:
    struct Pending {
        Transform* transform;
        int parent;
    };
    std::vector<UiElement> elements;
    std::vector<Pending> stack;
    Vec2 canvasSize{0.0f, 0.0f};
};

} // namespace moorwake::engine
