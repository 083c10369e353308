// Keys and mouse as a player at a desktop expects them: WASD or arrows move (shift runs), the mouse looks
// while the right button is held (or always, with a captured pointer), a click or space attacks, E or Q uses
// the skill, 1 and 2 are the emotes and the wheel zooms.
//
// The movement keys act as a thumb on the move pad, so they reach the character the way touches do.
#pragma once

#include "engine/core/Math.h"

#include <functional>

namespace moorwake::engine {
class InputState;
}

namespace moorwake::game {

class DesktopControls {
  public:
    // Where the key thumb rests on the move pad: short of the run distance when walking, at the pad's
    // edge when running.
    static constexpr float WALK_PAD_DISTANCE = 25.0f;
    static constexpr float RUN_PAD_DISTANCE = 100.0f;
    // Pinch step of one wheel notch (a full pinch step is 4 to 5 notches).
    static constexpr float WHEEL_PINCH_STEP = 0.2f;

    struct Frame {
        bool moveHeld = false; // movement keys held: pad is the key thumb's offset
        engine::Vec2 pad{0.0f, 0.0f};
        bool moveReleased = false; // the last movement key came up: releasedPad was the last offset
        engine::Vec2 releasedPad{0.0f, 0.0f};
        engine::Vec2 lookMotion{0.0f, 0.0f}; // mouse motion to look with, canvas units
        float pinch = 0.0f;
        bool attack = false;
        bool skill = false;
        bool smile = false;
        bool dance = false;
    };

    // One frame's keys and mouse. A left click over an on-screen control belongs to that control, so it is
    // no attack; overControl tells (no control anywhere when empty).
    Frame Read(const engine::InputState& input, bool mouseLookAlways,
               const std::function<bool(engine::Vec2)>& overControl);

  private:
    bool moving = false;
    engine::Vec2 lastPad{0.0f, 0.0f};
};

} // namespace moorwake::game
