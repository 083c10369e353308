// Ray and overlap-sphere queries by layer mask.
#include "engine/physics/PhysicsImpl.h"

#include <algorithm>

namespace moorwake::engine {

namespace {
// Bullet asks this for a candidate before the exact shape test, so a refused body neither stops a
// ray nor hides what lies behind it. Only the query's mask counts, not the layer masks between
// bodies.
bool Accepts(const btBroadphaseProxy* proxy, LayerMask mask, QueryTriggers triggers) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Body* body = PhysicsWorld::Impl::FromObject(object);
    // A body removed inside a callback is still in Bullet's world until FlushRemovals, so it must
    // be passed over here.
    if (body == nullptr || body->removing) return false;
    if ((LayerBit(body->info.layer) & mask) == 0) return false;
    return triggers == QueryTriggers::Collide || body->kind != BodyKind::Trigger;
}

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
  public:
    RayCallback(const btVector3& from, const btVector3& to, LayerMask mask, QueryTriggers triggers)
        : ClosestRayResultCallback(from, to), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }

  private:
    LayerMask mask;
    QueryTriggers triggers;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
  public:
    OverlapCallback(const btCollisionObject* probe, LayerMask mask, QueryTriggers triggers,
                    std::vector<Body*>& found)
        : found(found), probe(probe), mask(mask), triggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
    // Called per contact point, so a body can be pushed more than once; OverlapSphere removes the
    // repeats. The probe may come as either side.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // A positive distance is a gap: Bullet can also report points that are close but not
        // touching.
        if (cp.getDistance() > 0.0f) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        if (Body* body = PhysicsWorld::Impl::FromObject(other)) found.push_back(body);
        return 0;
    }
    std::vector<Body*>& found;

  private:
    const btCollisionObject* probe;
    LayerMask mask;
    QueryTriggers triggers;
};
} // namespace

std::optional<RayHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) const {
    const float length = glm::length(direction);
    // Written as negations so that NaN is turned away together with zero and negative values.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    const btVector3 from = ToBt(origin);
    // The direction is brought to unit length, so (0, 0, 2) with a maxDistance of 10 ends 10 units
    // away, and a hit fraction of 0.25 gives distance 2.5.
    const btVector3 to = ToBt(origin + direction / length * maxDistance);
    RayCallback callback(from, to, mask, triggers);
    impl->world->rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    // No null test is needed, because Accepts let only objects with a Body through.
    const Body* body = Impl::FromObject(callback.m_collisionObject);
    RayHit hit;
    hit.body = impl->IdOf(*body);
    hit.layer = body->info.layer;
    hit.owner = body->info.owner;
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return hit;
}

size_t PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<OverlapHit>& out,
                                   QueryTriggers triggers) const {
    if (!(radius > 0.0f)) return 0;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    impl->overlapScratch.clear();
    OverlapCallback callback(&probe, mask, triggers, impl->overlapScratch);
    impl->world->contactTest(&probe, callback);
    // By handle, so every peer lists the same bodies in the same order.
    const size_t first = out.size();
    for (const Body* body : callback.found)
        out.push_back({impl->IdOf(*body), body->info.layer, body->info.owner});
    // Taken after the appending, which may reallocate `out`; entries the caller already had stay
    // untouched.
    const auto begin = out.begin() + static_cast<std::ptrdiff_t>(first);
    // Sorting puts repeats side by side, as std::unique needs: slots 7, 3, 7 become 3, 7, 7, then
    // 3, 7, and 2 is returned.
    std::sort(begin, out.end(), [](const OverlapHit& a, const OverlapHit& b) { return a.body < b.body; });
    out.erase(std::unique(begin, out.end(),
                          [](const OverlapHit& a, const OverlapHit& b) { return a.body == b.body; }),
              out.end());
    return out.size() - first;
}

} // namespace moorwake::engine
