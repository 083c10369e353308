// A character's fixed step: command, locks, motion, vitals, fight.
#include "game/character/CharStep.h"

#include "game/character/CharRules.h"
#include "game/character/CombatRules.h"
#include "game/character/DeathRules.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace moorwake::game {
namespace {

// Counts a timed value down; true on the step it runs out.
bool CountDown(float& left, float dt) {
    if (left <= 0.0f) return false;
    left -= dt;
    if (left > 0.0f) return false;
    left = 0.0f;
    return true;
}

float HeadingToward(engine::Vec3 to) {
    return glm::degrees(std::atan2(to.x, to.z));
}

void StepCommand(CharState& s, const CharCommand& command, const CharData& data) {
    const float top = static_cast<float>(data.sightTopLimit);
    const float bottom = static_cast<float>(data.sightBottomLimit);
    // A stunned or biting character holds its view.
    if (!s.combat.isStun && !s.combat.isAttack)
        s.rig = TurnSight(s.rig, command.sightYaw, command.sightPitch, top, bottom);
    if (command.pinch != 0.0f)
        s.rig.cameraLocal.z =
            Pinch(s.rig.cameraLocal.z, command.pinch, CameraPresetFor(s.type).initCamPos.z).cameraZ;
    if (command.stop) StopMoving(s.motion);
}

void StepLocks(CharState& s, float dt, CharStepOutcome& out) {
    if (CountDown(s.locks.staticLeft, dt)) s.locks.isStatic = false;
    if (CountDown(s.locks.emoteDelayLeft, dt)) s.locks.emoteDelay = false;
    if (s.death.turning && CountDown(s.death.ghostLeft, dt)) {
        s.death.turning = false;
        s.death.isGhost = true;
        // The ghost's minimap shows every icon, ghosts included.
        if (s.isMine) s.rig.minimapCullingMask = culling::MaskOf(culling::MINIMAP_REBIRTH);
        out.ghostRisen = true;
    }
}

void StepRide(CharState& s, const CharData& data, const CharStepWorld& world, float dt) {
    if (!s.death.riding) return;
    // The match ended under the ride: its camera follows the character again.
    if (s.rig.mode != CameraMode::Stopped) {
        s.death.riding = false;
        return;
    }
    const std::optional<RideTarget> target = world.rideTarget ? world.rideTarget() : std::nullopt;
    if (!target) {
        s.death.riding = false;
        s.rig.mode = CameraMode::ThirdPerson;
        return;
    }
    s.rig = RideStep(s.rig, target->jaws, target->dinoFeet, dt, static_cast<float>(data.sightTopLimit),
                     static_cast<float>(data.sightBottomLimit));
    if (!CountDown(s.death.rideLeft, dt)) return;
    s.death.riding = false;
    s.rig.mode = CameraMode::ThirdPerson;
    s.motion.position = target->stomach;
    if (world.teleport) world.teleport(target->stomach);
}

MoveResult Move(CharState& s, const CharStepWorld& world, engine::Vec3 motion) {
    if (world.move) return world.move(motion);
    return {s.motion.position + motion, false};
}

void StepMotionPhase(CharState& s, const CharCommand& command, const CharData& data,
                     const CharStepWorld& world, float dt) {
    if (world.follow) {
        world.follow(s.motion);
    } else {
        CharMotionInput in;
        in.viewYaw = s.rig.yaw;
        in.speed = s.vitals.speed;
        in.turnSpeed = data.turnSpeed;
        in.slowValue = s.vitals.slowValue;
        in.improveSpeedValue = s.vitals.improveSpeedValue;
        in.stamina = s.vitals.stamina;
        in.isHuman = s.IsHuman();
        in.canMove = CanMove(s);
        s.motion = StepMotion(s.motion, command, in, dt, [&](engine::Vec3 m) { return Move(s, world, m); });
    }
    StepRide(s, data, world, dt);
}

void StepHunger(CharState& s, const CharData& data, float dt, CharStepOutcome& out) {
    if (!s.vitals.hungerRunning) return;
    if (s.vitals.hp <= 0.0f || s.combat.isDeath) {
        s.vitals.hungerRunning = false;
        // Only the owner's copy decides a starvation; the others wait for its death call.
        out.starved = s.isMine && !s.combat.isDeath;
        return;
    }
    SetHp(s, s.vitals.hp - (100.0f / data.decHpSec) * dt);
    out.hpChanged = true;
}

void StepStamina(CharState& s, const CharData& data, float dt, CharStepOutcome& out) {
    if (!s.vitals.staminaStarted) return;
    CharVitals& v = s.vitals;
    if (s.combat.isDeath) {
        v.stamina = 100.0f;
        v.staminaStarted = false;
        out.staminaChanged = true;
        return;
    }
    const float before = v.stamina;
    if (s.motion.isRun && v.stamina > 0.0f) {
        v.stamina -= (100.0f / data.decStaminaSec) * dt;
    } else if (v.stamina > STAMINA_UNDRAINED) {
        s.motion.isDrained = false;
    } else if (v.stamina <= 0.0f) {
        s.motion.isDrained = true;
    }
    if (!s.motion.isRun && v.stamina < v.maxStamina) {
        const float recover = 100.0f / data.recovStaminaSec;
        v.stamina = std::min(v.stamina + recover * (s.motion.isMove ? 0.3f : 1.0f) * dt, v.maxStamina);
    }
    out.staminaChanged = v.stamina != before;
}

void StepVitals(CharState& s, const CharData& data, float dt, CharStepOutcome& out) {
    StepHunger(s, data, dt, out);
    StepStamina(s, data, dt, out);
    // At their end the slow and the speed-up are back to the normal speed.
    if (CountDown(s.vitals.slowTime, dt)) s.vitals.slowValue = 1.0f;
    if (CountDown(s.vitals.improveSpeedTime, dt)) s.vitals.improveSpeedValue = 1.0f;
}

void StepCombat(CharState& s, const CharStepWorld& world, float dt, CharStepOutcome& out) {
    CombatState& c = s.combat;
    out.stoodUp = TickStun(c, dt);
    if (c.isAttack && world.biteTarget) {
        if (const std::optional<engine::Vec3> target = world.biteTarget()) {
            const engine::Vec3 to = *target - s.motion.position;
            if (to.x != 0.0f || to.z != 0.0f)
                s.motion.heading = TurnToward(s.motion.heading, HeadingToward(to), dt * BITE_TURN_RATE);
        }
    }
    TickBite(c, dt);
    TickCollisionProtection(c, dt);
    if (c.pendingThrow) {
        PendingThrow& t = *c.pendingThrow;
        if (t.direct.x != 0.0f || t.direct.z != 0.0f)
            s.motion.heading = TurnToward(s.motion.heading, HeadingToward(t.direct), dt * THROW_TURN_RATE);
        t.turnLeft -= dt;
        if (t.turnLeft <= 0.0f) {
            out.launch = t;
            c.pendingThrow.reset();
        }
    }
    if (c.knockBack) {
        bool done = false;
        const engine::Vec3 push = StepKnockBack(*c.knockBack, dt, done);
        if (done) {
            c.knockBack.reset();
        } else {
            s.motion.position = Move(s, world, push).position;
        }
    }
}

} // namespace

CharStepOutcome StepCharacter(CharState& s, const CharCommand& command, const CharData& data,
                              const CharStepWorld& world, float dt) {
    CharStepOutcome out;
    StepCommand(s, command, data);
    if (world.press) world.press(command);
    StepLocks(s, dt, out);
    StepMotionPhase(s, command, data, world, dt);
    StepVitals(s, data, dt, out);
    StepCombat(s, world, dt, out);
    return out;
}

} // namespace moorwake::game
