// The combat rules; see CombatRules.h for what each decides.
#include "game/character/CombatRules.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace moorwake::game {

// Decides stuns, damage, knock-backs, bites and throws as functions over state the caller owns.
// Stun, bite and collision protection share one pattern: a start sets a flag and a countdown, and
// the matching tick subtracts dt and clears both when time runs out, so the caller must tick them.
// TakeDamage and StartKnockBack both stun through SetStun, whose result is true only when a new
// stun begins.
bool SetStun(CombatState& s, float time) {
    // A hit without stun leaves a running stun as it is instead of cutting it to zero.
    if (time == 0.0f) return false;
    if (s.stunTime == 0.0f && !s.isStun) {
        s.stunTime = time;
        s.isStun = true;
        // A stunned T-Rex's bite is over at once.
        s.isAttack = false;
        s.attackTimeLeft = 0.0f;
        return true;
    }
    // The new time replaces what is left, even when shorter: 3 seconds left and a hit of 1 leaves
    // 1.
    s.stunTime = time;
    return false;
}

bool TickStun(CombatState& s, float dt) {
    if (!s.isStun) return false;
    s.stunTime -= dt;
    if (s.stunTime > 0.0f) return false;
    s.stunTime = 0.0f;
    s.isStun = false;
    // True only on the step that ends the stun, so the caller can react once.
    return true;
}

DamageOutcome TakeDamage(CharState& s, float damage, float stunTime, bool isOwner) {
    if (s.combat.deathApplied) return DamageOutcome::Ignored;
    SetStun(s.combat, stunTime);
    s.vitals.hp -= damage;
    if (s.vitals.hp > 0.0f) return DamageOutcome::Hurt;
    return isOwner && !s.combat.isDeath ? DamageOutcome::Dies : DamageOutcome::AwaitsDeath;
}

std::optional<KnockBack> StartKnockBack(CombatState& s, engine::Vec3 position, engine::Vec3 attackerPos,
                                        float force, float stunTime) {
    // Checked before SetStun below, so a character already stunned is neither pushed nor stunned
    // afresh.
    if (s.isStun) return std::nullopt;
    engine::Vec3 away = position - attackerPos;
    away.y = 0.0f;
    KnockBack k;
    // Standing on the attacker's spot there is no away: the push goes along +z.
    k.direction = glm::dot(away, away) > 1e-12f ? glm::normalize(away) : engine::Vec3(0.0f, 0.0f, 1.0f);
    k.force = force;
    // The character faces the attacker while sliding away: pushed along +x it faces -x, so -90
    // becomes 270.
    k.facing = glm::degrees(std::atan2(-k.direction.x, -k.direction.z));
    if (k.facing < 0.0f) k.facing += 360.0f;
    SetStun(s, stunTime);
    return k;
}

engine::Vec3 StepKnockBack(KnockBack& k, float dt, bool& done) {
    done = k.timer <= 0.0f;
    if (done) return engine::Vec3(0.0f);
    // The timer is also the strength of the push, which swells until the timer passes 1.8 and then
    // fades. At dt = 0.02 it changes by 0.08 a step.
    const engine::Vec3 push = k.direction * k.timer * k.force * dt;
    if (k.rising) {
        k.timer += 4.0f * dt;
        if (k.timer > 1.8f) k.rising = false;
    } else {
        k.timer -= 4.0f * dt;
    }
    return push;
}

void BeginPush(CharState& s, const KnockBack& k) {
    s.combat.knockBack = k;
    s.motion.heading = WrapDegrees(k.facing);
}

std::optional<PendingThrow> BeginThrow(CombatState& s, const PendingThrow& t) {
    std::optional<PendingThrow> turning = std::exchange(s.pendingThrow, t);
    return turning;
}

bool CollisionPushes(const CombatState& human) {
    return !human.isCollisionDelay && !human.isStun && !human.isDeath;
}

std::optional<KnockBack> CollideWithDino(CombatState& human, engine::Vec3 humanPos, engine::Vec3 dinoPos) {
    auto k = StartKnockBack(human, humanPos, dinoPos, DINO_COLLISION_FORCE, DINO_COLLISION_STUN);
    // Protection starts even when no knock-back came of it. This function does not ask
    // CollisionPushes, so each call restarts the delay.
    human.isCollisionDelay = true;
    human.collisionDelayLeft = COLLISION_PROTECTION_TIME;
    return k;
}

void TickCollisionProtection(CombatState& s, float dt) {
    if (!s.isCollisionDelay) return;
    s.collisionDelayLeft -= dt;
    if (s.collisionDelayLeft > 0.0f) return;
    s.collisionDelayLeft = 0.0f;
    s.isCollisionDelay = false;
}

bool StartBite(CombatState& s) {
    // A bite in progress is not restarted, so repeated presses cannot prolong it.
    if (s.isAttack) return false;
    s.isAttack = true;
    s.attackTimeLeft = ATTACK_DELAY;
    return true;
}

void TickBite(CombatState& s, float dt) {
    if (!s.isAttack) return;
    s.attackTimeLeft -= dt;
    if (s.attackTimeLeft > 0.0f) return;
    s.attackTimeLeft = 0.0f;
    s.isAttack = false;
}

bool BiteContact(CombatState& attacker, bool isOwner, CharType attackerType, CharType victimType) {
    if (!attacker.isAttack || !isOwner) return false;
    attacker.isAttack = false;
    attacker.attackTimeLeft = 0.0f;
    return attackerType == CharType::T_Rex && victimType == CharType::Human;
}

ItemType DropOnHit(CombatState& s, bool isOwner) {
    const ItemType dropped = s.held;
    // Other copies still learn which item was dropped, but only the owner's state gives it up.
    if (isOwner) s.held = ItemType::None;
    return dropped;
}

RPCCmd CommandFromIndex(uint8_t commandIdx) {
    switch (commandIdx) {
    case static_cast<uint8_t>(RPCCmd::TakeDamageByHuman):
        return RPCCmd::TakeDamageByHuman;
    case static_cast<uint8_t>(RPCCmd::TakeDamageByDino):
        return RPCCmd::TakeDamageByDino;
    default:
        // CommandCall admits any byte from 0 to 255, so a caller passing one on must be ready for
        // this exception.
        throw std::out_of_range("commandIdx " + std::to_string(commandIdx) + " names no command");
    }
}

engine::Vec3 ThrowForce(engine::Vec3 anchor, engine::Vec3 target, float sight, float throwPower) {
    const engine::Vec3 to = target - anchor;
    const float length = glm::length(to);
    const engine::Vec3 along = length > 1e-6f ? to / length : engine::Vec3(0.0f);
    // The upward part grows with distance only up to `sight`: a target 30 away with a sight of 20
    // gets the rise for 20. A target on the anchor gives almost no force.
    const float d = std::min(length, sight);
    return throwPower * (along + d * THROW_RISE_PER_UNIT * engine::Vec3(0.0f, 1.0f, 0.0f));
}

engine::Vec3 AimPoint(engine::Vec3 cameraPos, engine::Vec3 cameraForward, const RayFn& ray) {
    const engine::Vec3 dir = glm::normalize(cameraForward);
    // Surfaces nearer than the minimum would stop the throw in the thrower's own face: look past them.
    const auto hit = ray(cameraPos + dir * AIM_MIN_DISTANCE, dir, AIM_MAX_DISTANCE - AIM_MIN_DISTANCE);
    // Nothing to hit (the sky): the throw goes along the view, not toward some fixed point of the island.
    return hit.value_or(cameraPos + dir * AIM_SKY_DISTANCE);
}

float FlatAngle(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec2 fa(a.x, a.z);
    const engine::Vec2 fb(b.x, b.z);
    const float la = glm::dot(fa, fa);
    const float lb = glm::dot(fb, fb);
    // With no horizontal direction the angle counts as 0, so ChooseTarget treats a candidate
    // directly overhead as straight ahead.
    if (la < 1e-15f || lb < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    const float c = std::clamp(glm::dot(fa, fb) / std::sqrt(la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

std::optional<size_t> ChooseTarget(engine::Vec3 position, engine::Vec3 forward, float angle,
                                   std::span<const engine::Vec3> candidates) {
    std::optional<size_t> best;
    float bestDistance = 1000.0f;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // `angle` is the whole cone: 90 admits candidates less than 45 degrees to either side.
        if (FlatAngle(forward, candidates[i] - position) >= angle * 0.5f) continue;
        const float d = glm::length(candidates[i] - position);
        // Strictly nearer wins, so the earlier of two equal candidates is kept, and one 1000 or
        // more away is not chosen.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace moorwake::game
