// Character controllers: an upright kinematic capsule moved by convex sweeps. It lifts by its step offset,
// slides horizontally along what it meets, then steps down onto the ground, so small ledges are climbed,
// walls and trees are slid along and slopes up to the limit are walked. Done here rather than with
// Bullet's own character controller, whose results depend on its ghost-object penetration pass and its
// per-step state; this one moves when asked, in a fixed order of sweeps, and reports every contact.
#include "engine/physics/PhysicsImpl.h"

#include <algorithm>
#include <array>

namespace moorwake::engine {

namespace {
// Also sizes HitList, so raising it makes room for the extra hits.
constexpr int MAX_SLIDES = 4;
constexpr int MAX_RECOVERY = 4;
const btVector3 UP(0.0f, 1.0f, 0.0f);

// The one filter behind the sweeps, the overlap test and the ground ray. The capsule itself,
// triggers, bodies awaiting removal, layers outside the mask and objects without a Body let the
// controller through.
bool Blocks(const btCollisionObject* object, const btCollisionObject* self, LayerMask mask) {
    if (object == self) return false;
    const Body* b = PhysicsWorld::Impl::FromObject(object);
    return b != nullptr && !b->removing && b->kind != BodyKind::Trigger &&
           (LayerBit(b->info.layer) & mask) != 0;
}

class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
  public:
    // The two ends must differ, since the direction is normalized here; Cast returns before this
    // for moves of almost no length.
    SweepCallback(const btCollisionObject* self, LayerMask mask, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(self), mask(mask), direction((to - from).normalized()) {
    }
    // Replaces Bullet's own group and mask test, so Blocks alone decides what a sweep can meet.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Some shapes report the normal in their own space; it has to be turned into world space
        // before it is compared with the sweep direction.
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the capsule moves away from or along does not stop it; this lets it leave a contact.
        if (n.dot(direction) > -1e-4f) return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

  private:
    const btCollisionObject* self;
    LayerMask mask;
    btVector3 direction;
};

// The deepest penetration of the capsule, as the move that ends it.
class RecoveryCallback : public btCollisionWorld::ContactResultCallback {
  public:
    RecoveryCallback(const btCollisionObject* self, LayerMask mask) : self(self), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, mask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet gives overlap as a negative distance: -0.03 is a depth of 0.03.
        const float depth = -cp.getDistance();
        if (depth > deepest) {
            deepest = depth;
            // Bullet's normal points from B towards A. It pushes the capsule out as it stands when
            // the capsule is A, and has to be reversed when it is B.
            push = (a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
        }
        return 0;
    }
    // Starting above zero ignores overlaps up to 0.001. The push then stays zero, which is how
    // Recover knows it is done.
    float deepest = 1e-3f;
    btVector3 push{0, 0, 0};

  private:
    const btCollisionObject* self;
    LayerMask mask;
};

class GroundRayCallback : public btCollisionWorld::ClosestRayResultCallback {
  public:
    GroundRayCallback(const btCollisionObject* self, LayerMask mask, const btVector3& from,
                      const btVector3& to)
        : ClosestRayResultCallback(from, to), self(self), mask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, mask);
    }

  private:
    const btCollisionObject* self;
    LayerMask mask;
};

// What Cast found. The defaults describe a free path: no hit and the whole distance travelled.
struct Sweep {
    bool hit = false;
    float fraction = 1.0f;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    const btCollisionObject* object = nullptr;
};

// One lift, up to four slides and up to two landing sweeps record at most 7 hits in an attempt,
// against 2 * 4 + 2 = 10 places.
struct HitList {
    std::array<ControllerHit, 2 * MAX_SLIDES + 2> items;
    size_t count = 0;
};

// The outcome of one trial move. It is kept apart from the body so that MoveController can drop
// it, with its flags and hits, and try again without the step.
struct Attempt {
    btVector3 position;
    CollisionFlags flags = CollisionFlags::None;
    bool steepLanding = false;
    HitList hits;
};

// Works out one move of one controller. It hands back positions and leaves the body where it was;
// MoveController writes the final one. It holds references to the body, so it must not outlive the
// call.
class Mover {
  public:
    Mover(PhysicsWorld::Impl& impl, Body& body)
        : impl(impl), body(body), c(body.controller),
          mask(static_cast<LayerMask>(impl.Mask(body.info.layer))),
          shape(static_cast<btConvexShape*>(body.shape.get())) {}

    // Moves the start out of whatever overlaps the capsule. Each pass undoes only the deepest
    // overlap, so a capsule pressed into a corner leaves one wall and then the other; after
    // MAX_RECOVERY passes the best position so far is used.
    btVector3 Recover(btVector3 pos) {
        btCollisionObject* object = body.object.get();
        const btTransform saved = object->getWorldTransform();
        for (int i = 0; i < MAX_RECOVERY; ++i) {
            // contactTest checks the object at its own transform, so the body is placed there for
            // the test and put back after the loop.
            object->getWorldTransform().setOrigin(pos);
            RecoveryCallback callback(object, mask);
            impl.world->contactTest(object, callback);
            if (callback.push.length2() < 1e-10f) break;
            pos += callback.push;
        }
        object->setWorldTransform(saved);
        return pos;
    }

    // Sweeps up, then sideways, then down. With a lift of 0.35 and a ledge 0.2 high, the capsule
    // rises 0.35, passes over the edge and comes down about 0.15 onto the top. The caller's pos is
    // a copy, so a second attempt can begin from the same start.
    Attempt Try(btVector3 pos, const btVector3& horizontal, float vertical, float lift, bool snap) {
        Attempt a;
        // Taken before the lift, as LedgeAhead measures the climb from where the foot stood.
        startFoot = pos.y() - c.height * 0.5f;
        const float rise = std::max(vertical, 0.0f);
        float lifted = 0.0f;
        if (lift + rise > 0.0f) {
            const float distance = lift + rise;
            const Sweep s = Cast(pos, pos + UP * distance);
            // Stops a skin width short, so the next sweep does not begin in contact. A hit halfway
            // along 0.35 gives 0.175 - 0.02 = 0.155; a surface nearer than the skin gives no
            // travel.
            const float travel = s.hit ? std::max(0.0f, s.fraction * distance - c.skinWidth) : distance;
            if (s.hit) Record(a, s, UP, distance);
            // Only a shortened rise counts as hitting the head. A low ceiling that cuts just the
            // step lift sets no flag.
            if (travel < rise) a.flags |= CollisionFlags::Above;
            pos += UP * travel;
            // Only the step part is given back on the way down. With a rise of 0.1 and a lift of
            // 0.35 on a free path, 0.35 is returned and the 0.1 stays.
            lifted = std::min(travel, lift);
        }
        Slide(a, pos, horizontal);
        float drop = lifted + std::max(-vertical, 0.0f);
        // The capsule rests a skin width above the ground, so a drop equal to the lift would end
        // just short of it and lose the Below flag. Two skin widths, 0.04 by default, reach it.
        if (snap) drop += 2.0f * c.skinWidth;
        const btVector3 ahead = horizontal.length2() > 1e-10f ? horizontal.normalized() : btVector3(0, 0, 0);
        // The ledge test applies only after a real lift; otherwise Land gets a zero direction and
        // judges by slope alone.
        if (drop > 0.0f) Land(a, pos, drop, lifted > 0.0f ? ahead : btVector3(0, 0, 0));
        a.position = pos;
        return a;
    }

  private:
    Sweep Cast(const btVector3& from, const btVector3& to) {
        Sweep s;
        // Too short to have a direction, so it counts as a free path.
        if ((to - from).length2() < 1e-12f) return s;
        SweepCallback callback(body.object.get(), mask, from, to);
        const btQuaternion identity = btQuaternion::getIdentity();
        impl.world->convexSweepTest(shape, btTransform(identity, from), btTransform(identity, to), callback,
                                    0.0f);
        if (!callback.hasHit()) return s;
        s.hit = true;
        s.fraction = callback.m_closestHitFraction;
        s.normal = callback.m_hitNormalWorld.normalized();
        s.point = callback.m_hitPointWorld;
        s.object = callback.m_hitCollisionObject;
        return s;
    }

    void Record(Attempt& a, const Sweep& s, const btVector3& direction, float length) {
        // A full list drops further hits; the move itself goes on.
        if (a.hits.count >= a.hits.items.size()) return;
        const Body* other = PhysicsWorld::Impl::FromObject(s.object);
        // The controller field stays unset here; MoveController fills it in just before the
        // handler is called.
        ControllerHit& h = a.hits.items[a.hits.count++];
        h = ControllerHit{};
        h.other = other != nullptr ? impl.IdOf(*other) : BodyId{};
        h.otherLayer = other != nullptr ? other->info.layer : 0;
        h.otherOwner = other != nullptr ? other->info.owner : Ref<GameObject>{};
        h.point = FromBt(s.point);
        h.normal = FromBt(s.normal);
        h.moveDirection = FromBt(direction);
        h.moveLength = length;
    }

    // Goes up to each obstacle and carries on with the part of the motion that runs along it. With
    // (1, 0, 0) left at a wall of normal (-0.7, 0, 0.7), (0.5, 0, 0.5) remains.
    void Slide(Attempt& a, btVector3& pos, const btVector3& horizontal) {
        btVector3 remaining = horizontal;
        for (int i = 0; i < MAX_SLIDES && remaining.length2() > 1e-10f; ++i) {
            const float length = remaining.length();
            const btVector3 direction = remaining / length;
            const Sweep s = Cast(pos, pos + remaining);
            if (!s.hit) {
                pos += remaining;
                return;
            }
            const float travel = std::max(0.0f, s.fraction * length - c.skinWidth);
            pos += direction * travel;
            Record(a, s, direction, length);
            btVector3 n = s.normal;
            // The normal's y is the cosine of the slope. At the default 0.7, a 45 degree slope
            // (0.707) is ground and a 60 degree one (0.5) is a wall.
            if (n.y() >= c.slopeCos) {
                a.flags |= CollisionFlags::Below; // walkable ground in the way: go up along it
            } else {
                a.flags |= CollisionFlags::Sides; // a wall: slide along it, never up it
                n.setY(0.0f);
                // A normal that was almost vertical, such as a ceiling's, has no sideways part to
                // slide along and could not be normalized.
                if (n.length2() < 1e-8f) return;
                n.normalize();
            }
            const btVector3 left = direction * (length - travel);
            remaining = left - n * left.dot(n);
            // In a corner the second wall can turn the rest back against the wanted direction;
            // stopping there keeps the capsule from bouncing between the two.
            if (remaining.dot(horizontal) <= 0.0f) return;
        }
    }

    // Whether the ground just beyond a contact, in the walking direction, is walkable: true on the edge of a
    // ledge (the contact is on its corner, the top lies ahead), false on a steep slope (more of it ahead).
    bool LedgeAhead(const btVector3& contact, const btVector3& ahead) const {
        // Starts a little ahead of and above the contact and ends below it: for a contact at
        // height 0.30 the ray runs from 0.35 down to 0.20.
        const btVector3 from = contact + ahead * 0.05f + UP * 0.05f;
        const btVector3 to = from - UP * 0.15f;
        GroundRayCallback ray(body.object.get(), mask, from, to);
        impl.world->rayTest(from, to, ray);
        // The top must also lie within step reach of the starting foot, 0.35 + 0.02 above it by
        // default, so an edge cannot be used to climb higher.
        return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= c.slopeCos &&
               ray.m_hitPointWorld.y() <= startFoot + c.stepOffset + c.skinWidth;
    }

    // The first pass goes straight down and the second, if the ground was too steep, follows the
    // slope with the distance left. Landing on walkable ground or a ledge ends it with Below set.
    void Land(Attempt& a, btVector3& pos, float drop, const btVector3& stepAhead) {
        btVector3 remaining = -UP * drop;
        for (int i = 0; i < 2 && remaining.length2() > 1e-10f; ++i) {
            const float length = remaining.length();
            const btVector3 direction = remaining / length;
            const Sweep s = Cast(pos, pos + remaining);
            if (!s.hit) {
                pos += remaining;
                return;
            }
            const float travel = std::max(0.0f, s.fraction * length - c.skinWidth);
            pos += direction * travel;
            Record(a, s, direction, length);
            if (s.normal.y() >= c.slopeCos ||
                (stepAhead.length2() > 0.0f && LedgeAhead(s.point, stepAhead))) {
                a.flags |= CollisionFlags::Below;
                return;
            }
            // Too steep to stand on: slide down along it with what is left of the drop.
            a.flags |= CollisionFlags::Sides;
            // Stays set even if the second pass finds walkable ground, so MoveController still
            // redoes a lifted move without the lift.
            a.steepLanding = true;
            const btVector3 left = direction * (length - travel);
            remaining = left - s.normal * left.dot(s.normal);
        }
    }

    PhysicsWorld::Impl& impl;
    Body& body;
    ControllerState& c;
    LayerMask mask;
    btConvexShape* shape;
    float startFoot = 0.0f;
};
} // namespace

// The callers have checked that the body is an enabled controller. Position and flags are stored
// before the hits are reported, so a handler sees the finished move.
CollisionFlags PhysicsWorld::Impl::MoveController(Body& body, Vec3 motion) {
    ControllerState& c = body.controller;
    btCollisionObject* object = body.object.get();
    Mover mover(*this, body);
    // Other bodies may have moved into the capsule since its last move, so overlap is cleared
    // before the sweeps.
    const btVector3 start = mover.Recover(object->getWorldTransform().getOrigin());
    const btVector3 horizontal(motion.x, 0.0f, motion.z);
    // Comes from the previous move, so a controller in the air gets no step lift and cannot climb
    // ledges in mid-jump.
    const bool grounded = Has(c.lastFlags, CollisionFlags::Below);
    const bool walking = horizontal.length2() > 1e-10f;
    const float lift = walking && grounded ? c.stepOffset : 0.0f;
    // Not while moving up: a jump that rises 0.03 in this step would be pulled back to the ground
    // by the 0.04 reach.
    const bool snap = grounded && motion.y <= 0.0f;
    Attempt a = mover.Try(start, horizontal, motion.y, lift, snap);
    // Stepping up onto something too steep to stand on is not a step: walk into it instead.
    if (lift > 0.0f && a.steepLanding) a = mover.Try(start, horizontal, motion.y, 0.0f, snap);

    // Only the world transform: the step derives the controller's velocity from it, so it pushes bodies.
    object->getWorldTransform().setOrigin(a.position);
    if (body.enabled) world->updateSingleAabb(object);
    c.lastFlags = a.flags;

    if (c.onHit && a.hits.count > 0) {
        const BodyId self = IdOf(body);
        auto handler = c.onHit; // the handler may remove this controller
        // A handler may move another controller, and this may itself run inside Dispatch. Counting
        // the depth leaves the removals to the outermost caller, when no body is in use further
        // up.
        ++callbackDepth;
        for (size_t i = 0; i < a.hits.count; ++i) {
            a.hits.items[i].controller = self;
            handler(a.hits.items[i]);
        }
        if (--callbackDepth == 0) FlushRemovals();
    }
    // Read from the local attempt, as the flush may have removed the body.
    return a.flags;
}

// Applies the motion as given and leaves verticalSpeed alone; gravity is up to the caller, unlike
// in SimpleMove.
CollisionFlags PhysicsWorld::Move(BodyId id, Vec3 motion) {
    Body* body = impl->Find(id);
    if (body == nullptr || body->kind != BodyKind::Controller || !body->enabled) return CollisionFlags::None;
    return impl->MoveController(*body, motion);
}

bool PhysicsWorld::SimpleMove(BodyId id, Vec3 velocity, float dt) {
    Body* body = impl->Find(id);
    if (body == nullptr || body->kind != BodyKind::Controller || !body->enabled) return false;
    ControllerState& c = body->controller;
    // A grounded controller starts again from zero and still gets one step of gravity, which
    // presses it down. With gravity -10 and dt 0.02 the speed is -0.2 and the move -0.004; in the
    // air the next step makes it -0.4.
    if (Has(c.lastFlags, CollisionFlags::Below)) c.verticalSpeed = 0.0f;
    c.verticalSpeed += impl->settings.gravity.y * dt;
    const CollisionFlags flags =
        impl->MoveController(*body, Vec3(velocity.x * dt, c.verticalSpeed * dt, velocity.z * dt));
    const bool grounded = Has(flags, CollisionFlags::Below);
    if (grounded) c.verticalSpeed = 0.0f;
    return grounded;
}

// Tells what the last move found and probes nothing now, so a teleport through SetPose does not
// refresh it.
bool PhysicsWorld::IsGrounded(BodyId id) const {
    const Body* body = impl->Find(id);
    return body != nullptr && body->kind == BodyKind::Controller &&
           Has(body->controller.lastFlags, CollisionFlags::Below);
}

CollisionFlags PhysicsWorld::LastFlags(BodyId id) const {
    const Body* body = impl->Find(id);
    return body != nullptr && body->kind == BodyKind::Controller ? body->controller.lastFlags
                                                                 : CollisionFlags::None;
}

} // namespace moorwake::engine
