// The character's rules outside the fight; see CharRules.h for what each decides.
#include "game/character/CharRules.h"

#include <algorithm>

namespace moorwake::game {

CharState StartState(const CharData& data, engine::Vec3 feet, float heading) {
    CharState s;
    s.type = data.charType;
    s.vitals.hp = data.maxHp;
    s.vitals.maxHp = data.maxHp;
    s.vitals.speed = data.speed;
    s.motion.position = feet;
    s.motion.heading = WrapDegrees(heading);
    // On every copy the T-Rex's bite is its skill.
    if (data.charType == CharType::T_Rex) s.combat.held = ItemType::TrexSkill;
    return s;
}

void SetHp(CharState& s, float value) {
    s.vitals.hp = std::min(value, s.vitals.maxHp);
}

void SetStamina(CharState& s, float value) {
    s.vitals.stamina = value;
}

void StartHunger(CharState& s) {
    if (s.combat.isDeath) return;
    s.vitals.hungerRunning = true;
}

void StartStamina(CharState& s) {
    if (s.vitals.staminaStarted || s.vitals.infinityStamina || s.combat.isDeath) return;
    s.vitals.staminaStarted = true;
}

void SetInfinityStamina(CharState& s) {
    s.vitals.infinityStamina = true;
    s.vitals.staminaStarted = false;
    s.vitals.stamina = s.vitals.maxStamina;
}

void SetSlow(CharState& s, int32_t percentage, float time) {
    if (s.vitals.slowTime == 0.0f) s.vitals.slowValue -= static_cast<float>(percentage) / 100.0f;
    s.vitals.slowTime = time;
}

void ImproveSpeed(CharState& s, int32_t percentage, float time) {
    if (s.vitals.improveSpeedTime == 0.0f)
        s.vitals.improveSpeedValue += static_cast<float>(percentage) / 100.0f;
    s.vitals.improveSpeedTime = time;
}

void StopMoving(CharMotionState& m) {
    m.isRun = false;
    m.isMove = false;
    m.isDrained = false;
}

bool AddStatic(CharState& s, float time) {
    if (s.locks.isStatic) return false;
    StopMoving(s.motion);
    s.locks.isStatic = true;
    s.locks.staticLeft = time;
    return true;
}

bool MayEmote(const CharState& s) {
    return !s.locks.isStatic && !s.locks.emoteDelay;
}

std::optional<const char*> Emote(CharState& s, EmoteType type) {
    s.locks.emoteDelay = true;
    s.locks.emoteDelayLeft = EMOTE_DELAY_TIME;
    switch (type) {
    case EmoteType::Smile:
        AddStatic(s, EMOTE_LOCK_TIME);
        return "Emote_Hi";
    case EmoteType::Dance:
        AddStatic(s, EMOTE_LOCK_TIME);
        return "Emote_Dance";
    case EmoteType::Sad:
        break;
    }
    return std::nullopt;
}

int32_t DanceIndex(int32_t viewId, int32_t emoteCount) {
    // A fixed integer mix: every peer that saw the same emotes picks the same dance.
    uint32_t h =
        static_cast<uint32_t>(viewId) * 0x9E3779B1u ^ static_cast<uint32_t>(emoteCount) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<int32_t>(h % static_cast<uint32_t>(DANCE_COUNT));
}

void CountKill(CharState& s) {
    ++s.combat.killCnt;
}

bool CanMove(const CharState& s) {
    if (s.combat.isStun || s.locks.isStatic) return false;
    // A dead T-Rex stays; a dead human moves again once it is a ghost.
    return !s.combat.isDeath || (s.IsHuman() && s.death.isGhost);
}

void EnterWater(CharMotionState& m) {
    ++m.waterIdx;
}

void LeaveWater(CharMotionState& m) {
    if (m.waterIdx > 0) --m.waterIdx;
}

void ApplyDeath(CharState& s) {
    CombatState& c = s.combat;
    c.isDeath = true;
    c.deathApplied = true;
    c.isAttack = false;
    c.attackTimeLeft = 0.0f;
    c.isStun = false;
    c.stunTime = 0.0f;
    c.knockBack.reset();
    c.pendingThrow.reset();
    c.held = ItemType::None;
    s.locks = CharLocks{};
    s.vitals.hungerRunning = false;
    s.vitals.staminaStarted = false;
    s.vitals.slowTime = 0.0f;
    s.vitals.slowValue = 1.0f;
    s.vitals.improveSpeedTime = 0.0f;
    s.vitals.improveSpeedValue = 1.0f;
}

void BeginGhost(CharState& s, const DeathSteps& steps) {
    if (steps.endsMatch) return;
    SetInfinityStamina(s);
    if (!steps.ghost) return;
    if (steps.ghostSpeed) ResetForGhost(s);
    s.death.turning = true;
    s.death.ghostLeft = GHOST_LOCK_TIME;
    AddStatic(s, GHOST_LOCK_TIME);
    if (steps.cameraRide) {
        s.death.riding = true;
        s.death.rideLeft = RIDE_TIME;
        s.rig.mode = CameraMode::Stopped;
    }
}

void ResetForGhost(CharState& s) {
    s.vitals.hp = 100.0f;
    s.vitals.stamina = 100.0f;
    s.vitals.improveSpeedValue = 1.0f;
    s.vitals.improveSpeedTime = 0.0f;
    s.vitals.slowTime = 0.0f;
    s.vitals.slowValue = 1.0f;
    s.vitals.speed = GHOST_SPEED;
    s.motion.isRun = true;
    s.motion.isMove = true;
    s.motion.isDrained = false;
    s.rig.cullingMask = culling::MaskOf(culling::DEAD_GHOST);
}

} // namespace moorwake::game
