// What a death leads to, the T-Rex's meal and the eaten human's ride into its jaws, as plain values: the
// components that run them only step these on their clocks.
#pragma once

#include "engine/core/Math.h"
#include "game/boot/Enums.h"
#include "game/character/CameraRig.h"

namespace moorwake::game {

// A dead human is held still this long while it turns ghost, and its owner's camera rides this long.
inline constexpr float GHOST_LOCK_TIME = 1.7f;
inline constexpr float RIDE_TIME = 1.7f;
// A ghost walks at this speed (twice it running); its stamina no longer drains.
inline constexpr float GHOST_SPEED = 5.0f;
// The minimap icon of a ghost.
inline constexpr const char* ICON_MINIMAP_RIP = "Icon_Minimap_RIP";

// The meal: the T-Rex gains this HP, shows the eaten human in its jaws, waits, then shrinks it while
// pulling it down its throat.
inline constexpr float MEAL_HP = 40.0f;
inline constexpr float MEAL_WAIT = 0.8f;
inline constexpr float MEAL_SHRINK_TIME = 0.9f;
inline constexpr float MEAL_SWALLOW_TIME = 1.0f;
inline constexpr float MEAL_TIME = MEAL_WAIT + MEAL_SWALLOW_TIME;

// The ride closes this fraction of its distance to the jaws per second, and turns this fast toward the
// T-Rex's head.
inline constexpr float RIDE_MOVE_RATE = 15.0f;
inline constexpr float RIDE_TURN_RATE = 8.0f;
// The ride looks at this height above the T-Rex's feet.
inline constexpr float RIDE_LOOK_HEIGHT = 1.0f;

// What one copy does with a death.
struct DeathSteps {
    bool ghost = false;      // the human turns ghost after its lock
    bool cameraRide = false; // the owner's camera rides into the T-Rex's jaws
    bool ghostSpeed = false; // the owner's copy walks at GHOST_SPEED
    bool endsMatch = false;  // the T-Rex's death: nothing more follows on the character
};
DeathSteps DeathStepsFor(CharType type, DeathType death, bool isMine);

// Where the meal is `elapsed` seconds after the bite: whether the eaten human shows in the jaws, whether
// the eating has begun (the "Eat" animation), the model's scale and the local position of its holder,
// which moves from `startLocal` to `swallowLocal`.
struct MealPose {
    bool shown = false;
    bool eating = false;
    float scale = 1.0f;
    engine::Vec3 offsetLocal{0.0f};
};
MealPose MealAt(float elapsed, engine::Vec3 startLocal, engine::Vec3 swallowLocal);
float QuadraticIn(float u);

// One frame of the eaten human's camera ride: the rig moves toward the jaws and turns toward the point
// RIDE_LOOK_HEIGHT above the T-Rex's feet, its pitch kept within the character's sight limits.
CameraRigState RideStep(const CameraRigState& rig, engine::Vec3 jaws, engine::Vec3 dinoFeet, float dt,
                        float topLimit, float bottomLimit);

} // namespace moorwake::game
