// Contacts delivered to components: a component that also derives from ContactReceiver hears the
// triggers, collisions and controller hits of the body its object owns, while it is enabled.
#pragma once

#include "engine/physics/PhysicsTypes.h"

namespace moorwake::engine {

class ContactReceiver {
  public:
    virtual ~ContactReceiver() = default;
    virtual void OnTriggerEnter(const Contact& /*contact*/) {}
    virtual void OnTriggerStay(const Contact& /*contact*/) {}
    virtual void OnTriggerExit(const Contact& /*contact*/) {}
    virtual void OnCollisionEnter(const Contact& /*contact*/) {}
    virtual void OnControllerColliderHit(const ControllerHit& /*hit*/) {}
};

// Callbacks that hand each contact to every enabled receiver on `owner`, in component order; nothing
// once the object is gone.
TriggerCallbacks TriggerCallsOn(Ref<GameObject> owner);
ContactHandler CollisionCallsOn(Ref<GameObject> owner);
std::function<void(const ControllerHit&)> ControllerHitCallsOn(Ref<GameObject> owner);
// Callbacks for a trigger that tell the visitor instead: the receivers on the owner of the body that
// entered, stayed or left hear the contact from their side (other = the trigger, with its layer and owner).
// This is how a character counts the water volumes it stands in.
TriggerCallbacks TriggerCallsOnVisitors(int triggerLayer, Ref<GameObject> triggerOwner = {});

} // namespace moorwake::engine
