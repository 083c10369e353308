// One thing the player did, as the input sources report it: fingers, mouse, keys, wheel, text, back.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace moorwake::engine {

// The keys the game reads, by their place on the keyboard (so movement keys sit under the same fingers on
// every layout). Back is the phone's system back button; Escape is treated as the same key.
enum class Key : uint8_t {
    Unknown,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    Space,
    E,
    Q,
    Num1,
    Num2,
    Escape,
    Back,
    Return,
    Backspace,
    Count
};

enum class MouseButton : uint8_t { Left, Right, Middle };

enum class InputEventType : uint8_t {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel, // the finger left without a release (focus lost, touch cancelled)
    MouseDown,
    MouseUp,
    MouseMove,
    Wheel,
    KeyDown,
    KeyUp,
    Text,
    Back,
};

// Positions are on the reference canvas: canvas units, origin at the bottom-left, y up (see CanvasSpace).
struct InputEvent {
    InputEventType type = InputEventType::FingerDown;
    int64_t finger = 0;  // finger events; the mouse's left button is the finger MOUSE_FINGER
    Vec2 position{0, 0}; // finger and mouse events
    Vec2 delta{0, 0};    // MouseMove: canvas units moved, also while the pointer is captured
    float wheel = 0.0f;  // Wheel: notches, positive when turned away from the player
    Key key = Key::Unknown;
    bool repeat = false; // KeyDown: sent again by a held key
    MouseButton button = MouseButton::Left;
};

} // namespace moorwake::engine
