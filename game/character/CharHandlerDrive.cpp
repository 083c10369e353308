// The owner's copy of a character each fixed step: its command moves the body, turns the view and
// presses the attack and skill buttons; the camera rig follows after the frame.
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

void CharHandler::Drive() {
    CharCommand command;
    if (isFiller) {
        if (fillerCommand) command = fillerCommand(*this);
    } else if (const auto* source = world().FindService<CharCommandSource>();
               source != nullptr && source->next) {
        command = source->next(*this);
    }
    rig = TurnSight(rig, command.sightYaw, command.sightPitch, static_cast<float>(charData.sightTopLimit),
                    static_cast<float>(charData.sightBottomLimit));
    if (command.pinch != 0.0f) {
        const PinchResult pinched = Pinch(rig.cameraLocal.z, command.pinch, preset.initCamPos.z);
        rig.cameraLocal.z = pinched.cameraZ;
        // A person's pinch is theirs to keep: the next character (and the next run) starts there.
        if (!isFiller) Services(world()).Statics().SetWideOffset(pinched.wideOffset);
    }
    // This step's turn is where this step's throw aims.
    rig.camera = PlaceCamera(rig, preset, CameraLookHeight(charType), CameraObstacles(world()));

    CharMotionInput& in = movement->input;
    in.viewYaw = rig.yaw;
    in.speed = speed; // a ghost's 5 included
    in.slowValue = slowValue;
    in.improveSpeedValue = improveSpeedValue;
    in.stamina = stamina;
    const bool fightLocked = combat != nullptr && (combat->state.isStun || combat->state.isStatic);
    // A dead T-Rex stays; a dead human moves again once it is a ghost.
    const bool deadStill = isDeath && (!IsHuman() || !isGhost);
    in.canMove = !isStatic && !fightLocked && !deadStill;
    movement->command = command;
    if (command.attack) Attack();
    if (command.skill) UseSkill();
}

void CharHandler::Attack() {
    if (isDeath || combat == nullptr || combat->state.isStun) return;
    const engine::Vec3 pos = Position();
    if (!IsHuman()) {
        if (combat->state.isAttack) return;
        Identity().Send(
            AttackCall{ThrowArgs::Of(ItemType::None, pos, pos, ForwardOf(movement->State().heading))});
        return;
    }
    if (combat->IsThrowing() || combat->state.isStatic) return;
    const engine::Vec3 direct = rig.camera.rotation * engine::Vec3(0.0f, 0.0f, 1.0f);
    Identity().Send(
        AttackCall{ThrowArgs::Of(ItemType::Bullet_Spear, pos, AimOf(world(), rig.camera), direct)});
}

void CharHandler::UseSkill() {
    const ItemType held = nowSkillType;
    if (isDeath || held == ItemType::None || combat == nullptr || combat->state.isStun) return;
    // The roar's cool-down holds for every source of presses, not only the on-screen button.
    if (const auto* skill = gameObject().GetComponent<CharSkill>(); skill != nullptr && !skill->CanUse(held))
        return;
    if (held == ItemType::Bullet_Grenade || held == ItemType::Bullet_Spear) {
        if (combat->IsThrowing()) return;
        const engine::Vec3 pos = Position();
        const engine::Vec3 direct = rig.camera.rotation * engine::Vec3(0.0f, 0.0f, 1.0f);
        Identity().Send(FireBulletCall{ThrowArgs::Of(held, pos, AimOf(world(), rig.camera), direct)});
    } else {
        Identity().Send(ActiveSkillCall{static_cast<int32_t>(held)});
    }
    // A human's held item is used up; the T-Rex's roar stays its skill.
    if (IsHuman()) SetSkillType(ItemType::None);
}

void CharHandler::LateUpdate() {
    if (!isMine) return;
    rig = FollowTarget(rig, Position(), world().GetTime().deltaTime);
    rig.camera = PlaceCamera(rig, preset, CameraLookHeight(charType), CameraObstacles(world()));
}

} // namespace moorwake::game
