// A pressable button; presses are ignored while it is not interactable.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace moorwake::engine {

class Button : public Component {
  public:
    Event<> onClick;
    Event<bool> onInteractableChange;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) {
        if (interactable == value) return;
        interactable = value;
        onInteractableChange.Invoke(value);
    }
    // A press from a pointer or a script; true when it was delivered.
    bool Press() {
        if (!interactable || !IsActiveAndEnabled()) return false;
        onClick.Invoke();
        return true;
    }

  private:
    bool interactable = true;
};

} // namespace moorwake::engine
