// The camera rig's logic as values: where the camera sits behind each kind of character, how the view
// turns within its pitch limits, how far a pinch may move it, how the rig follows, and the free spectator
// camera of a player without a character. Drawing is the renderer's; it reads these values.
#pragma once

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "game/boot/Enums.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace moorwake::game {

// The camera's pose inside the rig when a character takes it.
struct CameraPreset {
    engine::Vec3 initCamPos{0.0f};
    float initCamPitch = 0.0f; // degrees, as the rig's Euler x (positive looks down)
};
CameraPreset CameraPresetFor(CharType type);

// How far a pinch moves the camera from its preset, either way.
inline constexpr float PINCH_RANGE = 2.0f;
// The rig closes this fraction of its distance to the character per second (capped at all of it).
inline constexpr float RIG_FOLLOW_RATE = 15.0f;
// Farther than this from its character (no run covers it in a frame), the rig is there at once.
inline constexpr float RIG_SNAP_DISTANCE = 20.0f;
// The free spectator camera's pitch limit, degrees down; looking up it stops at 360 minus this.
inline constexpr float FREE_CAMERA_PITCH_LIMIT = 60.0f;

enum class CameraMode {
    ThirdPerson, // follows the character
    Stopped,     // stays where it is (the eaten human's ride into the jaws moves it instead)
    Detached,    // the character does not drive it
};

// Where the camera stands and how it faces, in the world (it looks along its rotation's +z).
struct CameraPose {
    engine::Vec3 position{0.0f};
    engine::Quat rotation = engine::IdentityRotation();
};

struct CameraRigState {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;   // degrees, [0, 360)
    float pitch = 0.0f; // degrees as Euler x, [0, 360): [0, top] looks down, [360 - bottom, 360) up
    engine::Vec3 cameraLocal{0.0f};
    CameraMode mode = CameraMode::ThirdPerson;
    // What the main camera and the minimap camera draw (masks of the `culling` lists below).
    engine::LayerMask cullingMask = 0;
    engine::LayerMask minimapCullingMask = 0;
    // The camera as the owner's copy last placed it (PlaceCamera).
    CameraPose camera;
};

float WrapDegrees(float degrees);

// Keeps a pitch within [0, top] or [360 - bottom, 360): a pitch past the downward limit stops there,
// one past the upward limit stops at that.
float ClampPitch(float pitch, float topLimit, float bottomLimit);

// The rig of a character taking the camera, with the pinch offset kept from earlier characters.
CameraRigState RigFor(const CameraPreset& preset, engine::Vec3 characterPosition, float characterHeading,
                      float wideOffset);

// Adds a sight turn (yaw right, pitch down, in degrees) within the character's pitch limits.
CameraRigState TurnSight(const CameraRigState& rig, float yawDegrees, float pitchDegrees, float topLimit,
                         float bottomLimit);

struct PinchResult {
    float cameraZ = 0.0f;
    float wideOffset = 0.0f; // kept by the profile for the next character
};
// A pinch step in [-1, 1] moves the camera nearer (positive) or farther by up to three units per step,
// never more than PINCH_RANGE from the preset.
PinchResult Pinch(float cameraZ, float pinch, float initCamZ);

// How far the camera keeps from what it is pulled in front of, and the nearest it comes to the point it
// looks past (a character's head), in units.
inline constexpr float CAMERA_CLEARANCE = 0.35f;
inline constexpr float CAMERA_NEAREST = 0.8f;
// The distance along a ray to the first obstacle (a tree, a rock, a cage bar, the ground), or none.
using CameraRayFn =
    std::function<std::optional<float>(engine::Vec3 from, engine::Vec3 dir, float maxDistance)>;
// The head height of each kind of character: the camera always sees that point.
float CameraLookHeight(CharType type);
// The camera of a rig: the preset's local pose turned by the rig's yaw and pitch about the rig's point,
// then pulled in front of the first obstacle between the character's head and that place, so it never
// stands inside a bar, a trunk, a rock or a hill. Without `ray` nothing is in the way.
CameraPose PlaceCamera(const CameraRigState& rig, const CameraPreset& preset, float lookHeight,
                       const CameraRayFn& ray);

// One frame of following the character; a stopped or detached rig stays.
CameraRigState FollowTarget(const CameraRigState& rig, engine::Vec3 target, float dt);

// The free spectator camera: flies in its own frame and turns one degree per sight event at most.
struct FreeCamera {
    engine::Vec3 position{0.0f};
    float yaw = 0.0f;
    float pitch = 0.0f; // Euler x, never resting between FREE_CAMERA_PITCH_LIMIT and 360 minus it
};
FreeCamera MoveFreeCamera(const FreeCamera& camera, engine::Vec2 move, float speed, float dt);
FreeCamera TurnFreeCamera(const FreeCamera& camera, engine::Vec2 sight);
engine::Quat RotationOf(float pitchDegrees, float yawDegrees);

// What each camera draws, by layer name; the renderer turns them into culling masks.
namespace culling {
inline constexpr std::array<std::string_view, 3> MINIMAP_HUMAN = {"MinimapOnly", "HumanIcon", "Icon"};
inline constexpr std::array<std::string_view, 3> MINIMAP_DINO = {"MinimapOnly", "DinoIcon", "Icon"};
inline constexpr std::array<std::string_view, 5> MINIMAP_REBIRTH = {"MinimapOnly", "HumanIcon", "DinoIcon",
                                                                    "GhostIcon", "Icon"};
// The T-Rex's minimap in the fever: the humans show.
inline constexpr std::array<std::string_view, 4> MINIMAP_FEVER = {"MinimapOnly", "HumanIcon", "DinoIcon",
                                                                  "Icon"};
inline constexpr std::array<std::string_view, 8> GAME_START_HUMAN = {
    "Default", "UI", "ResqueZone", "MinimapInvinsible", "Item", "Bullet", "HumanUI", "Terrain"};
inline constexpr std::array<std::string_view, 7> GAME_START_DINO = {
    "Default", "UI", "ResqueZone", "MinimapInvinsible", "Item", "Bullet", "Terrain"};
inline constexpr std::array<std::string_view, 9> DEAD_GHOST = {
    "Default", "UI", "ResqueZone", "MinimapInvinsible", "Item", "Bullet", "HumanUI", "Ghost", "Terrain"};
inline constexpr std::array<std::string_view, 11> GAME_END = {
    "Default", "UI",     "HumanChar", "DinoChar", "ResqueZone", "MinimapInvinsible",
    "Item",    "Bullet", "HumanUI",   "Ghost",    "Terrain"};

template <size_t N> constexpr engine::LayerMask MaskOf(const std::array<std::string_view, N>& names) {
    engine::LayerMask mask = 0;
    for (std::string_view n : names)
        mask |= engine::LayerBit(engine::NameToLayer(n));
    return mask;
}
} // namespace culling

} // namespace moorwake::game
