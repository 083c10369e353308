// Inside the physics world: the Bullet objects behind each body handle. Included by engine/physics sources
// only; nothing outside this folder sees a Bullet type.
#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace moorwake::engine {

// The dynamics world with one saving: a static object (the map's colliders, the triggers) is never moved by
// the step, and every move of one (SetPose) updates its bounds at once, so the step's own bounds pass
// leaves the static ones out instead of recomputing them all at every step.
// Pools sized for an island of a few hundred colliders and a handful of moving bodies rather than Bullet's
// default of 4096 each (about 4 MB per World); a full pool falls back to the heap, so nothing is refused.
inline btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

class StepWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        btCollisionObjectArray& objects = getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* object = objects[i];
            if (object->isStaticObject() && !object->isKinematicObject()) continue;
            if (getForceUpdateAllAabbs() || object->isActive()) updateSingleAabb(object);
        }
    }
};

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
// A zero quaternion (a default-made Quat) counts as no rotation.
inline btTransform ToTransform(const Pose& pose) {
    btQuaternion q = ToBt(pose.rotation);
    q = q.length2() > 1e-12f ? q.normalized() : btQuaternion::getIdentity();
    return btTransform(q, ToBt(pose.position));
}

struct ControllerState {
    float radius = 0.4f;
    float height = 1.8f;
    float stepOffset = 0.35f;
    float slopeCos = 0.7f;
    float skinWidth = 0.02f;
    float verticalSpeed = 0.0f;
    CollisionFlags lastFlags = CollisionFlags::None;
    std::function<void(const ControllerHit&)> onHit;
};

struct Body {
    uint32_t generation = 1;
    bool alive = false;
    bool enabled = true;
    bool removing = false;
    BodyKind kind = BodyKind::Static;
    BodyInfo info;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    // Data a shape points into.
    std::vector<float> heightSamples;
    std::vector<glm::vec3> meshVertices;
    std::vector<uint32_t> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // Contacts: triggers keep who is inside, rigid bodies who they touch (sorted).
    TriggerCallbacks triggerCallbacks;
    ContactHandler onCollision;
    std::vector<BodyId> contacts;
    std::vector<BodyId> nextContacts;
    ControllerState controller;

    BodyId Id(uint32_t index) const { return {index, generation}; }
};

struct PendingEvent {
    enum class Type { Enter, Stay, Exit, Collision } type;
    BodyId target;
    Contact contact;
};

struct PhysicsWorld::Impl {
    explicit Impl(const PhysicsSettings& settings);
    ~Impl();

    Body* Find(BodyId id);
    const Body* Find(BodyId id) const;
    static Body* FromObject(const btCollisionObject* object) {
        return object != nullptr ? static_cast<Body*>(object->getUserPointer()) : nullptr;
    }
    BodyId IdOf(const Body& body) const;
    BodyId Insert(std::unique_ptr<btCollisionShape> shape, std::unique_ptr<btCollisionObject> object,
                  BodyKind kind, BodyInfo info, std::unique_ptr<Body> prepared = nullptr);
    void AddToWorld(Body& body);
    void RemoveFromWorld(Body& body);
    void Destroy(Body& body);
    int Group(int layer) const;
    int Mask(int layer) const;

    // Contacts after a step (Contacts.cpp).
    void CollectEvents();
    void Dispatch();
    void FlushRemovals();

    // Controllers (CharacterMotion.cpp).
    CollisionFlags MoveController(Body& body, Vec3 motion);

    PhysicsSettings settings;
    std::array<LayerMask, LAYER_COUNT> layerMasks;
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<StepWorld> world;

    std::vector<std::unique_ptr<Body>> bodies; // by index; slots are reused
    std::vector<uint32_t> freeSlots;
    std::vector<Body*> triggers;
    std::vector<Body*> collisionListeners;
    std::vector<PendingEvent> events;
    std::vector<ControllerHit> hits;
    std::vector<BodyId> pendingRemovals;
    std::vector<Body*> overlapScratch; // reused by every overlap query
    int callbackDepth = 0;
};

} // namespace moorwake::engine
