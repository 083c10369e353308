// The owner's copy of a character each fixed step: its command, taken at the start of the character's step,
// turns the view, presses the attack, skill and emote buttons along it, and walks. The camera rig follows
// after the frame.
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/WorldPhysics.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/character/CameraObstacles.h"
#include "game/character/CharCombat.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharHandler.h"
#include "game/character/CharMotion.h"
#include "game/character/CharMovement.h"
#include "game/character/CharSim.h"
#include "game/character/CharSkill.h"
#include "game/character/CombatCalls.h"
#include "game/character/CombatRules.h"
#include "game/net/NetworkIdentity.h"

namespace moorwake::game {

namespace {
// Where a throw aims: the first surface along the owner's camera view at least 9 units out, so throws go
// up and down hills and at whatever the player looks at.
engine::Vec3 AimOf(engine::World& world, const CameraPose& camera) {
    engine::PhysicsWorld& physics = engine::Physics(world);
    const engine::LayerMask solid =
        engine::LayerBit(engine::layers::DEFAULT) | engine::LayerBit(engine::layers::TERRAIN) |
        engine::LayerBit(engine::layers::HUMAN_CHAR) | engine::LayerBit(engine::layers::DINO_CHAR);
    const RayFn ray = [&](engine::Vec3 from, engine::Vec3 dir,
                          float maxDistance) -> std::optional<engine::Vec3> {
        const auto hit = physics.Raycast(from, dir, maxDistance, solid);
        if (!hit) return std::nullopt;
        return hit->point;
    };
    return AimPoint(camera.position, camera.rotation * engine::Vec3(0.0f, 0.0f, 1.0f), ray);
}
} // namespace

CharCommand CharHandler::Drive() {
    CharCommand command;
    if (isFiller) {
        if (fillerCommand) command = fillerCommand(*this);
    } else if (const auto* source = world().FindService<CharCommandSource>();
               source != nullptr && source->next) {
        command = source->next(*this);
    }
    return command;
}

void CharHandler::Press(const CharCommand& command) {
    CameraRigState& rig = sim->Change().rig;
    // A person's pinch is theirs to keep: the next character (and the next run) starts there.
    if (command.pinch != 0.0f && !isFiller)
        Services(world()).Statics().SetWideOffset(rig.cameraLocal.z - CameraPresetFor(charType).initCamPos.z);
    // The buttons go out as calls, along the view this step turned to: the camera stands there now.
    rig.camera =
        PlaceCamera(rig, CameraPresetFor(charType), CameraLookHeight(charType), CameraObstacles(world()));
    if (command.attack) Attack();
    if (command.skill) UseSkill();
    if (command.emote) SendEmote(*command.emote);
}

void CharHandler::Attack() {
    const CharState& s = State();
    if (s.combat.isDeath || combat == nullptr || s.combat.isStun) return;
    const engine::Vec3 pos = Position();
    if (!IsHuman()) {
        if (s.combat.isAttack) return;
        Identity().Send(AttackCall{ThrowArgs::Of(ItemType::None, pos, pos, ForwardOf(s.motion.heading))});
        return;
    }
    if (combat->IsThrowing() || s.locks.isStatic) return;
    const engine::Vec3 direct = s.rig.camera.rotation * engine::Vec3(0.0f, 0.0f, 1.0f);
    Identity().Send(
        AttackCall{ThrowArgs::Of(ItemType::Bullet_Spear, pos, AimOf(world(), s.rig.camera), direct)});
}

void CharHandler::UseSkill() {
    const ItemType held = SkillType();
    if (IsDeath() || held == ItemType::None || combat == nullptr || State().combat.isStun) return;
    // The roar's cool-down holds for every source of presses, not only the on-screen button.
    if (const auto* skill = gameObject().GetComponent<CharSkill>(); skill != nullptr && !skill->CanUse(held))
        return;
    if (held == ItemType::Bullet_Grenade || held == ItemType::Bullet_Spear) {
        if (combat->IsThrowing()) return;
        const engine::Vec3 pos = Position();
        const CameraPose& camera = State().rig.camera;
        const engine::Vec3 direct = camera.rotation * engine::Vec3(0.0f, 0.0f, 1.0f);
        Identity().Send(FireBulletCall{ThrowArgs::Of(held, pos, AimOf(world(), camera), direct)});
    } else {
        Identity().Send(ActiveSkillCall{static_cast<int32_t>(held)});
    }
    // A human's held item is used up; the T-Rex's roar stays its skill.
    if (IsHuman()) SetSkillType(ItemType::None);
}

void CharHandler::LateUpdate() {
    if (!isMine) return;
    // The view's smoothing, on frame time: it changes what is drawn, never what the character does.
    CameraRigState& rig = sim->Change().rig;
    rig = FollowTarget(rig, Position(), world().GetTime().deltaTime);
    rig.camera =
        PlaceCamera(rig, CameraPresetFor(charType), CameraLookHeight(charType), CameraObstacles(world()));
}

} // namespace moorwake::game
