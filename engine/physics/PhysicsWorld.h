// One physics world: static colliders, rigid bodies, triggers and character controllers, stepped by its
// owner on a fixed step, with ray and overlap queries by layer mask. Several can exist in one process.
#pragma once

#include "engine/geometry/HeightField.h"
#include "engine/geometry/TriangleSoup.h"
#include "engine/physics/PhysicsTypes.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace moorwake::engine {

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
};

class PhysicsWorld {
  public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Which layers touch. Applies to bodies added (or enabled again) after the change and to every sweep
    // and contact test, so set it up before the scene's bodies are added.
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    BodyId AddStatic(const CollisionShape& shape, const Pose& pose, BodyInfo info);
    // The field's samples are copied; the collider's surface is HeightField::HeightAt.
    BodyId AddHeightField(const HeightField& field, BodyInfo info);
    BodyId AddTriangleMesh(const TriangleSoup& mesh, BodyInfo info);
    BodyId AddRigidBody(const RigidBodyDesc& desc);
    // A volume that reports rigid bodies and controllers entering, staying in and leaving it.
    BodyId AddTrigger(const CollisionShape& shape, const Pose& pose, BodyInfo info,
                      TriggerCallbacks callbacks);
    BodyId AddController(const ControllerDesc& desc);
    // Removal during a callback of this world takes effect when the callbacks of that step are done.
    void Remove(BodyId id);
    bool Contains(BodyId id) const;
    const BodyInfo* Info(BodyId id) const;
    BodyKind Kind(BodyId id) const;
    // A disabled body takes part in nothing and keeps no contacts; enabling it starts them afresh.
    void SetEnabled(BodyId id, bool enabled);
    bool Enabled(BodyId id) const;
    void SetLayer(BodyId id, int layer);

    Pose BodyPose(BodyId id) const;
    // Teleports any body (for a controller, the pose's position is its feet; rotation is ignored).
    void SetPose(BodyId id, const Pose& pose);

    // Rigid bodies.
    void AddForce(BodyId id, Vec3 force);     // over the next step
    void AddImpulse(BodyId id, Vec3 impulse); // at once
    void SetVelocity(BodyId id, Vec3 velocity);
    Vec3 Velocity(BodyId id) const;
    void SetKinematicPose(BodyId id, const Pose& pose); // a kinematic body, moved smoothly over the step

    // Controllers. Move sweeps the capsule through the world at once: it slides along what it hits,
    // climbs ledges up to its step offset while walking and reports what it touched.
    CollisionFlags Move(BodyId id, Vec3 motion);
    // Moves at a horizontal velocity for dt with the world's gravity; true when it ends on the ground.
    bool SimpleMove(BodyId id, Vec3 velocity, float dt);
    bool IsGrounded(BodyId id) const;
    CollisionFlags LastFlags(BodyId id) const;

    // Advances rigid bodies by dt, then reports new collisions and trigger enter, stay and exit.
    void Step(float dt);

    std::optional<RayHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers = QueryTriggers::Ignore) const;
    // Bodies whose shape overlaps the sphere, each once, appended to `out`; returns how many were added.
    size_t OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<OverlapHit>& out,
                         QueryTriggers triggers = QueryTriggers::Ignore) const;

    size_t BodyCount() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl;
};

} // namespace moorwake::engine
