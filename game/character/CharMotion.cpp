// Walking, running and turning from the character's command.
#include "game/character/CharMotion.h"

#include <algorithm>
#include <cmath>

namespace moorwake::game {

// Advances one character by one step without holding any state of its own. StepMotion settles the
// flags, turns the heading, builds a motion and hands it to the caller's move function, whose
// result becomes the new position. MoveSpeed reads the isRun flag, so the run is decided through
// MayRun before the speed is computed.
bool MayRun(const CharMotionState& state, const CharMotionInput& input) {
    return input.stamina > 0.0f && !(state.InWater() && input.isHuman) && !state.isDrained;
}

float TurnToward(float current, float target, float t) {
    // From 350 toward 10 the raw difference of -340 becomes 20; at t = 0.5 the sum 360 wraps to 0.
    float diff = std::fmod(target - current, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
    float next = current + diff * std::clamp(t, 0.0f, 1.0f);
    next = std::fmod(next, 360.0f);
    return next < 0.0f ? next + 360.0f : next;
}

engine::Vec3 ForwardOf(float headingDegrees) {
    const float r = glm::radians(headingDegrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}

float MoveSpeed(const CharMotionState& state, const CharMotionInput& input) {
    return input.speed * (state.isRun ? 2.0f : 1.0f) * input.slowValue * input.improveSpeedValue;
}

CharMotionState StepMotion(const CharMotionState& state, const CharCommand& command,
                           const CharMotionInput& input, float dt, const MoveFn& move) {
    CharMotionState next = state;
    if (command.stop) {
        next.isRun = false;
        next.isMove = false;
        next.isDrained = false;
    }
    engine::Vec3 motion(0.0f, -GROUND_PULL * dt, 0.0f);
    const bool wantsMove = command.move.x != 0.0f || command.move.y != 0.0f;
    if (input.canMove && wantsMove && dt > 0.0f) {
        // Asks with `next`, not `state`, so a stop in this same command has already lifted the
        // drain.
        next.isRun = command.run && MayRun(next, input);
        next.isMove = true;
        // Only a non-zero move reaches this, as normalizing zero would give NaN. Length is
        // dropped, so a half-pushed stick moves at full speed.
        const engine::Vec2 dir = glm::normalize(command.move);
        const float target = glm::degrees(std::atan2(dir.x, dir.y)) + input.viewYaw;
        next.heading = TurnToward(next.heading, target, dt * input.turnSpeed);
        const engine::Vec3 forward = ForwardOf(next.heading);
        const float v = MoveSpeed(next, input);
        // Moves along the heading reached so far, not the target, so a turning character walks a
        // curve.
        motion = dt * engine::Vec3(forward.x * v, -GROUND_PULL, forward.z * v);
    } else if (!input.canMove) {
        next.isMove = false;
    }
    const MoveResult result = move(motion);
    // Taken from the distance really covered, so a blocked character shows less than its commanded
    // speed.
    next.velocity = dt > 0.0f ? (result.position - state.position) / dt : engine::Vec3(0.0f);
    next.position = result.position;
    next.grounded = result.grounded;
    return next;
}

} // namespace moorwake::game
