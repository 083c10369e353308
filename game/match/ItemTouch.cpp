// The pick-up's contact volume, on the item's layer.
#include "game/match/ItemTouch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/WorldPhysics.h"
#include "game/character/CharHandler.h"
#include "game/match/Item.h"

namespace moorwake::game {

void ItemTouch::Awake() {
    physics = &engine::Physics(world());
    item = gameObject().GetComponent<Item>();
    engine::TriggerCallbacks calls;
    calls.onEnter = [this](const engine::Contact& c) { Touch(c); };
    calls.onStay = [this](const engine::Contact& c) { Touch(c); };
    body = physics->AddTrigger(engine::CollisionShape::Sphere(radius), {transform().Position(), {}},
                               {engine::layers::ITEM, "Item", gameObject().SelfRef()}, calls);
    physics->SetEnabled(body, gameObject().ActiveInHierarchy());
}

void ItemTouch::OnEnable() {
    if (body.Valid()) {
        physics->SetPose(body, {transform().Position(), {}});
        physics->SetEnabled(body, true);
    }
}

void ItemTouch::OnDisable() {
    if (body.Valid() && physics->Contains(body)) physics->SetEnabled(body, false);
}

void ItemTouch::OnDestroy() {
    if (body.Valid() && physics->Contains(body)) physics->Remove(body);
    body = {};
}

void ItemTouch::FixedUpdate() {
    // Placed in a zone or dropped with a bounce, the item moves by its transform; the volume follows.
    physics->SetPose(body, {transform().Position(), {}});
}

void ItemTouch::Touch(const engine::Contact& contact) {
    if (contact.otherLayer != engine::layers::HUMAN_CHAR && contact.otherLayer != engine::layers::DINO_CHAR)
        return;
    engine::GameObject* other = contact.otherOwner.Get();
    CharHandler* character = other != nullptr ? other->GetComponent<CharHandler>() : nullptr;
    if (item == nullptr || character == nullptr) return;
    item->OnCharacterContact(*character);
}

} // namespace moorwake::game
