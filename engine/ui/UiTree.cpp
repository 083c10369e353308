// Walking a World's objects into the UI drawing order, the fallback row layout, and hit testing.
#include "engine/ui/UiTree.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace moorwake::engine {

namespace {
template <typename T> T* Live(const GameObject& object) {
    T* c = object.GetComponent<T>();
    return c != nullptr && c->Enabled() ? c : nullptr;
}
} // namespace

void UiTree::Rebuild(World& world, Vec2 size) {
    elements.clear();
    stack.clear();
    canvasSize = size;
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
        element.parent = item.parent;
        const bool shows = element.text != nullptr || element.image != nullptr || element.button != nullptr ||
                           element.toggle != nullptr;
        int self = item.parent;
        if (const auto* rect = Live<RectTransform>(object)) {
            element.area = item.parent >= 0
                               ? rect->RectInParent(elements[static_cast<size_t>(item.parent)].area)
                               : rect->RectOnCanvas(size);
            self = static_cast<int>(elements.size());
            elements.push_back(element);
        } else if (shows) {
            if (item.parent >= 0) {
                element.area = elements[static_cast<size_t>(item.parent)].area;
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
        const auto& children = item.transform->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({*it, self});
    }
}

PointerTarget UiTree::HitTest(Vec2 point) const {
    for (size_t i = elements.size(); i-- > 0;) {
        const UiElement& e = elements[i];
        const bool catches =
            e.button != nullptr || e.toggle != nullptr || (e.image != nullptr && e.image->raycastTarget);
        if (!catches || !e.area.Contains(point)) continue;
        for (int at = static_cast<int>(i); at >= 0; at = elements[static_cast<size_t>(at)].parent) {
            const UiElement& owner = elements[static_cast<size_t>(at)];
            PointerTarget target;
            if (owner.button != nullptr)
                target.button = owner.button->SelfRef<Button>();
            else if (owner.toggle != nullptr)
                target.toggle = owner.toggle->SelfRef<Toggle>();
            if (!target.Empty()) return target;
        }
        return {}; // a panel without a control under the pointer
    }
    return {};
}

} // namespace moorwake::engine
