// The remote calls of a character's fighting, each declared once: wire name, target, sender and argument
// ranges. Positions and directions travel as three numbers each, bounded by the island's extent.
#pragma once

#include "engine/core/Math.h"
#include "game/boot/Enums.h"
#include "game/net/NetArgs.h"

#include <cmath>

namespace moorwake::game {

// No place on the island (or direction) lies beyond this on any axis.
inline constexpr float WORLD_COORD_LIMIT = 10000.0f;
inline constexpr float DAMAGE_LIMIT = 1000.0f;
inline constexpr float STUN_LIMIT = 30.0f;

#define MOORWAKE_VEC_FIELDS(Call, name)                                                                      \
    Field<Call, float>(&Call::name##X, -WORLD_COORD_LIMIT, WORLD_COORD_LIMIT),                               \
        Field<Call, float>(&Call::name##Y, -WORLD_COORD_LIMIT, WORLD_COORD_LIMIT),                           \
        Field<Call, float>(&Call::name##Z, -WORLD_COORD_LIMIT, WORLD_COORD_LIMIT)

// A ranged number field lets a NaN through (it compares false both ways); handlers ask this first.
inline bool AllFinite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// A throw as every copy starts it: from where the thrower stood, toward the aim point, facing along the
// camera. The T-Rex's bite travels under the same name with no item and no points.
struct ThrowArgs {
    int32_t skillTypeIdx = 0;
    float charPosX = 0.0f, charPosY = 0.0f, charPosZ = 0.0f;
    float targetPosX = 0.0f, targetPosY = 0.0f, targetPosZ = 0.0f;
    float directX = 0.0f, directY = 0.0f, directZ = 0.0f;

    engine::Vec3 CharPos() const { return {charPosX, charPosY, charPosZ}; }
    engine::Vec3 TargetPos() const { return {targetPosX, targetPosY, targetPosZ}; }
    engine::Vec3 Direct() const { return {directX, directY, directZ}; }
    bool Finite() const {
        return AllFinite(
            {charPosX, charPosY, charPosZ, targetPosX, targetPosY, targetPosZ, directX, directY, directZ});
    }
    static ThrowArgs Of(ItemType item, engine::Vec3 charPos, engine::Vec3 targetPos, engine::Vec3 direct) {
        return {static_cast<int32_t>(item),
                charPos.x,
                charPos.y,
                charPos.z,
                targetPos.x,
                targetPos.y,
                targetPos.z,
                direct.x,
                direct.y,
                direct.z};
    }
};

// The attack button: the T-Rex bites (item None), a human throws a spear.
struct AttackCall : ThrowArgs {
    static constexpr CallDeclaration DECL{"RPCAttack", netsvc::RpcTarget::AllViaServer, CallSender::Owner};
    static constexpr auto Fields() {
        return std::tuple(Field<AttackCall, int32_t>(&AttackCall::skillTypeIdx, 0,
                                                     static_cast<int32_t>(ItemType::Bullet_Spear)),
                          MOORWAKE_VEC_FIELDS(AttackCall, charPos),
                          MOORWAKE_VEC_FIELDS(AttackCall, targetPos),
                          MOORWAKE_VEC_FIELDS(AttackCall, direct));
    }
};

// A held grenade or spear thrown from the skill button.
struct FireBulletCall : ThrowArgs {
    static constexpr CallDeclaration DECL{"RPCFireBullet", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Owner};
    static constexpr auto Fields() {
        return std::tuple(Field<FireBulletCall, int32_t>(&FireBulletCall::skillTypeIdx,
                                                         static_cast<int32_t>(ItemType::Bullet_Grenade),
                                                         static_cast<int32_t>(ItemType::Bullet_Spear)),
                          MOORWAKE_VEC_FIELDS(FireBulletCall, charPos),
                          MOORWAKE_VEC_FIELDS(FireBulletCall, targetPos),
                          MOORWAKE_VEC_FIELDS(FireBulletCall, direct));
    }
};

// Any other held item used, or the T-Rex's roar.
struct ActiveSkillCall {
    static constexpr CallDeclaration DECL{"RPCActiveSkill", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Owner};
    int32_t skillTypeIdx = 0;
    static constexpr auto Fields() {
        return std::tuple(
            Field(&ActiveSkillCall::skillTypeIdx, 0, static_cast<int32_t>(ItemType::Bullet_Spear)));
    }
};

// A projectile hit this character, as its owner's peer saw it.
struct TakeDamageCall {
    static constexpr CallDeclaration DECL{"RPCTakeDamage", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Owner};
    float damage = 0.0f;
    float stunTime = 0.0f;
    static constexpr auto Fields() {
        return std::tuple(Field(&TakeDamageCall::damage, 0.0f, DAMAGE_LIMIT),
                          Field(&TakeDamageCall::stunTime, 0.0f, STUN_LIMIT));
    }
};

// A command a peer asks of this character (an RPCCmd value; others are refused on arrival).
struct CommandCall {
    static constexpr CallDeclaration DECL{"RPCCommand", netsvc::RpcTarget::AllViaServer, CallSender::Anyone};
    uint8_t commandIdx = 0;
    static constexpr auto Fields() {
        return std::tuple(Field(&CommandCall::commandIdx, uint8_t{0}, uint8_t{255}));
    }
};

// The answer to a hit by a human: drop the held item and reel back from the attacker.
struct TakeDMGByHumanCall {
    static constexpr CallDeclaration DECL{"RPCTakeDMGByHuman", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Anyone};
    float attackerPosX = 0.0f, attackerPosY = 0.0f, attackerPosZ = 0.0f;
    uint8_t skillTypeIdx = 0;
    engine::Vec3 AttackerPos() const { return {attackerPosX, attackerPosY, attackerPosZ}; }
    static constexpr auto Fields() {
        return std::tuple(MOORWAKE_VEC_FIELDS(TakeDMGByHumanCall, attackerPos),
                          Field(&TakeDMGByHumanCall::skillTypeIdx, uint8_t{0},
                                static_cast<uint8_t>(ItemType::Bullet_Spear)));
    }
};

// The T-Rex and a human ran into each other: the human is pushed away from the T-Rex's position. The human
// runs it at once and tells the others; the T-Rex sends it on the human's object.
struct CollisionByDinoCall {
    static constexpr CallDeclaration DECL{"RPCOnCollisionByDino", netsvc::RpcTarget::All, CallSender::Anyone};
    float attackerPosX = 0.0f, attackerPosY = 0.0f, attackerPosZ = 0.0f;
    engine::Vec3 AttackerPos() const { return {attackerPosX, attackerPosY, attackerPosZ}; }
    static constexpr auto Fields() {
        return std::tuple(MOORWAKE_VEC_FIELDS(CollisionByDinoCall, attackerPos));
    }
};

#undef MOORWAKE_VEC_FIELDS

} // namespace moorwake::game
