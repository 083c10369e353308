// The camera rig's rules: presets, sight turns within the pitch limits, pinch, following, free camera.
#include "game/character/CameraRig.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace moorwake::game {

CameraPreset CameraPresetFor(CharType type) {
    // The T-Rex stands taller and is seen from farther back.
    if (type == CharType::T_Rex) return {{0.0f, 5.0f, -11.0f}, -6.0f};
    return {{0.0f, 2.1f, -6.0f}, -5.0f};
}

// fmod keeps the sign of its first argument, so -30 stays -30 and needs the added turn to become
// 330, while 370 becomes 10.
float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360.0f, which would break the [0, 360)
    // range the pitch tests rely on.
    return d >= 360.0f ? 0.0f : d;
}

// The half turn decides which limit applies. With top 60 and bottom 40, 70 stops at 60, 200 goes
// to 320 and 330 stays. A pitch set to the top limit by the first test no longer matches the
// second.
float ClampPitch(float pitch, float topLimit, float bottomLimit) {
    float p = WrapDegrees(pitch);
    if (p > topLimit && p < 180.0f) p = topLimit;
    if (p > topLimit && p < 360.0f - bottomLimit) p = 360.0f - bottomLimit;
    return p;
}

CameraRigState RigFor(const CameraPreset& preset, engine::Vec3 characterPosition, float characterHeading,
                      float wideOffset) {
    CameraRigState rig;
    rig.position = characterPosition;
    rig.yaw = WrapDegrees(characterHeading);
    rig.pitch = 0.0f;
    // The presets sit at negative z, behind the character, so a positive offset brings the camera
    // nearer: -6 with an offset of 2 gives -4.
    rig.cameraLocal = preset.initCamPos + engine::Vec3(0.0f, 0.0f, wideOffset);
    rig.mode = CameraMode::ThirdPerson;
    return rig;
}

CameraRigState TurnSight(const CameraRigState& rig, float yawDegrees, float pitchDegrees, float topLimit,
                         float bottomLimit) {
    CameraRigState next = rig;
    next.pitch = ClampPitch(rig.pitch + pitchDegrees, topLimit, bottomLimit);
    next.yaw = WrapDegrees(rig.yaw + yawDegrees);
    return next;
}

PinchResult Pinch(float cameraZ, float pinch, float initCamZ) {
    // From -6 with a preset of -6, a full pinch of 1 asks for -3, is held at -4 and returns an
    // offset of 2.
    const float z = std::clamp(cameraZ + 3.0f * pinch, initCamZ - PINCH_RANGE, initCamZ + PINCH_RANGE);
    return {z, z - initCamZ};
}

CameraRigState FollowTarget(const CameraRigState& rig, engine::Vec3 target, float dt) {
    if (rig.mode != CameraMode::ThirdPerson) return rig;
    CameraRigState next = rig;
    // A character put somewhere else (its start point) takes the rig with it rather than drag it across.
    if (glm::distance(rig.position, target) > RIG_SNAP_DISTANCE) {
        next.position = target;
        return next;
    }
    next.position = glm::mix(rig.position, target, std::clamp(dt * RIG_FOLLOW_RATE, 0.0f, 1.0f));
    return next;
}

engine::Quat RotationOf(float pitchDegrees, float yawDegrees) {
    // Pitch about the rig's own right axis, then yaw about the world's vertical.
    return glm::angleAxis(glm::radians(yawDegrees), engine::Vec3(0.0f, 1.0f, 0.0f)) *
           glm::angleAxis(glm::radians(pitchDegrees), engine::Vec3(1.0f, 0.0f, 0.0f));
}

float CameraLookHeight(CharType type) {
    return type == CharType::T_Rex ? 3.2f : 1.6f;
}

CameraPose PlaceCamera(const CameraRigState& rig, const CameraPreset& preset, float lookHeight,
                       const CameraRayFn& ray) {
    const engine::Quat turn = RotationOf(rig.pitch, rig.yaw);
    CameraPose pose;
    pose.position = rig.position + turn * rig.cameraLocal;
    pose.rotation = turn * RotationOf(preset.initCamPitch, 0.0f);
    if (!ray) return pose;
    const engine::Vec3 head = rig.position + engine::Vec3(0.0f, lookHeight, 0.0f);
    const engine::Vec3 back = pose.position - head;
    const float length = glm::length(back);
    if (length < 1e-4f) return pose;
    // The head and the middle of the body must both be in view: whatever stands between either and the
    // camera's place (reaching a little past it, so an obstacle the camera would stand inside counts)
    // brings the camera in along its line to the head, to stand just in front of it.
    float share = 1.0f;
    for (const float height : {lookHeight, lookHeight * 0.5f}) {
        const engine::Vec3 from = rig.position + engine::Vec3(0.0f, height, 0.0f);
        const engine::Vec3 toCamera = pose.position - from;
        const float reach = glm::length(toCamera);
        if (reach < 1e-4f) continue;
        const std::optional<float> hit = ray(from, toCamera / reach, reach + CAMERA_CLEARANCE);
        if (hit) share = std::min(share, (*hit - CAMERA_CLEARANCE) / reach);
    }
    const float keep = std::max(share * length, std::min(CAMERA_NEAREST, length));
    pose.position = head + back / length * std::min(keep, length);
    return pose;
}

FreeCamera MoveFreeCamera(const FreeCamera& camera, engine::Vec2 move, float speed, float dt) {
    // Normalizing a zero vector divides by zero and would put NaN into the position.
    if (move.x == 0.0f && move.y == 0.0f) return camera;
    // Only the direction of the input counts, so a half-pushed stick flies at full speed.
    const engine::Vec2 dir = glm::normalize(move);
    FreeCamera next = camera;
    // The move is rotated by pitch as well as yaw, so flying forward while looking down loses
    // height.
    next.position +=
        RotationOf(camera.pitch, camera.yaw) * engine::Vec3(dir.x * speed * dt, 0.0f, dir.y * speed * dt);
    return next;
}

FreeCamera TurnFreeCamera(const FreeCamera& camera, engine::Vec2 sight) {
    if (sight.x == 0.0f && sight.y == 0.0f) return camera;
    const engine::Vec2 dir = glm::normalize(sight);
    FreeCamera next = camera;
    // The unit vector shares one degree between pitch and yaw. A positive y lowers the pitch,
    // which looks up: from 0, a straight upward sight gives 359. At 60 a downward one gives 61 and
    // is held at 60.
    float pitch = WrapDegrees(camera.pitch - dir.y);
    if (pitch > FREE_CAMERA_PITCH_LIMIT && pitch < 180.0f) {
        pitch = FREE_CAMERA_PITCH_LIMIT;
    } else if (pitch > FREE_CAMERA_PITCH_LIMIT && pitch < 360.0f - FREE_CAMERA_PITCH_LIMIT) {
        pitch = 360.0f - FREE_CAMERA_PITCH_LIMIT;
    }
    next.pitch = pitch;
    next.yaw = WrapDegrees(camera.yaw + dir.x);
    return next;
}

} // namespace moorwake::game
