// A thrown spear or grenade on a rigid body of the World's physics. Each peer flies its own copy from the
// same start; a contact decides damage only for the character this peer owns, which then tells everyone.
// A spear stops where it hits and sticks into the T-Rex; a grenade goes off at its first contact once
// armed. The object is pooled: enabling it starts a flight, going back to the pool deactivates it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactReceiver.h"
#include "game/character/BulletData.h"

namespace moorwake::engine {
class PhysicsWorld;
}

namespace moorwake::game {

class CharCombat;

class Projectile : public engine::Component, public engine::ContactReceiver {
  public:
    BulletData data; // set before Awake
    engine::Ref<CharCombat> thrower;
    engine::Event<> onReturned;            // back in the pool: the pool may hand it out again
    engine::Event<engine::Vec3> onExplode; // where a grenade went off (the explosion effect is shown there)

    bool IsGrenade() const { return data.itemType == ItemType::Bullet_Grenade; }
    bool Armed() const { return armed; }
    bool Stopped() const { return stopped; }
    engine::GameObject* StuckTo() const { return stuckTo.Get(); }
    engine::BodyId Body() const { return body; }

    // Starts a flight from `anchor`, the spear pointed along `direct`, pushed with `force` over the next
    // step.
    void Launch(engine::Vec3 anchor, engine::Vec3 direct, engine::Vec3 force);
    // Back to the pool.
    void RemoveItem();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Contact& contact) override;

  private:
    void BeginFlight();
    void Explode();
    void StopBullet();
    void FixCharacter(CharCombat& character);

    engine::PhysicsWorld* physics = nullptr;
    engine::BodyId body;
    float lifeLeft = 0.0f;
    float armLeft = 0.0f;
    bool armed = false;
    bool stopped = false;
    bool inPool = false;
    engine::Ref<engine::GameObject> stuckTo;
    bool stuckToSet = false; // riding on a bone (which may since have gone)
    engine::Vec3 stuckLocalPos{0.0f};
    engine::Quat stuckLocalRot = engine::IdentityRotation();
};

} // namespace moorwake::game
