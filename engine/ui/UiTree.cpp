// Walking a World's objects into the UI drawing order, the fallback row layout, and hit testing.
#include "engine/ui/UiTree.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Spinner.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiStyle.h"

#include <algorithm>

namespace moorwake::engine {

namespace {
// A disabled component is reported as null, so the rest of the walk treats it like a missing one.
template <typename T> T* Live(const GameObject& object) {
    T* c = object.GetComponent<T>();
    return c != nullptr && c->Enabled() ? c : nullptr;
}

// Rectangles that do not meet give a width or height of zero rather than a negative one, and such
// a rectangle contains no point.
UiRect Intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return UiRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
} // namespace

bool UiElement::Overlaps() const {
    const UiRect both = Intersect(area, clip);
    return both.width > 0.0f && both.height > 0.0f;
}

void UiTree::Rebuild(World& world, Vec2 size) {
    elements.clear();
    stack.clear();
    openDropdowns.clear();
    canvasSize = size;
    const bool portrait = size.y > size.x;
    float nextRowTop = size.y - STACK_MARGIN;

    const auto objects = world.Objects();
    // Roots are pushed in reverse so that the first-created root is walked first.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if ((*it)->transform().Parent() == nullptr) stack.push_back({&(*it)->transform(), -1});
    }
    while (!stack.empty()) {
        const Pending item = stack.back();
        stack.pop_back();
        GameObject& object = item.transform->gameObject();
        if (!object.ActiveSelf() || object.IsDestroyed()) continue; // its whole subtree is hidden

        UiElement element;
        element.object = &object;
        element.text = Live<Text>(object);
        element.image = Live<Image>(object);
        element.button = Live<Button>(object);
        element.toggle = Live<Toggle>(object);
        element.slider = Live<Slider>(object);
        element.input = Live<InputField>(object);
        element.dropdown = Live<Dropdown>(object);
        element.scrollList = Live<ScrollList>(object);
        element.spinner = Live<Spinner>(object);
        element.rawImage = Live<RawImage>(object);
        element.dragArea = Live<DragArea>(object);
        element.parent = item.parent;
        const UiElement* parent = item.parent >= 0 ? &elements[static_cast<size_t>(item.parent)] : nullptr;
        if (parent != nullptr) {
            element.alpha = parent->alpha;
            element.scale = parent->scale;
            element.clipped = parent->clipped;
            element.clip = parent->clip;
        }
        const bool shows = element.text != nullptr || element.image != nullptr || element.button != nullptr ||
                           element.toggle != nullptr || element.slider != nullptr ||
                           element.input != nullptr || element.dropdown != nullptr ||
                           element.rawImage != nullptr || element.dragArea != nullptr;
        int self = item.parent;
        if (const auto* rect = Live<RectTransform>(object)) {
            element.area =
                parent != nullptr ? rect->RectInParent(parent->area, portrait) : rect->RectOnCanvas(size);
            element.alpha *= rect->alpha;
            element.scale *= rect->scale;
            element.rotation = rect->rotation;
            self = static_cast<int>(elements.size());
            if (element.scrollList != nullptr) {
                element.scrollList->Layout(element.area.height / std::max(element.scale, 0.01f));
                element.clip = element.clipped ? Intersect(element.clip, element.area) : element.area;
                element.clipped = true;
            }
            elements.push_back(element);
        } else if (shows) {
            if (parent != nullptr) {
                element.area = parent->area;
            } else {
                const float fontSize =
                    element.text != nullptr ? std::max(element.text->fontSize, 8.0f) : 36.0f;
                const float rowHeight = fontSize * STACK_ROW_PER_FONT_UNIT;
                element.area =
                    UiRect{STACK_MARGIN, nextRowTop - rowHeight, size.x - 2.0f * STACK_MARGIN, rowHeight};
                nextRowTop -= rowHeight;
            }
            self = static_cast<int>(elements.size());
            elements.push_back(element);
        }
        if (element.dropdown != nullptr && element.dropdown->expanded && self >= 0)
            openDropdowns.push_back(static_cast<size_t>(self));
        const auto& children = item.transform->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, self});
    }
    const float listFont = UiStyle::Of(world).listFontSize;
    for (const size_t at : openDropdowns)
        AddDropdownEntries(at, listFont);
}

void UiTree::AddDropdownEntries(size_t at, float fontSize) {
    // A copy, because the push_back calls below may move the elements.
    const UiElement owner = elements[at];
    const float rowHeight = fontSize * DROPDOWN_ROW_PER_FONT_UNIT * owner.scale;
    const auto count = static_cast<int>(owner.dropdown->options.size());
    // Entries open downwards, or upwards when the canvas ends first.
    const bool down = owner.area.y - rowHeight * static_cast<float>(count) >= 0.0f;
    for (int i = 0; i < count; ++i) {
        UiElement entry;
        entry.object = owner.object;
        entry.dropdown = owner.dropdown;
        entry.option = i;
        // The owner's clip is not copied either, so a dropdown opened inside a scroll list is not
        // cut off at the list's edge.
        entry.parent = -1;
        entry.alpha = owner.alpha;
        entry.scale = owner.scale;
        // With the owner at y 100, height 40 and rows of 30, three options reach down to 10 and
        // open downwards, the first at 70. Four would reach -20, so they open upwards, the first
        // at 140.
        const float y = down ? owner.area.y - rowHeight * static_cast<float>(i + 1)
                             : owner.area.y + owner.area.height + rowHeight * static_cast<float>(i);
        entry.area = UiRect{owner.area.x, y, owner.area.width, rowHeight};
        elements.push_back(entry);
    }
}

// Searches from the topmost element down. The first one that catches the point settles the result,
// so a plain panel blocks the controls it covers.
PointerTarget UiTree::HitTest(Vec2 point) const {
    for (size_t i = elements.size(); i-- > 0;) {
        const UiElement& e = elements[i];
        if (e.option >= 0) {
            if (!e.area.Contains(point)) continue;
            PointerTarget target;
            target.dropdown = e.dropdown->SelfRef<Dropdown>();
            target.option = e.option;
            return target;
        }
        const bool catches = e.button != nullptr || e.toggle != nullptr || e.slider != nullptr ||
                             e.input != nullptr || e.dropdown != nullptr ||
                             (e.image != nullptr && e.image->raycastTarget);
        // Elements that catch nothing, such as a bare label, let the search go on beneath them. A
        // row scrolled out of its list is skipped because its clip does not contain the point.
        if (!catches || !e.area.Contains(point) || (e.clipped && !e.clip.Contains(point))) continue;
        // Climbs from the element hit to the nearest ancestor with a control, so a press on an
        // image inside a button reaches the button. If one object has several controls, the order
        // of these tests decides.
        for (int at = static_cast<int>(i); at >= 0; at = elements[static_cast<size_t>(at)].parent) {
            const UiElement& owner = elements[static_cast<size_t>(at)];
            PointerTarget target;
            if (owner.button != nullptr)
                target.button = owner.button->SelfRef<Button>();
            else if (owner.toggle != nullptr)
                target.toggle = owner.toggle->SelfRef<Toggle>();
            else if (owner.slider != nullptr)
                target.slider = owner.slider->SelfRef<Slider>();
            else if (owner.input != nullptr)
                target.input = owner.input->SelfRef<InputField>();
            else if (owner.dropdown != nullptr)
                target.dropdown = owner.dropdown->SelfRef<Dropdown>();
            if (!target.Empty()) return target;
        }
        return {}; // a panel without a control under the pointer
    }
    return {};
}

// Tests the clip rather than the area, since a list's clip is already cut by the lists around it.
// Searching from the back finds an inner list before the one that holds it.
ScrollList* UiTree::ScrollListAt(Vec2 point) const {
    for (size_t i = elements.size(); i-- > 0;) {
        const UiElement& e = elements[i];
        if (e.scrollList != nullptr && e.option < 0 && e.clip.Contains(point)) return e.scrollList;
    }
    return nullptr;
}

DragArea* UiTree::DragAreaAt(Vec2 point) const {
    for (size_t i = elements.size(); i-- > 0;) {
        const UiElement& e = elements[i];
        if (e.option >= 0 && e.area.Contains(point)) return nullptr; // an open dropdown's entry
        const bool catches = e.button != nullptr || e.toggle != nullptr || e.slider != nullptr ||
                             e.input != nullptr || e.dropdown != nullptr || e.dragArea != nullptr ||
                             (e.image != nullptr && e.image->raycastTarget);
        if (!catches || !e.area.Contains(point) || (e.clipped && !e.clip.Contains(point))) continue;
        for (int at = static_cast<int>(i); at >= 0; at = elements[static_cast<size_t>(at)].parent) {
            if (DragArea* area = elements[static_cast<size_t>(at)].dragArea) return area;
        }
        return nullptr;
    }
    return nullptr;
}

// Dropdown entries share their owner's object, so they are skipped to return the owner itself. The
// pointer is valid only until the next Rebuild; null means the object has no element, for instance
// because it is inactive.
const UiElement* UiTree::Find(const GameObject& object) const {
    for (const auto& e : elements) {
        if (e.object == &object && e.option < 0) return &e;
    }
    return nullptr;
}

} // namespace moorwake::engine
