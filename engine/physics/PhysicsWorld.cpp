// Bodies of the physics world: the world itself, handles and slots, creating, enabling and removing bodies.
#include "engine/physics/PhysicsImpl.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace moorwake::engine {

namespace {
// Pairs worth a narrow phase: anything with a dynamic body, and a trigger with something that moves.
// Static–static, static–controller and controller–controller pairs are never needed: controllers find
// their contacts by sweeping.
class PairFilter : public btOverlapFilterCallback {
  public:
    // A pair must pass both layer masks first, then the test by kind. Bullet asks when two
    // bounding boxes start to overlap, and a pair refused here gets no contacts in the step.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        const Body* ba = PhysicsWorld::Impl::FromObject(static_cast<btCollisionObject*>(a->m_clientObject));
        const Body* bb = PhysicsWorld::Impl::FromObject(static_cast<btCollisionObject*>(b->m_clientObject));
        if (ba == nullptr || bb == nullptr) return true;
        // A kinematic rigid body does not count as dynamic, so against a static body it ends at
        // the last return and gets no pair, while against a trigger it still counts as moving.
        const auto dynamic = [](const Body* x) {
            return x->kind == BodyKind::Rigid && !x->object->isStaticOrKinematicObject();
        };
        const auto moving = [](const Body* x) {
            return x->kind == BodyKind::Rigid || x->kind == BodyKind::Controller;
        };
        if (dynamic(ba) || dynamic(bb)) return true;
        // With two triggers this asks moving() of the second, which is false, so triggers do not
        // report each other.
        if (ba->kind == BodyKind::Trigger) return moving(bb);
        if (bb->kind == BodyKind::Trigger) return moving(ba);
        return false;
    }
};

// Bullet measures a capsule by the straight part between its cap centres, so both caps come off
// the full height: radius 0.4 and height 1.8 give 1.0. A height below the diameter gives 0, which
// leaves a sphere.
std::unique_ptr<btCollisionShape> MakeShape(const CollisionShape& s) {
    switch (s.type) {
    case ShapeType::Box:
        return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
    case ShapeType::Sphere:
        return std::make_unique<btSphereShape>(s.radius);
    case ShapeType::Capsule:
        return std::make_unique<btCapsuleShape>(s.radius, std::max(s.height - 2.0f * s.radius, 0.0f));
    }
    return nullptr;
}

} // namespace

PhysicsWorld::Impl::Impl(const PhysicsSettings& s) : settings(s) {
    layerMasks.fill(ALL_LAYERS);
    world = std::make_unique<StepWorld>(&dispatcher, &broadphase, &solver, &configuration);
    world->setGravity(ToBt(settings.gravity));
    pairFilter = std::make_unique<PairFilter>();
    world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
}

// Bullet's world holds bare pointers to the objects, so the bodies are taken out of it here,
// before the members are destroyed. Destroy empties slots without shrinking `bodies`, so the loop
// stays valid.
PhysicsWorld::Impl::~Impl() {
    for (auto& body : bodies) {
        if (body->alive) Destroy(*body);
    }
}

// A handle fails here when its slot is free, its generation is old or its body waits in
// pendingRemovals, so a body removed inside a callback counts as gone at once. Handle {3, 1}
// misses once slot 3 holds generation 2.
Body* PhysicsWorld::Impl::Find(BodyId id) {
    if (!id.Valid() || id.index >= bodies.size()) return nullptr;
    Body* b = bodies[id.index].get();
    return b->alive && !b->removing && b->generation == id.generation ? b : nullptr;
}

const Body* PhysicsWorld::Impl::Find(BodyId id) const {
    return const_cast<Impl*>(this)->Find(id);
}

BodyId PhysicsWorld::Impl::IdOf(const Body& body) const {
    return body.Id(static_cast<uint32_t>(body.object->getUserIndex()));
}

int PhysicsWorld::Impl::Group(int layer) const {
    return static_cast<int>(LayerBit(layer));
}

int PhysicsWorld::Impl::Mask(int layer) const {
    return layer >= 0 && layer < LAYER_COUNT ? static_cast<int>(layerMasks[static_cast<size_t>(layer)]) : 0;
}

// Takes over shape and object and puts them in the last freed slot, or in a new one. `prepared`
// carries what must exist beforehand, such as callbacks or buffers the shape points into. `kind`
// must match the object's real type, because AddToWorld casts Rigid and Controller objects to
// btRigidBody.
BodyId PhysicsWorld::Impl::Insert(std::unique_ptr<btCollisionShape> shape,
                                  std::unique_ptr<btCollisionObject> object, BodyKind kind, BodyInfo info,
                                  std::unique_ptr<Body> prepared) {
    uint32_t index = 0;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
        // Destroy left the raised generation in the old Body, so it is saved before that Body is
        // replaced; otherwise handles to the former occupant could match again.
        const uint32_t generation = bodies[index]->generation;
        bodies[index] = prepared ? std::move(prepared) : std::make_unique<Body>();
        bodies[index]->generation = generation;
    } else {
        index = static_cast<uint32_t>(bodies.size());
        bodies.push_back(prepared ? std::move(prepared) : std::make_unique<Body>());
    }
    Body& body = *bodies[index];
    body.alive = true;
    body.kind = kind;
    body.info = std::move(info);
    body.shape = std::move(shape);
    body.object = std::move(object);
    body.object->setCollisionShape(body.shape.get());
    // This pointer stays good when `bodies` grows, since the vector holds unique_ptrs and the Body
    // itself does not move.
    body.object->setUserPointer(&body);
    body.object->setUserIndex(static_cast<int>(index));
    if (kind == BodyKind::Trigger) triggers.push_back(&body);
    // Listing happens only here, so the handler must already be on the prepared body.
    if (body.onCollision) collisionListeners.push_back(&body);
    AddToWorld(body);
    return body.Id(index);
}

void PhysicsWorld::Impl::AddToWorld(Body& body) {
    const int group = Group(body.info.layer);
    const int mask = Mask(body.info.layer);
    if (body.kind == BodyKind::Rigid || body.kind == BodyKind::Controller) {
        world->addRigidBody(static_cast<btRigidBody*>(body.object.get()), group, mask);
    } else {
        world->addCollisionObject(body.object.get(), group, mask);
    }
}

void PhysicsWorld::Impl::RemoveFromWorld(Body& body) {
    if (body.kind == BodyKind::Rigid || body.kind == BodyKind::Controller) {
        world->removeRigidBody(static_cast<btRigidBody*>(body.object.get()));
    } else {
        world->removeCollisionObject(body.object.get());
    }
    // Forgetting the contacts lets a body start afresh when SetEnabled or SetLayer adds it back.
    body.contacts.clear();
}

void PhysicsWorld::Impl::Destroy(Body& body) {
    if (body.enabled) RemoveFromWorld(body);
    std::erase(triggers, &body);
    std::erase(collisionListeners, &body);
    // Both values are copied out first, as resetting the slot wipes the object and the generation.
    const auto index = static_cast<uint32_t>(body.object->getUserIndex());
    const uint32_t generation = body.generation;
    *bodies[index] = Body{};
    // Generation 0 marks an invalid handle, so the count skips it on wrapping: 5 becomes 6, and
    // 0xFFFFFFFF becomes 1.
    bodies[index]->generation = generation + 1 == 0 ? 1 : generation + 1;
    freeSlots.push_back(index);
}

void PhysicsWorld::Impl::FlushRemovals() {
    for (BodyId id : pendingRemovals) {
        // Find cannot be used here because it rejects bodies marked as removing, which these are.
        // The generation check passes over a slot that was freed or reused after the handle was
        // queued.
        if (id.index < bodies.size() && bodies[id.index]->alive &&
            bodies[id.index]->generation == id.generation)
            Destroy(*bodies[id.index]);
    }
    pendingRemovals.clear();
}

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : impl(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() = default;

// Both masks change together, so the table stays symmetric, which LayersCollide relies on when it
// reads one side only. A layer without a bit is turned away before it can index layerMasks.
void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    if (LayerBit(layerA) == 0 || LayerBit(layerB) == 0) return;
    auto& a = impl->layerMasks[static_cast<size_t>(layerA)];
    auto& b = impl->layerMasks[static_cast<size_t>(layerB)];
    if (collide) {
        a |= LayerBit(layerB);
        b |= LayerBit(layerA);
    } else {
        a &= ~LayerBit(layerB);
        b &= ~LayerBit(layerA);
    }
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return LayerBit(layerA) != 0 && (impl->layerMasks[static_cast<size_t>(layerA)] & LayerBit(layerB)) != 0;
}

BodyId PhysicsWorld::AddStatic(const CollisionShape& shape, const Pose& pose, BodyInfo info) {
    auto object = std::make_unique<btCollisionObject>();
    object->setWorldTransform(ToTransform(pose));
    return impl->Insert(MakeShape(shape), std::move(object), BodyKind::Static, std::move(info));
}

BodyId PhysicsWorld::AddHeightField(const HeightField& field, BodyInfo info) {
    if (!field.Valid()) return {};
    auto body = std::make_unique<Body>();
    // Bullet's height field shape reads the samples through a pointer, so they live in the Body.
    // Moving the unique_ptr into Insert leaves their address unchanged.
    body->heightSamples = field.heights;
    const float low = field.MinHeight();
    // A flat field gets a little thickness so that its bounding box is not empty: at height 5, low
    // is 5, high 5.001 and the centre 5.0005.
    const float high = std::max(field.MaxHeight(), low + 1e-3f);
    auto shape = std::make_unique<btHeightfieldTerrainShape>(field.columns, field.rows,
                                                             body->heightSamples.data(), low, high, 1, false);
    shape->setLocalScaling(btVector3(field.cellSize, 1.0f, field.cellSize));
    // The shape is centred on its bounding box.
    const btVector3 center((field.origin.x + field.MaxX()) * 0.5f, (low + high) * 0.5f,
                           (field.origin.y + field.MaxZ()) * 0.5f);
    auto object = std::make_unique<btCollisionObject>();
    // `origin` is a 2D point whose y is the world's z. A field from x 10 to x 30 spans -10 to 10
    // in the shape, and the centre at x 20 puts it back in place.
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    return impl->Insert(std::move(shape), std::move(object), BodyKind::Static, std::move(info),
                        std::move(body));
}

BodyId PhysicsWorld::AddTriangleMesh(const TriangleSoup& mesh, BodyInfo info) {
    if (mesh.TriangleCount() == 0) return {};
    auto body = std::make_unique<Body>();
    // The indexed mesh stores pointers, not copies, so vertices, indices and later meshArray
    // itself belong to the Body, which outlives this call.
    body->meshVertices = mesh.vertices;
    body->meshIndices = mesh.indices;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(mesh.TriangleCount());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(body->meshIndices.data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = static_cast<int>(mesh.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(body->meshVertices.data());
    part.m_vertexStride = sizeof(glm::vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    body->meshArray = std::make_unique<btTriangleIndexVertexArray>();
    body->meshArray->addIndexedMesh(part, PHY_INTEGER);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(body->meshArray.get(), true);
    // The object keeps its identity transform, so the mesh vertices are taken as world positions.
    auto object = std::make_unique<btCollisionObject>();
    return impl->Insert(std::move(shape), std::move(object), BodyKind::Static, std::move(info),
                        std::move(body));
}

BodyId PhysicsWorld::AddRigidBody(const RigidBodyDesc& desc) {
    auto shape = MakeShape(desc.shape);
    // In Bullet a mass of 0 means the body does not respond to forces, which suits a kinematic
    // one. Others get at least 0.001, so a description with mass 0 still moves.
    const float mass = desc.kinematic ? 0.0f : std::max(desc.mass, 1e-3f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
    auto rigid = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape.get(), inertia));
    rigid->setWorldTransform(ToTransform(desc.pose));
    // Bullet works out a kinematic body's velocity from the difference between these two
    // transforms; left at the origin, this one would make the first step look like a jump to the
    // start pose.
    rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
    if (desc.kinematic) {
        rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid->setLinearVelocity(ToBt(desc.velocity));
    }
    if (desc.continuous) {
        const float r =
            desc.shape.type == ShapeType::Box
                ? std::min({desc.shape.halfExtents.x, desc.shape.halfExtents.y, desc.shape.halfExtents.z})
                : desc.shape.radius;
        // Sweeping starts once a step's motion exceeds the threshold. A sphere of radius 0.1 gets
        // threshold 0.1 and a swept radius of 0.09, which fits inside the shape. The lower bound
        // matters because Bullet takes a threshold of 0 as sweeping turned off.
        rigid->setCcdMotionThreshold(std::max(r, 1e-3f));
        rigid->setCcdSweptSphereRadius(std::max(r * 0.9f, 1e-3f));
    }
    auto body = std::make_unique<Body>();
    body->onCollision = desc.onCollision;
    auto* raw = rigid.get();
    const BodyId id =
        impl->Insert(std::move(shape), std::move(rigid), BodyKind::Rigid, desc.info, std::move(body));
    // The world sets its gravity on bodies as they are added.
    if (!desc.useGravity && !desc.kinematic) {
        // The flag keeps the world from setting gravity again when SetEnabled or SetLayer adds the
        // body back; setGravity clears what the first adding set.
        raw->setFlags(raw->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        raw->setGravity(btVector3(0, 0, 0));
    }
    return id;
}

BodyId PhysicsWorld::AddTrigger(const CollisionShape& shape, const Pose& pose, BodyInfo info,
                                TriggerCallbacks callbacks) {
    // A plain object without contact response: the world's own narrow phase computes its overlaps, since
    // the pair filter lets trigger pairs into the world's pair cache.
    auto ghost = std::make_unique<btCollisionObject>();
    ghost->setWorldTransform(ToTransform(pose));
    ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    auto body = std::make_unique<Body>();
    body->triggerCallbacks = std::move(callbacks);
    return impl->Insert(MakeShape(shape), std::move(ghost), BodyKind::Trigger, std::move(info),
                        std::move(body));
}

BodyId PhysicsWorld::AddController(const ControllerDesc& desc) {
    const float radius = std::max(desc.radius, 0.01f);
    const float height = std::max(desc.height, 2.0f * radius);
    auto shape = std::make_unique<btCapsuleShape>(radius, height - 2.0f * radius);
    auto rigid =
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, shape.get()));
    rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid->setActivationState(DISABLE_DEACTIVATION);
    // A capsule's origin is its middle, so the feet are lifted by half the height: 1.8 tall at y 0
    // puts the centre at 0.9.
    const btTransform t(btQuaternion::getIdentity(),
                        ToBt(desc.footPosition + Vec3(0.0f, height * 0.5f, 0.0f)));
    rigid->setWorldTransform(t);
    rigid->setInterpolationWorldTransform(t);
    auto body = std::make_unique<Body>();
    ControllerState& c = body->controller;
    c.radius = radius;
    c.height = height;
    c.stepOffset = std::max(desc.stepOffset, 0.0f);
    // The upward part of a unit ground normal is the cosine of the slope, so a limit of 45 degrees
    // is stored as about 0.707, and steeper ground gives less.
    c.slopeCos = std::cos(desc.slopeLimitDegrees * 3.14159265f / 180.0f);
    c.skinWidth = std::max(desc.skinWidth, 1e-3f);
    c.onHit = desc.onHit;
    return impl->Insert(std::move(shape), std::move(rigid), BodyKind::Controller, desc.info, std::move(body));
}

void PhysicsWorld::Remove(BodyId id) {
    Body* body = impl->Find(id);
    if (body == nullptr) return;
    // Destroy would change the lists and empty a Body while callbacks are still running. Marking
    // it instead hides it from Find at once, so a second Remove does nothing, and FlushRemovals
    // frees it later.
    if (impl->callbackDepth > 0) {
        body->removing = true;
        impl->pendingRemovals.push_back(id);
        return;
    }
    impl->Destroy(*body);
}

bool PhysicsWorld::Contains(BodyId id) const {
    return impl->Find(id) != nullptr;
}

// The pointer leads into the slot itself: it follows SetLayer and must not be kept past the body's
// removal.
const BodyInfo* PhysicsWorld::Info(BodyId id) const {
    const Body* body = impl->Find(id);
    return body != nullptr ? &body->info : nullptr;
}

BodyKind PhysicsWorld::Kind(BodyId id) const {
    const Body* body = impl->Find(id);
    return body != nullptr ? body->kind : BodyKind::Static;
}

void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    Body* body = impl->Find(id);
    // Bullet must not be given the same object twice, so a call that changes nothing stops here.
    if (body == nullptr || body->enabled == enabled) return;
    body->enabled = enabled;
    if (enabled) {
        impl->AddToWorld(*body);
    } else {
        impl->RemoveFromWorld(*body);
    }
}

bool PhysicsWorld::Enabled(BodyId id) const {
    const Body* body = impl->Find(id);
    return body != nullptr && body->enabled;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    Body* body = impl->Find(id);
    if (body == nullptr || body->info.layer == layer) return;
    // The body leaves and joins again because Bullet fixed its group and mask on adding, and this
    // drops its contacts. A disabled body only records the layer; SetEnabled applies it.
    if (body->enabled) impl->RemoveFromWorld(*body);
    body->info.layer = layer;
    if (body->enabled) impl->AddToWorld(*body);
}

} // namespace moorwake::engine
