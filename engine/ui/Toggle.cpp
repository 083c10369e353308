// Toggle values and group exclusivity.
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace moorwake::engine {

// The new value is stored before the others are switched off, so their handlers already see this
// toggle on; its own event comes last.
void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    ToggleGroup* g = group.Get();
    if (!value && g != nullptr && !g->allowSwitchOff) return; // the group keeps one on
    isOn = value;
    if (value && g != nullptr) {
        // Iterates over a copy, because a handler may change the group's list.
        for (Toggle* other : std::vector<Toggle*>(g->toggles)) {
            if (other != this && other->isOn) {
                other->isOn = false;
                other->onValueChanged.Invoke(false);
            }
        }
    }
    onValueChanged.Invoke(value);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    // Leaving before joining keeps a toggle from being listed twice when it is given the same
    // group again.
    if (ToggleGroup* old = group.Get()) std::erase(old->toggles, this);
    group = newGroup != nullptr ? newGroup->SelfRef<ToggleGroup>() : Ref<ToggleGroup>();
    if (newGroup != nullptr) newGroup->toggles.push_back(this);
}

void Toggle::OnDestroy() {
    SetGroup(nullptr);
}

// Returns the first in joining order, or null when none is on.
Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles) {
        if (t->IsOn()) return t;
    }
    return nullptr;
}

} // namespace moorwake::engine
