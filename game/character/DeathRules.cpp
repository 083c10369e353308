// The death, meal and camera-ride rules.
#include "game/character/DeathRules.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace moorwake::game {

DeathSteps DeathStepsFor(CharType type, DeathType death, bool isMine) {
    DeathSteps s;
    if (type != CharType::Human) {
        s.endsMatch = true;
        return s;
    }
    s.ghost = true;
    s.cameraRide = isMine && death == DeathType::Be_Hunted;
    s.ghostSpeed = isMine;
    return s;
}

float QuadraticIn(float u) {
    const float t = std::clamp(u, 0.0f, 1.0f);
    return t * t;
}

MealPose MealAt(float elapsed, engine::Vec3 startLocal, engine::Vec3 swallowLocal) {
    MealPose p;
    p.offsetLocal = startLocal;
    if (elapsed < 0.0f || elapsed >= MEAL_TIME) {
        p.offsetLocal = elapsed >= MEAL_TIME ? swallowLocal : startLocal;
        p.scale = elapsed >= MEAL_TIME ? 0.0f : 1.0f;
        return p;
    }
    p.shown = true;
    if (elapsed < MEAL_WAIT) return p;
    const float t = elapsed - MEAL_WAIT;
    p.eating = true;
    p.scale = 1.0f - QuadraticIn(t / MEAL_SHRINK_TIME);
    p.offsetLocal = glm::mix(startLocal, swallowLocal, std::clamp(t / MEAL_SWALLOW_TIME, 0.0f, 1.0f));
    return p;
}

CameraRigState RideStep(const CameraRigState& rig, engine::Vec3 jaws, engine::Vec3 dinoFeet, float dt,
                        float topLimit, float bottomLimit) {
    CameraRigState next = rig;
    next.position = glm::mix(rig.position, jaws, std::clamp(dt * RIDE_MOVE_RATE, 0.0f, 1.0f));
    const engine::Quat now = RotationOf(rig.pitch, rig.yaw);
    const engine::Vec3 forward = now * engine::Vec3(0.0f, 0.0f, 1.0f);
    const engine::Vec3 to = dinoFeet + engine::Vec3(0.0f, RIDE_LOOK_HEIGHT, 0.0f) - next.position;
    if (glm::length(to) < 1e-4f) return next;
    const engine::Quat goal = engine::Quat(forward, glm::normalize(to)) * now;
    const engine::Quat turned = glm::slerp(now, goal, std::clamp(dt * RIDE_TURN_RATE, 0.0f, 1.0f));
    // The rig keeps no roll: its pose is read back as pitch and yaw of the way it looks.
    const engine::Vec3 look = glm::normalize(turned * engine::Vec3(0.0f, 0.0f, 1.0f));
    const float yaw = glm::degrees(std::atan2(look.x, look.z));
    const float pitch = glm::degrees(-std::asin(std::clamp(look.y, -1.0f, 1.0f)));
    next.yaw = WrapDegrees(yaw);
    next.pitch = ClampPitch(pitch, topLimit, bottomLimit);
    return next;
}

} // namespace moorwake::game
