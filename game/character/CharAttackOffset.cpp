// The jaws' volume. It reports a character already inside as well as one coming in: a human standing in
// the T-Rex's mouth when the bite starts is bitten too.
#include "game/character/CharAttackOffset.h"

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/WorldPhysics.h"
#include "game/character/CharCombat.h"

namespace moorwake::game {

// The physics world and the owning CharCombat are looked up once here and used by the later
// callbacks. The trigger's calls capture this object, so OnDestroy has to take the body out.
void CharAttackOffset::Awake() {
    physics = &engine::Physics(world());
    charCtrl = gameObject().GetComponentInParent<CharCombat>();
    engine::TriggerCallbacks calls;
    calls.onEnter = [this](const engine::Contact& c) { Touch(c); };
    calls.onStay = [this](const engine::Contact& c) { Touch(c); };
    body = physics->AddTrigger(engine::CollisionShape::Sphere(radius), {transform().Position(), {}},
                               {engine::layers::DEFAULT, "AttackOffset", gameObject().SelfRef()}, calls);
}

void CharAttackOffset::OnEnable() {
    if (body.Valid()) physics->SetEnabled(body, true);
}

void CharAttackOffset::OnDisable() {
    // The body may already be gone from the physics world, so its presence is asked before it is
    // touched.
    if (body.Valid() && physics->Contains(body)) physics->SetEnabled(body, false);
}

void CharAttackOffset::OnDestroy() {
    if (body.Valid() && physics->Contains(body)) physics->Remove(body);
    body = {};
}

void CharAttackOffset::FixedUpdate() {
    // The trigger does not move with the transform by itself, so its position is copied each fixed
    // step. The rotation stays at its default because a sphere is the same from every side.
    physics->SetPose(body, {transform().Position(), {}});
}

void CharAttackOffset::Touch(const engine::Contact& contact) {
    if (contact.otherLayer != engine::layers::HUMAN_CHAR && contact.otherLayer != engine::layers::DINO_CHAR)
        return;
    engine::GameObject* other = contact.otherOwner.Get();
    // The jaws belong to a character that has a body of its own, and touching that one must not
    // count as a bite.
    if (other == nullptr || charCtrl == nullptr || other == &charCtrl->gameObject()) return;
    charCtrl->OnBiteContact(*other);
}

} // namespace moorwake::game
