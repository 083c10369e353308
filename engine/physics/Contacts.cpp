// Contacts after a step: new collisions of rigid bodies that listen, and trigger enter, stay and exit.
#include "engine/physics/PhysicsImpl.h"

#include <algorithm>

namespace moorwake::engine {

namespace {
// Bullet keeps manifold points a little before surfaces touch; these are the depths that count.
constexpr float TRIGGER_DEPTH = 0.0f;
// Compared with Bullet's distance, which is positive across a gap: at 0.003 two bodies already
// collide, while a trigger is not yet entered.
constexpr float COLLISION_DEPTH = 0.005f;

// Only these count as visitors, so static bodies and other triggers never enter a trigger.
bool Moves(const Body& b) {
    return b.kind == BodyKind::Rigid || b.kind == BodyKind::Controller;
}

// The list must be sorted; CollectEvents sorts each one before it becomes `contacts`.
bool Knew(const std::vector<BodyId>& sorted, BodyId id) {
    return std::binary_search(sorted.begin(), sorted.end(), id);
}
} // namespace

// Compares this step's partners in nextContacts with the last step's in contacts and queues the
// differences as events. No handler runs here; Dispatch calls them afterwards.
void PhysicsWorld::Impl::CollectEvents() {
    // After the swap at the end of the previous step these lists hold older contacts, which must
    // not mix with the new ones.
    for (Body* t : triggers)
        t->nextContacts.clear();
    for (Body* l : collisionListeners)
        l->nextContacts.clear();

    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        // One point stands for the whole pair. The smallest distance is the deepest, so -0.02 wins
        // over 0.001.
        int deepest = 0;
        for (int p = 1; p < m->getNumContacts(); ++p) {
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = p;
        }
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        Body* a = FromObject(m->getBody0());
        Body* b = FromObject(m->getBody1());
        if (a == nullptr || b == nullptr || !a->enabled || !b->enabled) continue;
        const float depth = pt.getDistance();
        const BodyId ida = IdOf(*a);
        const BodyId idb = IdOf(*b);
        // Describes the pair from one side: the point lies on the other body's surface and the
        // normal points from it towards self. Bullet's normal runs from B to A, so it is reversed
        // when self is B.
        const auto contact = [&](const Body& other, BodyId self, BodyId otherId, bool selfIsA) {
            return Contact{self,
                           otherId,
                           other.info.layer,
                           other.info.owner,
                           FromBt(selfIsA ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA()),
                           FromBt(selfIsA ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB)};
        };
        if (depth <= TRIGGER_DEPTH) {
            if (a->kind == BodyKind::Trigger && Moves(*b)) a->nextContacts.push_back(idb);
            if (b->kind == BodyKind::Trigger && Moves(*a)) b->nextContacts.push_back(ida);
        }
        if (depth <= COLLISION_DEPTH && a->kind != BodyKind::Trigger && b->kind != BodyKind::Trigger) {
            if (a->onCollision) {
                // Stored even when the contact is old; otherwise the next step would take a
                // lasting touch for a new collision.
                a->nextContacts.push_back(idb);
                if (!Knew(a->contacts, idb))
                    events.push_back({PendingEvent::Type::Collision, ida, contact(*b, ida, idb, true)});
            }
            if (b->onCollision) {
                b->nextContacts.push_back(ida);
                if (!Knew(b->contacts, ida))
                    events.push_back({PendingEvent::Type::Collision, idb, contact(*a, idb, ida, false)});
            }
        }
    }

    // Swapped only after all manifolds are read, because the lookups above need the last step's
    // lists unchanged.
    for (Body* l : collisionListeners) {
        std::sort(l->nextContacts.begin(), l->nextContacts.end());
        l->nextContacts.erase(std::unique(l->nextContacts.begin(), l->nextContacts.end()),
                              l->nextContacts.end());
        std::swap(l->contacts, l->nextContacts);
    }
    for (Body* t : triggers) {
        auto& now = t->nextContacts;
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
        const BodyId self = IdOf(*t);
        // Exits have no manifold point left to report, so trigger events of every type carry the
        // visitor's origin and a zero normal instead.
        const auto event = [&](PendingEvent::Type type, BodyId other) {
            const Body* o = Find(other);
            if (o == nullptr) return; // removed or disabled: it left without a word
            events.push_back({type, self,
                              Contact{self, other, o->info.layer, o->info.owner,
                                      FromBt(o->object->getWorldTransform().getOrigin()), Vec3(0.0f)}});
        };
        // With {2, 5} inside before and {5, 7} now, 5 stays, 7 enters and 2 exits in the loop
        // below.
        for (BodyId id : now)
            event(Knew(t->contacts, id) ? PendingEvent::Type::Stay : PendingEvent::Type::Enter, id);
        for (BodyId id : t->contacts) {
            if (!Knew(now, id)) {
                const Body* o = Find(id);
                if (o != nullptr && o->enabled) event(PendingEvent::Type::Exit, id);
            }
        }
        // The old list becomes the next step's buffer and keeps its memory.
        std::swap(t->contacts, now);
    }
}

// Runs the queued handlers in the order the events were collected, then empties the queue.
void PhysicsWorld::Impl::Dispatch() {
    ++callbackDepth;
    for (size_t i = 0; i < events.size(); ++i) {
        const PendingEvent& e = events[i];
        // Looked up by id for each event, since an earlier handler may have removed or disabled
        // the target; its remaining events are then dropped.
        Body* target = Find(e.target);
        if (target == nullptr || !target->enabled) continue;
        const ContactHandler* handler = nullptr;
        switch (e.type) {
        case PendingEvent::Type::Enter:
            handler = &target->triggerCallbacks.onEnter;
            break;
        case PendingEvent::Type::Stay:
            handler = &target->triggerCallbacks.onStay;
            break;
        case PendingEvent::Type::Exit:
            handler = &target->triggerCallbacks.onExit;
            break;
        case PendingEvent::Type::Collision:
            handler = &target->onCollision;
            break;
        }
        // The handler is called in place, inside its body. That is why removals are flushed only
        // once the outermost callback has returned.
        if (*handler) (*handler)(e.contact);
    }
    events.clear();
    if (--callbackDepth == 0) FlushRemovals();
}

} // namespace moorwake::engine
