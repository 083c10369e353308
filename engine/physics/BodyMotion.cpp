// Where bodies are and how they move: poses, teleports, forces and velocities, and the step itself.
#include "engine/physics/PhysicsImpl.h"

#include <algorithm>

namespace moorwake::engine {

Pose PhysicsWorld::BodyPose(BodyId id) const {
    const Body* body = impl->Find(id);
    if (body == nullptr) return {};
    const btTransform& t = body->object->getWorldTransform();
    Pose pose{FromBt(t.getOrigin()), FromBt(t.getRotation())};
    // Bullet keeps a controller's origin at the capsule's centre, while its pose is given at the
    // foot. With a height of 1.8, a centre at y 1.9 reads as 1.0; SetPose adds the same half back.
    if (body->kind == BodyKind::Controller) {
        pose.position.y -= body->controller.height * 0.5f;
        pose.rotation = IdentityRotation();
    }
    return pose;
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    Body* body = impl->Find(id);
    if (body == nullptr) return;
    btTransform t = ToTransform(pose);
    if (body->kind == BodyKind::Controller) {
        t = btTransform(btQuaternion::getIdentity(),
                        ToBt(pose.position + Vec3(0.0f, body->controller.height * 0.5f, 0.0f)));
        // A teleport ends a fall, or the next SimpleMove would go on with the speed gathered at
        // the old place.
        body->controller.verticalSpeed = 0.0f;
    }
    body->object->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms.
    // Setting both makes the jump count as no motion, unlike SetKinematicPose.
    body->object->setInterpolationWorldTransform(t);
    if (body->kind == BodyKind::Rigid) body->object->activate(true);
    if (body->enabled) impl->world->updateSingleAabb(body->object.get());
}

namespace {
// Null for an unknown id and for any kind but Rigid, which turns the callers into no-ops.
// Kinematic bodies pass, as SetKinematicPose needs.
btRigidBody* DynamicOf(Body* body) {
    if (body == nullptr || body->kind != BodyKind::Rigid) return nullptr;
    return static_cast<btRigidBody*>(body->object.get());
}
} // namespace

void PhysicsWorld::AddForce(BodyId id, Vec3 force) {
    if (btRigidBody* r = DynamicOf(impl->Find(id))) {
        // Bullet does not integrate a sleeping body, so it has to be woken for the force to move
        // it.
        r->activate(true);
        r->applyCentralForce(ToBt(force));
    }
}

void PhysicsWorld::AddImpulse(BodyId id, Vec3 impulse) {
    if (btRigidBody* r = DynamicOf(impl->Find(id))) {
        r->activate(true);
        r->applyCentralImpulse(ToBt(impulse));
    }
}

void PhysicsWorld::SetVelocity(BodyId id, Vec3 velocity) {
    if (btRigidBody* r = DynamicOf(impl->Find(id))) {
        r->activate(true);
        r->setLinearVelocity(ToBt(velocity));
    }
}

Vec3 PhysicsWorld::Velocity(BodyId id) const {
    if (btRigidBody* r = DynamicOf(impl->Find(id))) return FromBt(r->getLinearVelocity());
    return Vec3(0.0f);
}

void PhysicsWorld::SetKinematicPose(BodyId id, const Pose& pose) {
    btRigidBody* r = DynamicOf(impl->Find(id));
    if (r == nullptr || !r->isKinematicObject()) return;
    // Only the world transform: the step derives the body's velocity from the move, so it pushes.
    r->setWorldTransform(ToTransform(pose));
    impl->world->updateSingleAabb(r);
}

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that a NaN is turned away too.
    if (!(dt > 0.0f)) return;
    // With zero substeps Bullet advances by exactly dt in one go and keeps no remainder, so the
    // caller has to supply the fixed step.
    impl->world->stepSimulation(dt, 0);
    // Events are gathered in full before a handler runs, so handlers cannot disturb the walk over
    // Bullet's manifolds.
    impl->CollectEvents();
    impl->Dispatch();
}

size_t PhysicsWorld::BodyCount() const {
    return static_cast<size_t>(std::count_if(impl->bodies.begin(), impl->bodies.end(),
                                             [](const auto& b) { return b->alive && !b->removing; }));
}

} // namespace moorwake::engine
