// The projectile adapter: flight on a rigid body, contacts through the projectile rules.
#include "game/character/Projectile.h"

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/WorldPhysics.h"
#include "game/character/CameraRig.h"
#include "game/character/CharCombat.h"
#include "game/character/ProjectileRules.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace moorwake::game {
namespace {

// Flies a thrown weapon as a physics body and turns its contacts into sticking, damage or a blast.
// Awake makes the body once and leaves it disabled; Launch places the object and starts
// BeginFlight, which resets the flight state and enables the body. From then on the body leads and
// Update copies its motion to the transform, until StopBullet or Explode ends the flight.
// RemoveItem is the shared way back to the pool, for a blast and for a timeout.
constexpr float SPEAR_RADIUS = 0.08f;
constexpr float GRENADE_RADIUS_BODY = 0.12f;

// Yaw and pitch without roll: (1, 0, 0) gives yaw 90 and pitch 0, straight up gives pitch -90. The
// clamp keeps a rounding error from pushing asin past 1, which would give NaN.
engine::Quat FacingAlong(engine::Vec3 dir) {
    const float length = glm::length(dir);
    if (length < 1e-6f) return engine::IdentityRotation();
    const engine::Vec3 d = dir / length;
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    const float pitch = -glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)));
    return RotationOf(pitch, yaw);
}

} // namespace

void Projectile::Awake() {
    physics = &engine::Physics(world());
    engine::RigidBodyDesc d;
    d.shape = engine::CollisionShape::Sphere(IsGrenade() ? GRENADE_RADIUS_BODY : SPEAR_RADIUS);
    d.pose = {transform().Position(), {}};
    d.mass = 1.0f;
    d.continuous = true;
    d.info = {engine::layers::BULLET, "Bullet", gameObject().SelfRef()};
    d.onCollision = engine::CollisionCallsOn(gameObject().SelfRef());
    body = physics->AddRigidBody(d);
    physics->SetEnabled(body, false);
}

void Projectile::OnEnable() {
    BeginFlight();
}

void Projectile::BeginFlight() {
    lifeLeft = data.autoDestroyTime;
    // Every flight out of the pool arms afresh.
    armed = false;
    armLeft = GRENADE_ARM_TIME;
    stopped = false;
    inPool = false;
    if (body.Valid()) {
        // Launch moves only the transform, so the body has to catch up here before it is enabled;
        // the zero velocity drops what the last flight left.
        physics->SetPose(body, {transform().Position(), {}});
        physics->SetVelocity(body, engine::Vec3(0.0f));
        physics->SetEnabled(body, true);
    }
}

void Projectile::OnDisable() {
    if (body.Valid() && physics->Contains(body)) {
        physics->SetVelocity(body, engine::Vec3(0.0f));
        physics->SetEnabled(body, false);
    }
}

void Projectile::OnDestroy() {
    if (body.Valid() && physics->Contains(body)) physics->Remove(body);
    body = {};
}

void Projectile::Launch(engine::Vec3 anchor, engine::Vec3 direct, engine::Vec3 force) {
    transform().SetParent(nullptr, true);
    transform().SetPosition(anchor);
    if (!IsGrenade()) transform().SetRotation(FacingAlong(direct));
    // An object that is already active gets no OnEnable, so its flight restarts by hand. The force
    // follows either branch, because BeginFlight resets the velocity.
    if (gameObject().ActiveSelf()) {
        BeginFlight();
    } else {
        gameObject().SetActive(true);
    }
    physics->AddForce(body, force);
}

void Projectile::RemoveItem() {
    if (inPool) return;
    inPool = true;
    stuckTo.Reset();
    stuckToSet = false;
    transform().SetParent(nullptr, true);
    gameObject().SetActive(false);
    onReturned.Invoke();
}

void Projectile::FixedUpdate() {
    const float dt = world().GetTime().fixedDeltaTime;
    if (!armed) {
        armLeft -= dt;
        armed = armLeft <= 0.0f;
    }
    // This also runs for a spear that has stopped, so a stuck one leaves the T-Rex when its time
    // is up.
    lifeLeft -= dt;
    if (lifeLeft <= 0.0f) RemoveItem();
}

void Projectile::Update() {
    if (stuckToSet) {
        const engine::GameObject* bone = stuckTo.Get();
        if (bone == nullptr) {
            // What it stuck in is gone: back to the pool.
            RemoveItem();
            return;
        }
        const engine::Quat boneRotation = bone->transform().Rotation();
        transform().SetPosition(bone->transform().Position() + boneRotation * stuckLocalPos);
        transform().SetRotation(boneRotation * stuckLocalRot);
        return;
    }
    if (stopped || !physics->Enabled(body)) return;
    transform().SetPosition(physics->BodyPose(body).position);
    if (!IsGrenade()) {
        const engine::Vec3 v = physics->Velocity(body);
        if (glm::dot(v, v) > 0.0f) transform().SetRotation(FacingAlong(v));
    }
}

void Projectile::StopBullet() {
    stopped = true;
    transform().SetPosition(physics->BodyPose(body).position);
    physics->SetVelocity(body, engine::Vec3(0.0f));
    physics->SetEnabled(body, false);
}

void Projectile::FixCharacter(CharCombat& character) {
    std::vector<engine::Vec3> parts;
    std::vector<engine::GameObject*> objects;
    for (const auto& part : character.bodyParts) {
        if (engine::GameObject* o = part.Get()) {
            parts.push_back(o->transform().Position());
            objects.push_back(o);
        }
    }
    const auto nearest = NearestBodyPart(transform().Position(), parts);
    engine::GameObject* bone = nearest ? objects[*nearest] : &character.gameObject();
    // It rides along on the bone without becoming its child: a T-Rex leaving the scene at the match's end
    // must not take a pooled spear with it.
    const engine::Quat boneRotation = bone->transform().Rotation();
    stuckLocalPos = glm::inverse(boneRotation) * (transform().Position() - bone->transform().Position());
    stuckLocalRot = glm::inverse(boneRotation) * transform().Rotation();
    stuckTo = bone->SelfRef();
    stuckToSet = true;
}

void Projectile::OnCollisionEnter(const engine::Contact& contact) {
    if (inPool || stopped) return;
    if (IsGrenade()) {
        if (armed) Explode();
        return;
    }
    StopBullet();
    engine::GameObject* other = contact.otherOwner.Get();
    if (contact.otherLayer != engine::layers::DINO_CHAR || other == nullptr) return;
    CharCombat* dino = other->GetComponentInParent<CharCombat>();
    if (dino == nullptr) return;
    FixCharacter(*dino);
    // The spear sticks on every peer's copy, but only the T-Rex's owner sends the damage, so one
    // hit is not counted once per peer.
    if (dino->isMine && dino->charType == CharType::T_Rex) {
        const Hit hit = HitOn(data, CharType::T_Rex);
        dino->SendTakeDamage(hit.damage, hit.stunTime);
    }
}

void Projectile::Explode() {
    const engine::Vec3 at = physics->BodyPose(body).position;
    transform().SetPosition(at);
    RemoveItem();
    onExplode.Invoke(at);
    std::vector<engine::OverlapHit> hits;
    physics->OverlapSphere(
        at, GRENADE_RADIUS,
        engine::LayerBit(engine::layers::DINO_CHAR) | engine::LayerBit(engine::layers::HUMAN_CHAR), hits);
    std::vector<BlastVictim> reached;
    std::vector<CharCombat*> characters;
    for (const auto& h : hits) {
        engine::GameObject* o = h.owner.Get();
        CharCombat* c = o != nullptr ? o->GetComponentInParent<CharCombat>() : nullptr;
        // Hits without a character still get an entry, which keeps the index from BlastTarget
        // valid for both lists.
        reached.push_back({c, c != nullptr ? c->charType : CharType::None, c != nullptr && c->isMine});
        characters.push_back(c);
    }
    if (const auto target = BlastTarget(reached)) {
        CharCombat& victim = *characters[*target];
        const Hit hit = HitOn(data, victim.charType);
        victim.SendTakeDamage(hit.damage, hit.stunTime);
    }
}

} // namespace moorwake::game
