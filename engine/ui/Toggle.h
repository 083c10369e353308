// On/off switches and the groups that keep at most one of them on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace moorwake::engine {

class ToggleGroup;

class Toggle : public Component {
  public:
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // Raises onValueChanged when the value changes; a group switches its other toggles off.
    void SetIsOn(bool value);
    // Sets the value without raising anything (scene set-up).
    void SetIsOnWithoutNotify(bool value) { isOn = value; }
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group.Get(); }
    bool interactable = true;

    void OnDestroy() override;

  private:
    bool isOn = false;
    Ref<ToggleGroup> group;
};

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;
    const std::vector<Toggle*>& Toggles() const { return toggles; }
    Toggle* ActiveToggle() const;

  private:
    friend class Toggle;
    std::vector<Toggle*> toggles;
};

} // namespace moorwake::engine
