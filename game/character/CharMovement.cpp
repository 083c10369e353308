// The controller adapter: all deciding is in the movement rules.
#include "game/character/CharMovement.h"

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/WorldPhysics.h"
#include "game/character/CameraRig.h"
#include "game/map/MapColliders.h"

#include <cmath>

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
    // Set first, because the other methods reach the body through this pointer.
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
    state.position = d.footPosition;
    const engine::Vec3 facing = transform().Forward();
    // atan2 takes x before z so that 0 faces +z, the convention ForwardOf uses.
    state.heading = WrapDegrees(glm::degrees(std::atan2(facing.x, facing.z)));
    input.speed = charData.speed;
    input.turnSpeed = charData.turnSpeed;
    input.isHuman = charData.charType == CharType::Human;
}

void CharMovement::OnEnable() {
    if (body.Valid()) physics->SetEnabled(body, true);
}

void CharMovement::OnDisable() {
    // The body may already be gone from the physics world here, so the handle alone is not enough.
    if (body.Valid() && physics->Contains(body)) physics->SetEnabled(body, false);
    // Water left while disabled is never reported: start counting afresh.
    state.waterIdx = 0;
}

void CharMovement::OnDestroy() {
    if (body.Valid() && physics->Contains(body)) physics->Remove(body);
    body = {};
}

void CharMovement::Teleport(engine::Vec3 feet) {
    physics->SetPose(body, {feet, {}});
    // The state must follow the body: the next step measures velocity from this position, and a
    // stale one would count the jump as speed.
    state.position = feet;
    SyncTransform();
}

void CharMovement::SetHeading(float degrees) {
    state.heading = WrapDegrees(degrees);
    SyncTransform();
}

// CharNetState calls this each fixed step on copies with simulate off. Velocity and grounded keep
// their old values, since no step is run to measure them.
void CharMovement::Place(engine::Vec3 feet, float heading, bool isMove, bool isRun) {
    physics->SetPose(body, {feet, {}});
    state.position = feet;
    state.heading = WrapDegrees(heading);
    state.isMove = isMove;
    state.isRun = isRun;
    SyncTransform();
}

void CharMovement::Push(engine::Vec3 motion) {
    physics->Move(body, motion);
    // Read back rather than added up, because an obstacle may have cut the push short.
    state.position = physics->BodyPose(body).position;
    SyncTransform();
}

void CharMovement::FixedUpdate() {
    if (!simulate) return;
    const float dt = world().GetTime().fixedDeltaTime;
    const auto move = [this](engine::Vec3 motion) {
        physics->Move(body, motion);
        return MoveResult{physics->BodyPose(body).position, physics->IsGrounded(body)};
    };
    state = StepMotion(state, command, input, dt, move);
    // Move and run stay in force until a new command is written, but a stop left set would clear
    // the drain again on every step.
    command.stop = false;
    command.emote.reset();
    SyncTransform();
}

void CharMovement::SyncTransform() {
    transform().SetPosition(state.position);
    transform().SetRotation(RotationOf(0.0f, state.heading));
}

bool CharMovement::IsWater(const engine::Contact& contact) const {
    const engine::BodyInfo* info = physics->Info(contact.other);
    return contact.otherLayer == engine::layers::WATER && info != nullptr && info->tag == WATER_TAG;
}

void CharMovement::OnTriggerEnter(const engine::Contact& contact) {
    // A count rather than a flag, so overlapping volumes work: enter two, leave one, and the
    // character is still in water.
    if (IsWater(contact)) ++state.waterIdx;
}

void CharMovement::OnTriggerExit(const engine::Contact& contact) {
    // A removed volume may no longer be found; only its layer tells then.
    const engine::BodyInfo* info = physics->Info(contact.other);
    const bool water =
        contact.otherLayer == engine::layers::WATER && (info == nullptr || info->tag == WATER_TAG);
    // An exit that arrives after OnDisable has zeroed the count must not take it below zero.
    if (water && state.waterIdx > 0) --state.waterIdx;
}

void CharMovement::OnControllerColliderHit(const engine::ControllerHit& hit) {
    onHit.Invoke(hit);
}

} // namespace moorwake::game
