// Keyboard and mouse to pad offsets and button presses.
#include "game/ui/match/DesktopControls.h"

#include "engine/input/InputState.h"

#include <glm/geometric.hpp>

namespace moorwake::game {

using engine::Key;

namespace {
// Two keys of the same direction count once and opposite directions cancel: D with Right gives 1,
// D with A gives 0.
float Axis(const engine::InputState& input, Key plusA, Key plusB, Key minusA, Key minusB) {
    const bool plus = input.KeyHeld(plusA) || input.KeyHeld(plusB);
    const bool minus = input.KeyHeld(minusA) || input.KeyHeld(minusB);
    return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f);
}
} // namespace

DesktopControls::Frame DesktopControls::Read(const engine::InputState& input, bool mouseLookAlways,
                                             const std::function<bool(engine::Vec2)>& overControl) {
    Frame frame;
    const engine::Vec2 dir(Axis(input, Key::D, Key::Right, Key::A, Key::Left),
                           Axis(input, Key::W, Key::Up, Key::S, Key::Down));
    // The axes are exactly -1, 0 or 1, so the exact comparison works; it also keeps a zero vector
    // away from normalize, which would divide by zero.
    if (dir != engine::Vec2(0.0f, 0.0f)) {
        const bool run = input.KeyHeld(Key::LeftShift) || input.KeyHeld(Key::RightShift);
        frame.moveHeld = true;
        // Normalizing keeps diagonals no longer than straight moves: walking with W and D gives
        // about (17.7, 17.7), length 25.
        frame.pad = glm::normalize(dir) * (run ? RUN_PAD_DISTANCE : WALK_PAD_DISTANCE);
        lastPad = frame.pad;
        moving = true;
    } else if (moving) {
        // Reported for a single frame, since moving is cleared here; opposite keys that cancel
        // count as a release too.
        frame.moveReleased = true;
        frame.releasedPad = lastPad;
        moving = false;
    }

    if (mouseLookAlways || input.MouseHeld(engine::MouseButton::Right)) frame.lookMotion = input.MouseDelta();
    frame.pinch = input.Wheel() * WHEEL_PINCH_STEP;

    frame.attack = input.KeyPressed(Key::Space);
    for (const engine::InputEvent& e : input.FrameEvents()) {
        // An empty overControl short-circuits, so then a left click anywhere attacks.
        if (e.type == engine::InputEventType::MouseDown && e.button == engine::MouseButton::Left &&
            !(overControl && overControl(e.position))) {
            frame.attack = true;
        }
    }
    frame.skill = input.KeyPressed(Key::E) || input.KeyPressed(Key::Q);
    frame.smile = input.KeyPressed(Key::Num1);
    frame.dance = input.KeyPressed(Key::Num2);
    return frame;
}

} // namespace moorwake::game
