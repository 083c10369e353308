// SDL events to engine input events: scancodes to keys, window points and normalised touches to canvas
// points.
#include "engine/platform/SdlInput.h"

#include "engine/input/InputState.h"

#include <SDL.h>

namespace moorwake::engine {

namespace {
// Scancodes name a key's position and not its letter, so W, A, S and D keep their shape on other
// layouts: on a French keyboard the key printed Z gives Key::W. Back is also tested by key code
// first, whatever scancode comes with it.
Key KeyOf(const SDL_Keysym& sym) {
    if (sym.sym == SDLK_AC_BACK) return Key::Back;
    switch (sym.scancode) {
    case SDL_SCANCODE_W:
        return Key::W;
    case SDL_SCANCODE_A:
        return Key::A;
    case SDL_SCANCODE_S:
        return Key::S;
    case SDL_SCANCODE_D:
        return Key::D;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_E:
        return Key::E;
    case SDL_SCANCODE_Q:
        return Key::Q;
    case SDL_SCANCODE_1:
        return Key::Num1;
    case SDL_SCANCODE_2:
        return Key::Num2;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_AC_BACK:
        return Key::Back;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::Return;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    default:
        return Key::Unknown;
    }
}

// Writes out only when it returns true; side buttons and other extras return false and leave it
// untouched.
bool ButtonOf(Uint8 sdlButton, MouseButton& out) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        out = MouseButton::Left;
        return true;
    case SDL_BUTTON_RIGHT:
        out = MouseButton::Right;
        return true;
    case SDL_BUTTON_MIDDLE:
        out = MouseButton::Middle;
        return true;
    default:
        return false;
    }
}

Vec2 Point(const CanvasSpace& space, float x, float y) {
    return space.ScreenToCanvas(Vec2(x, y));
}
} // namespace

void ForwardSdlInput(const SDL_Event& event, InputState& input, const CanvasSpace& pointerCanvas) {
    // Done before the event is looked at, so the input has the current canvas even when the event
    // itself is dropped.
    input.SetCanvas(pointerCanvas);
    // Motion is divided by this, so a scale of zero or less is replaced by 1.
    const float scale = pointerCanvas.scale > 0.0f ? pointerCanvas.scale : 1.0f;
    switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Below, canvas width times scale gives the window's width in points, and the height is
        // taken directly. With a canvas 800 wide at scale 2, a touch at x 0.25 lies at window x
        // 400.
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
        // Touch positions come normalised to the window: 0..1 on each axis.
        const Vec2 at = Point(pointerCanvas, event.tfinger.x * pointerCanvas.canvasSize.x * scale,
                              event.tfinger.y * pointerCanvas.screenHeight);
        const InputEventType type = event.type == SDL_FINGERDOWN ? InputEventType::FingerDown
                                    : event.type == SDL_FINGERUP ? InputEventType::FingerUp
                                                                 : InputEventType::FingerMove;
        input.Push({.type = type, .finger = static_cast<int64_t>(event.tfinger.fingerId), .position = at});
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        MouseButton button;
        // The order matters: ButtonOf fills button only if the event is from a real mouse, and
        // both ways out return before button is read.
        if (event.button.which == SDL_TOUCH_MOUSEID || !ButtonOf(event.button.button, button)) return;
        input.Push(
            {.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseDown : InputEventType::MouseUp,
             .position =
                 Point(pointerCanvas, static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
             .button = button});
        return;
    }
    case SDL_MOUSEMOTION:
        // A movement has no origin, so it is only scaled and not sent through Point: at scale 2, a
        // motion of 10 right and 6 down becomes (5, -3).
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        // Screen y grows downward, canvas y upward.
        input.Push({.type = InputEventType::MouseMove,
                    .position = Point(pointerCanvas, static_cast<float>(event.motion.x),
                                      static_cast<float>(event.motion.y)),
                    .delta = Vec2(static_cast<float>(event.motion.xrel) / scale,
                                  -static_cast<float>(event.motion.yrel) / scale)});
        return;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        // The precise value keeps the fractions of a notch that smooth wheels and touchpads
        // report. SDL marks a reversed scroll direction as flipped, and negating undoes it.
        float notches = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        input.Push({.type = InputEventType::Wheel, .wheel = notches});
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Keys without a mapping end here. Repeats from a held key are passed on with their flag
        // set, so the receiver can tell them from a first press.
        const Key key = KeyOf(event.key.keysym);
        if (key == Key::Unknown) return;
        input.Push({.type = event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp,
                    .key = key,
                    .repeat = event.key.repeat != 0});
        return;
    }
    // Typed text comes from this event and not from the keys above, because SDL has already
    // applied the keyboard layout and any input method to it.
    case SDL_TEXTINPUT:
        input.PushText(event.text.text);
        return;
    case SDL_WINDOWEVENT:
        // The finger-up events may not arrive once focus is gone, so fingers still down are
        // cancelled here.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.CancelAllFingers();
        return;
    default:
        return;
    }
}

// SDL returns 0 on success and -1 where relative mode is not supported.
bool CapturePointer(bool captured) {
    return SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) == 0;
}

} // namespace moorwake::engine
