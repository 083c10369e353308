// The controller adapter: all deciding is in the movement rules and the character's step.
#include "game/character/CharMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/WorldPhysics.h"
#include "game/character/CameraRig.h"
#include "game/character/CharRules.h"
#include "game/character/CharSim.h"
#include "game/map/MapColliders.h"

#include <stdexcept>

namespace moorwake::game {

// Joins the movement rules to a physics controller. Awake creates the body and seeds the state and
// input from charData and the transform. Each FixedUpdate then runs StepMotion, which moves the
// body through a callback, and SyncTransform copies the outcome to the transform. Teleport, Place
// and Push change the pose outside those rules, while trigger contacts keep the water count that
// MayRun reads.
CharBodyShape BodyShapeFor(CharType type) {
    // The T-Rex's capsule spans its body; it climbs what a human would.
    if (type == CharType::T_Rex) return {1.0f, 3.2f, 0.5f};
    return {0.4f, 1.8f, 0.35f};
}

void CharMovement::Awake() {
    physics = &engine::Physics(world());
    const CharBodyShape shape = BodyShapeFor(charData.charType);
    engine::ControllerDesc d;
    d.radius = shape.radius;
    d.height = shape.height;
    d.stepOffset = shape.stepOffset;
    d.footPosition = transform().Position();
    const bool dino = charData.charType == CharType::T_Rex;
    d.info = {dino ? engine::layers::DINO_CHAR : engine::layers::HUMAN_CHAR, "Player",
              gameObject().SelfRef()};
    d.onHit = engine::ControllerHitCallsOn(gameObject().SelfRef());
    body = physics->AddController(d);
}

CharSim& CharMovement::Sim() const {
    if (sim == nullptr) sim = gameObject().GetComponent<CharSim>();
    if (sim == nullptr) throw std::logic_error("a character's body needs its CharSim");
    return *sim;
}

const CharMotionState& CharMovement::State() const {
    return Sim().State().motion;
}

void CharMovement::OnEnable() {
    if (body.Valid()) physics->SetEnabled(body, true);
}

void CharMovement::OnDisable() {
    if (body.Valid() && physics->Contains(body)) physics->SetEnabled(body, false);
    // Water left while disabled is never reported: start counting afresh.
    if (CharSim* s = gameObject().GetComponent<CharSim>()) s->Change().motion.waterIdx = 0;
}

void CharMovement::OnDestroy() {
    if (body.Valid() && physics->Contains(body)) physics->Remove(body);
    body = {};
}

void CharMovement::Teleport(engine::Vec3 feet) {
    Sim().Change().motion.position = feet;
    SetBodyPosition(feet);
    Sync(State(), false);
}

void CharMovement::SetHeading(float degrees) {
    Sim().Change().motion.heading = WrapDegrees(degrees);
    Sync(State(), false);
}

MoveResult CharMovement::Move(engine::Vec3 motion) {
    physics->Move(body, motion);
    return MoveResult{physics->BodyPose(body).position, physics->IsGrounded(body)};
}

void CharMovement::SetBodyPosition(engine::Vec3 feet) {
    physics->SetPose(body, {feet, {}});
}

void CharMovement::Sync(const CharMotionState& motion, bool placed) {
    if (placed) physics->SetPose(body, {motion.position, {}});
    transform().SetPosition(motion.position);
    transform().SetRotation(RotationOf(0.0f, motion.heading));
}

bool CharMovement::IsWater(const engine::Contact& contact) const {
    const engine::BodyInfo* info = physics->Info(contact.other);
    return contact.otherLayer == engine::layers::WATER && info != nullptr && info->tag == WATER_TAG;
}

void CharMovement::OnTriggerEnter(const engine::Contact& contact) {
    if (IsWater(contact)) EnterWater(Sim().Change().motion);
}

void CharMovement::OnTriggerExit(const engine::Contact& contact) {
    // A removed volume may no longer be found; only its layer tells then.
    const engine::BodyInfo* info = physics->Info(contact.other);
    const bool water =
        contact.otherLayer == engine::layers::WATER && (info == nullptr || info->tag == WATER_TAG);
    if (water) LeaveWater(Sim().Change().motion);
}

void CharMovement::OnControllerColliderHit(const engine::ControllerHit& hit) {
    onHit.Invoke(hit);
}

} // namespace moorwake::game
