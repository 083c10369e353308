// Fan-out of physics callbacks to the receivers among an object's components.
#include "engine/physics/ContactReceiver.h"

namespace moorwake::engine {

namespace {
// The owner is resolved at each call, so a callback may outlive its object. An inactive object
// hears nothing.
template <typename Call> void ForEachReceiver(const Ref<GameObject>& owner, Call call) {
    GameObject* obj = owner.Get();
    if (obj == nullptr || !obj->ActiveInHierarchy()) return;
    // By index: a receiver may add components while it handles the contact.
    const auto& components = obj->Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // Checked just before each call, so a receiver that disables or destroys a later one also
        // silences it for this contact.
        if (c->IsDestroyed() || !c->Enabled()) continue;
        // ContactReceiver is a separate base beside Component, so only a dynamic cast can find it;
        // other components give null.
        if (auto* r = dynamic_cast<ContactReceiver*>(c)) call(*r);
        if (!owner) return; // the object went away during the call
    }
}
} // namespace

TriggerCallbacks TriggerCallsOn(Ref<GameObject> owner) {
    TriggerCallbacks calls;
    calls.onEnter = [owner](const Contact& c) {
        ForEachReceiver(owner, [&](ContactReceiver& r) { r.OnTriggerEnter(c); });
    };
    calls.onStay = [owner](const Contact& c) {
        ForEachReceiver(owner, [&](ContactReceiver& r) { r.OnTriggerStay(c); });
    };
    calls.onExit = [owner](const Contact& c) {
        ForEachReceiver(owner, [&](ContactReceiver& r) { r.OnTriggerExit(c); });
    };
    return calls;
}

ContactHandler CollisionCallsOn(Ref<GameObject> owner) {
    return [owner](const Contact& c) {
        ForEachReceiver(owner, [&](ContactReceiver& r) { r.OnCollisionEnter(c); });
    };
}

std::function<void(const ControllerHit&)> ControllerHitCallsOn(Ref<GameObject> owner) {
    return [owner](const ControllerHit& h) {
        ForEachReceiver(owner, [&](ContactReceiver& r) { r.OnControllerColliderHit(h); });
    };
}

TriggerCallbacks TriggerCallsOnVisitors(int triggerLayer, Ref<GameObject> triggerOwner) {
    // Turns the contact round for the visitor. If trigger 5 reports visitor 9, the visitor hears
    // self 9 and other 5, with the normal reversed. The trigger's layer and owner are captured
    // because a Contact describes only the other side.
    const auto flip = [triggerLayer, triggerOwner](const Contact& c) {
        return Contact{c.other, c.self, triggerLayer, triggerOwner, c.point, -c.normal};
    };
    TriggerCallbacks calls;
    // The receivers come from the contact's own owner rather than a fixed one, so one set of
    // callbacks serves every visitor.
    calls.onEnter = [flip](const Contact& c) {
        ForEachReceiver(c.otherOwner, [&](ContactReceiver& r) { r.OnTriggerEnter(flip(c)); });
    };
    calls.onStay = [flip](const Contact& c) {
        ForEachReceiver(c.otherOwner, [&](ContactReceiver& r) { r.OnTriggerStay(flip(c)); });
    };
    calls.onExit = [flip](const Contact& c) {
        ForEachReceiver(c.otherOwner, [&](ContactReceiver& r) { r.OnTriggerExit(flip(c)); });
    };
    return calls;
}

} // namespace moorwake::engine
