// Everything a character is on one copy, as one value: its vitals, flags, locks, timers, motion, fight and
// camera. One component owns it (CharSim); only the rule functions of CharRules.h and CombatRules.h change
// it, and StepCharacter runs them in one stated order each fixed step.
#pragma once

#include "engine/core/Math.h"
#include "game/boot/Enums.h"
#include "game/character/CameraRig.h"
#include "game/character/CharMotion.h"

#include <cstdint>
#include <optional>

namespace moorwake::game {

struct CharVitals {
    float hp = 100.0f;
    float maxHp = 100.0f;
    float stamina = 100.0f;
    float maxStamina = 100.0f;
    float speed = 2.0f; // the character's own copy of its walking speed (a ghost's is 5)
    float slowValue = 1.0f;
    float slowTime = 0.0f;
    float improveSpeedValue = 1.0f;
    float improveSpeedTime = 0.0f;
    bool hungerRunning = false;
    bool staminaStarted = false;
    bool infinityStamina = false;
};

struct CharLocks {
    bool isStatic = false; // movement lock (a throw, an emote, a roar, turning ghost)
    float staticLeft = 0.0f;
    bool emoteDelay = false; // an emote was just made: the buttons wait
    float emoteDelayLeft = 0.0f;
};

// A push away from an attacker's position: it swells for a moment, then dies away.
struct KnockBack {
    engine::Vec3 direction{0.0f}; // horizontal, length 1
    float force = 0.0f;
    float timer = 1.5f;
    bool rising = true;
    float facing = 0.0f; // heading the character takes: toward the attacker, so it is pushed backwards
};

// A throw turning toward its direction; the weapon leaves the hand when the turn is over.
struct PendingThrow {
    ItemType item = ItemType::None;
    engine::Vec3 target{0.0f};
    engine::Vec3 direct{0.0f};
    float turnLeft = 0.0f;
};

struct CombatState {
    bool isDeath = false; // decided dead on this copy, or its death call arrived
    // The death call arrived. Damage still counts until then on every copy alike, so a hit already on its
    // way when the owner decided the death leaves the same HP everywhere.
    bool deathApplied = false;
    bool isStun = false;
    float stunTime = 0.0f; // seconds left; 0 when not stunned
    bool isAttack = false; // a bite is under way
    float attackTimeLeft = 0.0f;
    bool isCollisionDelay = false; // protected from T-Rex collisions
    float collisionDelayLeft = 0.0f;
    ItemType held = ItemType::None;
    uint8_t killCnt = 0;
    std::optional<KnockBack> knockBack;
    std::optional<PendingThrow> pendingThrow;
};

// A dead human turning ghost, and its owner's camera riding into the T-Rex's jaws.
struct CharDeathState {
    bool isGhost = false;
    float ghostLeft = 0.0f; // seconds until the ghost rises; 0 when not turning
    bool turning = false;
    bool riding = false;
    float rideLeft = 0.0f;
};

struct CharState {
    CharType type = CharType::Human;
    bool isMine = true; // this peer owns the character: it decides its stamina, starvation and camera
    CharMotionState motion;
    CharVitals vitals;
    CharLocks locks;
    CombatState combat;
    CharDeathState death;
    CameraRigState rig; // the owner's view; other copies leave it where it started

    bool IsHuman() const { return type == CharType::Human; }
    bool IsDeath() const { return combat.isDeath; }
};

} // namespace moorwake::game
