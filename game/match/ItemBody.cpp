// The dropped item's body: woken by the push, put to sleep when the item goes back to its pool.
#include "game/match/ItemBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/WorldPhysics.h"

namespace moorwake::game {

void ItemBody::Awake() {
    physics = &engine::Physics(world());
    engine::RigidBodyDesc d;
    d.shape = engine::CollisionShape::Sphere(radius);
    d.pose = {transform().Position(), {}};
    d.mass = 1.0f;
    d.info = {engine::layers::ITEM, "Item", gameObject().SelfRef()};
    body = physics->AddRigidBody(d);
    physics->SetEnabled(body, false);
}

void ItemBody::Push(engine::Vec3 force) {
    if (!body.Valid() || !physics->Contains(body)) return;
    physics->SetPose(body, {transform().Position(), {}});
    physics->SetVelocity(body, engine::Vec3(0.0f));
    physics->SetEnabled(body, true);
    physics->AddForce(body, force);
}

bool ItemBody::Moving() const {
    return body.Valid() && physics->Contains(body) && physics->Enabled(body);
}

void ItemBody::OnDisable() {
    if (!Moving()) return;
    physics->SetVelocity(body, engine::Vec3(0.0f));
    physics->SetEnabled(body, false);
}

void ItemBody::OnDestroy() {
    if (body.Valid() && physics->Contains(body)) physics->Remove(body);
    body = {};
}

void ItemBody::FixedUpdate() {
    // Only the position: the item's spin stays its own.
    if (Moving()) transform().SetPosition(physics->BodyPose(body).position);
}

} // namespace moorwake::game
