// The bots' decisions as plain functions over values: the component (or any other driver) gathers what the
// world looks like, asks these, and applies the answer. Nothing here touches a World.
#pragma once

#include "engine/core/Math.h"

#include <optional>
#include <span>
#include <string>

namespace moorwake::game {

inline constexpr float BOT_TICK_SECONDS = 0.1f;   // the senses and stamina look again this often
inline constexpr float BOT_FLEE_DISTANCE = 30.0f; // a fleeing human heads this far straight away
inline constexpr float BOT_NEAR_SENSE = 7.0f;     // the T-Rex notices prey behind it this close
inline constexpr float BOT_CHASE_FRACTION = 0.2f; // the T-Rex steps this part of the way each look
inline constexpr float BOT_NO_TARGET_DISTANCE = 1000.0f;
inline constexpr float BOT_DEFAULT_MAX_STAMINA = 100.0f;

// Running needs something to run from or after, and stamina left.
bool IsRunning(bool isFindTarget, float stamina);
float MoveSpeed(float walkSpeed, bool isRun);

struct StaminaRule {
    float maxStamina = BOT_DEFAULT_MAX_STAMINA;
    float recovStaminaSec = 10.0f;
    float decStaminaSec = 5.0f;
};
// One stamina tick: standing refills (capped at the maximum), running with stamina left drains (and may end
// a little below zero), walking leaves it alone.
float StaminaAfterTick(float stamina, bool isMove, bool isRun, const StaminaRule& rule,
                       float tick = BOT_TICK_SECONDS);

// The walking phase's clock: it runs down only while the bot has nothing in sight, so a chase or a flight
// never turns into a rest.
float WalkTimeLeft(float timeLeft, float dt, bool isFindTarget);

// Straight away from the threat, at the bot's own height.
engine::Vec3 FleeDestination(engine::Vec3 self, engine::Vec3 threat);
// A fifth of the way to the prey; the caller puts it on the ground.
engine::Vec3 ChaseDestination(engine::Vec3 self, engine::Vec3 prey);

// Ground-plane angle in degrees between the bot's forward direction and the direction to `target`.
float FlatAngleTo(engine::Vec3 self, engine::Vec3 forward, engine::Vec3 target);
// Inside the cone of `angle` (full width), or outside it but no farther than `minRange`.
bool QualifiesAsPrey(engine::Vec3 self, engine::Vec3 forward, engine::Vec3 target, float angle,
                     float minRange);
// Of the candidates (already within the search range), the nearest that qualifies; its index.
std::optional<size_t> FindTargets(engine::Vec3 self, engine::Vec3 forward,
                                  std::span<const engine::Vec3> candidates, float angle, float minRange);

// The yaw (degrees about the vertical axis, 0 facing +z) after turning toward the velocity's direction by at
// most turnSpeed * dt degrees; unchanged while standing.
float TurnTowards(float yawDegrees, engine::Vec3 velocity, float turnSpeed, float dt);

// "Player" and the number with at least four digits: 7 is Player0007.
std::string BotNickname(int number);

} // namespace moorwake::game
