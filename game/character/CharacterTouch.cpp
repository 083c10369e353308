// The touch volume's body on the physics world, and the filter that passes characters only.
#include "game/character/CharacterTouch.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/WorldPhysics.h"

namespace moorwake::game {

void CharacterTouch::Create(engine::Component& owner, float radius, int layer, const std::string& tag,
                            Handler onTouch) {
    physics = &engine::Physics(owner.world());
    handler = std::move(onTouch);
    engine::TriggerCallbacks calls;
    calls.onEnter = [this](const engine::Contact& c) { Touch(c); };
    calls.onStay = [this](const engine::Contact& c) { Touch(c); };
    body = physics->AddTrigger(engine::CollisionShape::Sphere(radius), {owner.transform().Position(), {}},
                               {layer, tag, owner.gameObject().SelfRef()}, calls);
}

void CharacterTouch::SetEnabled(bool enabled) {
    if (body.Valid() && physics->Contains(body)) physics->SetEnabled(body, enabled);
}

void CharacterTouch::Enable(engine::Vec3 at) {
    if (!body.Valid() || !physics->Contains(body)) return;
    physics->SetPose(body, {at, {}});
    physics->SetEnabled(body, true);
}

void CharacterTouch::Follow(engine::Vec3 at) {
    if (body.Valid() && physics->Contains(body)) physics->SetPose(body, {at, {}});
}

void CharacterTouch::Remove() {
    if (body.Valid() && physics->Contains(body)) physics->Remove(body);
    body = {};
}

void CharacterTouch::Touch(const engine::Contact& contact) {
    if (contact.otherLayer != engine::layers::HUMAN_CHAR && contact.otherLayer != engine::layers::DINO_CHAR)
        return;
    engine::GameObject* other = contact.otherOwner.Get();
    if (other != nullptr && handler) handler(*other);
}

} // namespace moorwake::game
