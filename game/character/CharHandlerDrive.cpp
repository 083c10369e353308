// The owner's copy of a character each fixed step: its command, taken at the start of the character's step,
// turns the view, presses the attack, skill and emote buttons along it, and walks. The camera rig follows
// after the frame.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/CharCombat.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharHandler.h"
#include "game/character/CharMotion.h"
#include "game/character/CharMovement.h"
#include "game/character/CharSim.h"
#include "game/character/CharSkill.h"
#include "game/character/CombatCalls.h"
#include "game/net/NetworkIdentity.h"

namespace moorwake::game {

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
    // The buttons go out as calls, along the view this step turned to.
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
    // A spear goes along the view, to the longest throw.
    const engine::Vec3 direct = ForwardOf(s.rig.yaw);
    const engine::Vec3 target = pos + direct * charData.sight;
    Identity().Send(AttackCall{ThrowArgs::Of(ItemType::Bullet_Spear, pos, target, direct)});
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
        const engine::Vec3 direct = ForwardOf(State().rig.yaw);
        Identity().Send(FireBulletCall{ThrowArgs::Of(held, pos, pos + direct * charData.sight, direct)});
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
}

} // namespace moorwake::game
