// The body a dropped item flies and falls on after its push. Asleep in the pool and for zone items, which
// stay where their zone put them; while awake the item's transform follows it.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace moorwake::engine {
class PhysicsWorld;
}

namespace moorwake::game {

class ItemBody : public engine::Component {
  public:
    float radius = 0.2f;

    // Wakes the body where the item lies and hands it `force` over the next physics step.
    void Push(engine::Vec3 force);
    bool Moving() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

  private:
    engine::PhysicsWorld* physics = nullptr;
    engine::BodyId body;
};

} // namespace moorwake::game
