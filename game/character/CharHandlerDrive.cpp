// The owner's copy of a character each fixed step: its command moves the body, turns the view and
// presses the attack and skill buttons; the camera rig follows after the frame.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/CharCombat.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharHandler.h"
#include "game/character/CharMotion.h"
#include "game/character/CharMovement.h"
#include "game/character/CharSkill.h"
#include "game/character/CombatCalls.h"
#include "game/net/NetworkIdentity.h"

namespace moorwake::game {

void CharHandler::Drive() {
    CharCommand command;
    if (const auto* source = world().FindService<CharCommandSource>(); source != nullptr && source->next)
        command = source->next(*this);
    rig = TurnSight(rig, command.sightYaw, command.sightPitch, static_cast<float>(charData.sightTopLimit),
                    static_cast<float>(charData.sightBottomLimit));
    if (command.pinch != 0.0f)
        rig.cameraLocal.z = Pinch(rig.cameraLocal.z, command.pinch, preset.initCamPos.z).cameraZ;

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
    // A spear goes along the view, to the longest throw.
    const engine::Vec3 direct = ForwardOf(rig.yaw);
    const engine::Vec3 target = pos + direct * charData.sight;
    Identity().Send(AttackCall{ThrowArgs::Of(ItemType::Bullet_Spear, pos, target, direct)});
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
        const engine::Vec3 direct = ForwardOf(rig.yaw);
        Identity().Send(FireBulletCall{ThrowArgs::Of(held, pos, pos + direct * charData.sight, direct)});
    } else {
        Identity().Send(ActiveSkillCall{static_cast<int32_t>(held)});
    }
    // A human's held item is used up; the T-Rex's roar stays its skill.
    if (IsHuman()) SetSkillType(ItemType::None);
}

void CharHandler::LateUpdate() {
    if (!isMine) return;
    rig = FollowTarget(rig, Position(), world().GetTime().deltaTime);
}

} // namespace moorwake::game
