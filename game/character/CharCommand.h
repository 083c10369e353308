// What a character is asked to do in one frame: the one input that touch controls, keys and mouse, bots,
// fillers, the headless autopilot and tests all produce, and that the character alone interprets.
#pragma once

#include "engine/core/Math.h"
#include "game/boot/Enums.h"

#include <optional>

namespace moorwake::game {

struct CharCommand {
    // Pad offset (canvas units) from which the thumb asks to run rather than walk.
    static constexpr float RUN_PAD_DISTANCE = 50.0f;
    // Camera distance a full pinch step moves the camera, in world units (nearer for positive steps).
    static constexpr float PINCH_CAMERA_UNITS = 3.0f;

    // Direction to walk in, in the view's frame: x to the right, y forward (away from the camera). Either
    // zero (stand still: nothing asks to move this frame) or of length 1; speed comes from the character.
    engine::Vec2 move{0.0f, 0.0f};
    // The player asks to run. The character still walks when drained, out of stamina, or a human in water.
    bool run = false;
    // The move control was let go this frame: the character stops running and moving.
    bool stop = false;

    // Degrees to add to the view this frame. Yaw turns about the vertical axis, positive to the right.
    // Pitch is added to the view's downward tilt (positive looks down); the character keeps it within its
    // pitch limits. Both are already scaled by the frame time and the sight sensitivity option.
    float sightYaw = 0.0f;
    float sightPitch = 0.0f;

    // Pinch step in [-1, 1]: positive when the fingers move apart (or the wheel turns forward), bringing the
    // camera PINCH_CAMERA_UNITS nearer per full step.
    float pinch = 0.0f;

    // The attack or skill button took a press this frame (presses during a cool-down never get here).
    bool attack = false;
    bool skill = false;
    // An emote button was pressed this frame.
    std::optional<EmoteType> emote;

    bool operator==(const CharCommand&) const = default;
};

} // namespace moorwake::game
