// One step of a character's walking and running: its movement state in, a command and a frame time in,
// the new state out. The physics move is handed in, so the rule runs the same on a controller, in a
// bot's forecast or in a test.
#pragma once

#include "engine/core/Math.h"
#include "game/character/CharCommand.h"

#include <cstdint>
#include <functional>

namespace moorwake::game {

// Downward speed every move carries, so that a character stays on the ground and walks down slopes.
inline constexpr float GROUND_PULL = 12.0f;

struct CharMotionState {
    engine::Vec3 position{0.0f}; // feet
    float heading = 0.0f;        // degrees about the vertical axis; 0 faces +z, 90 faces +x
    engine::Vec3 velocity{0.0f}; // what the last step achieved
    bool grounded = false;
    int32_t waterIdx = 0; // water volumes the character stands in
    bool isRun = true;    // until the first release of the move control
    bool isMove = false;
    bool isDrained = false; // set by the stamina rules; cleared when the move control is let go

    bool InWater() const { return waterIdx > 0; }
};

// What the rest of the character says about this step.
struct CharMotionInput {
    float viewYaw = 0.0f; // the camera rig's heading: the command's move is in its frame
    float speed = 2.0f;   // the character's own copy of its walking speed
    float turnSpeed = 15.0f;
    float slowValue = 1.0f;
    float improveSpeedValue = 1.0f;
    float stamina = 100.0f;
    bool isHuman = true;
    // False while stunned or locked, and for a dead T-Rex: the character only keeps to the ground.
    bool canMove = true;
};

struct MoveResult {
    engine::Vec3 position{0.0f};
    bool grounded = false;
};
using MoveFn = std::function<MoveResult(engine::Vec3 motion)>;

// Whether a command to run is granted: stamina left, not drained, and not a human wading.
bool MayRun(const CharMotionState& state, const CharMotionInput& input);

// The heading `current` turns to when it turns toward `target` by the fraction t (clamped to [0, 1]),
// the short way round.
float TurnToward(float current, float target, float t);

engine::Vec3 ForwardOf(float headingDegrees);

// Walking speed with the run, slow and speed-up factors applied.
float MoveSpeed(const CharMotionState& state, const CharMotionInput& input);

CharMotionState StepMotion(const CharMotionState& state, const CharCommand& command,
                           const CharMotionInput& input, float dt, const MoveFn& move);

} // namespace moorwake::game
