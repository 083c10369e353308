// Component state changes and the routines a component owns.
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <spdlog/logger.h>

#include <typeindex>

namespace moorwake::engine {

// Connects a component to its GameObject and World: lookups go through the owner pointer, so they
// work only after GameObject::Attach has set it. Enabling runs the callbacks here, while disabling
// is handed to the World. Routines are started in the World's scheduler under this component, and
// a delayed call is itself such a routine.
Transform& Component::transform() const {
    return owner->transform();
}
World& Component::world() const {
    return owner->world();
}
const std::string& Component::name() const {
    return owner->name;
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed && owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value || destroyed) return;
    enabled = value;
    // Under an inactive object only the flag changes; PropagateActive reads it on activation.
    if (!owner->ActiveInHierarchy()) return;
    if (value) {
        if (!awoken) {
            awoken = true;
            Awake();
        }
        enableCalled = true;
        OnEnable();
    } else if (enableCalled) {
        world().DisableComponent(*this);
    }
}

uint64_t Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) return 0; // as in the editor engines: inactive components cannot start one
    return world().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(uint64_t id) {
    world().Routines().Stop(id);
}
void Component::StopAllRoutines() {
    world().Routines().StopAll(this);
}

namespace {
Routine DelayedCall(Component& self, std::string opName, float delay) {
    co_await WaitSeconds(delay);
    try {
        // typeid(self) is the dynamic type, so an operation registered only for a base class is
        // not found.
        self.world().Operations().Call(self, std::type_index(typeid(self)), opName, {}, {});
    } catch (const OperationError& ex) {
        self.world().Log().error("Invoke {} on {}: {}", opName, self.name(), ex.what());
    }
}
} // namespace

void Component::Invoke(std::string opName, float delaySeconds) {
    // On an inactive component StartRoutine returns 0 and the call is dropped.
    StartRoutine(DelayedCall(*this, std::move(opName), delaySeconds));
}

} // namespace moorwake::engine
