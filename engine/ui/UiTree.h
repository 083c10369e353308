// The active UI elements of a World in drawing order, with their rectangles, and pointer hit testing.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace moorwake::engine {

class Button;
class DragArea;
class Dropdown;
class GameObject;
class Image;
class InputField;
class ScrollList;
class Slider;
class RawImage;
class Spinner;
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
    Slider* slider = nullptr;
    InputField* input = nullptr;
    Dropdown* dropdown = nullptr;
    ScrollList* scrollList = nullptr;
    Spinner* spinner = nullptr;
    RawImage* rawImage = nullptr;
    DragArea* dragArea = nullptr;
    float rotation = 0.0f;
    int option = -1;      // an open dropdown's entry: the element stands for entry `option` of `dropdown`
    int parent = -1;      // index of the nearest enclosing element, -1 for none
    float alpha = 1.0f;   // opacity passed down from the enclosing rect transforms
    float scale = 1.0f;   // size factor passed down (labels are drawn that much larger)
    bool clipped = false; // drawn and hit only inside clip (the rows of a scroll list)
    UiRect clip;

    bool Shows() const { return clipped ? Overlaps() : true; }
    bool Overlaps() const;
};

// What a pointer would press: at most one control is set (an entry of an open dropdown sets the dropdown
// and the entry's index).
struct PointerTarget {
    Ref<Button> button;
    Ref<Toggle> toggle;
    Ref<Slider> slider;
    Ref<InputField> input;
    Ref<Dropdown> dropdown;
    int option = -1;
    bool Empty() const { return !button && !toggle && !slider && !input && !dropdown; }
    bool operator==(const PointerTarget& other) const {
        return button.Get() == other.button.Get() && toggle.Get() == other.toggle.Get() &&
               slider.Get() == other.slider.Get() && input.Get() == other.input.Get() &&
               dropdown.Get() == other.dropdown.Get() && option == other.option;
    }
};

class UiTree {
  public:
    // Height of one row of the fallback layout, per unit of font size.
    static constexpr float STACK_ROW_PER_FONT_UNIT = 1.5f;
    static constexpr float STACK_MARGIN = 32.0f;
    // Height of an open dropdown's entry per unit of the style's list font size.
    static constexpr float DROPDOWN_ROW_PER_FONT_UNIT = 2.0f;

    // Collects the active elements: parents before children, siblings and roots in creation order, so later
    // elements draw over earlier ones; the entries of an open dropdown come last, over everything. An
    // element without a RectTransform fills the element it sits in (a label on a button), or, at the top
    // level, takes the next row of a stack from the top of the canvas. A child's RectTransform is placed in
    // the rectangle of the element it sits in; a canvas taller than wide uses the portrait placements.
    // Scroll lists lay out their rows here. Reuses its buffers, so a warm tree does not allocate for an
    // unchanged screen.
    void Rebuild(World& world, Vec2 canvasSize);

    const std::vector<UiElement>& Elements() const { return elements; }
    Vec2 CanvasSize() const { return canvasSize; }
    // The topmost control under a canvas point. An image that catches pointers blocks what lies under it,
    // and a hit on an image or label inside a control goes to that control.
    PointerTarget HitTest(Vec2 canvasPoint) const;
    // The innermost scroll list under a point, for drags and the mouse wheel.
    ScrollList* ScrollListAt(Vec2 canvasPoint) const;
    // The drag area a finger going down at a point lands on: the topmost element there that catches pointers
    // is the area or lies inside it.
    DragArea* DragAreaAt(Vec2 canvasPoint) const;
    // The element of an object, or null when it is not shown.
    const UiElement* Find(const GameObject& object) const;

  private:
    struct Pending {
        Transform* transform;
        int parent;
    };
    void AddDropdownEntries(size_t at, float fontSize);
    std::vector<UiElement> elements;
    std::vector<Pending> stack;
    std::vector<size_t> openDropdowns;
    Vec2 canvasSize{0.0f, 0.0f};
};

} // namespace moorwake::engine
