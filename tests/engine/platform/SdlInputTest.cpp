// SDL's input events as the World's input: coordinates, the back key, and events made up from other devices.
#include "engine/platform/SdlInput.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace moorwake::engine;

// Hand-made SDL events are passed to ForwardSdlInput, and the World's InputState is read back to
// see what arrived. The first two tests need no window, only a CanvasSpace that maps window points
// to the canvas. The last one queues an event with SDL and lets World::Step collect it through a
// real Window.
TEST(SdlInput, PointersLandOnTheCanvasWithYUpAndMadeUpDuplicatesAreDropped) {
    World world;
    InputState& input = InputState::Of(world);
    const CanvasSpace window = CanvasSpace::ForScreen(1280, 720); // 1.5 canvas units per window point
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f; // a quarter down from the top
    ForwardSdlInput(e, input, window);
    ASSERT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.Touch(0)->id, 42);
    // Finger positions are fractions of the window: 0.25 × 1920 = 480 across, and (1 - 0.25) ×
    // 1080 = 810 up, as the canvas counts from the bottom.
    EXPECT_FLOAT_EQ(input.Touch(0)->position.x, 480.0f);
    EXPECT_FLOAT_EQ(input.Touch(0)->position.y, 810.0f);

    // SDL_Event is a union, so it is cleared before each new kind of event; otherwise bytes of the
    // last one would show up in the new fields.
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 640;
    e.motion.y = 0;
    e.motion.xrel = 10;
    e.motion.yrel = -20; // moved up the screen
    ForwardSdlInput(e, input, window);
    EXPECT_EQ(input.MousePosition(), Vec2(960, 1080));
    // Movement is scaled by 1.5 as well, and its sign flips with the y axis: -20 becomes 30.
    EXPECT_EQ(input.MouseDelta(), Vec2(15, 30));

    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID; // the mouse SDL makes from the finger above
    e.button.button = SDL_BUTTON_LEFT;
    ForwardSdlInput(e, input, window);
    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = SDL_MOUSE_TOUCHID; // a finger made from the mouse
    ForwardSdlInput(e, input, window);
    // Still the one real finger: neither the mouse made from it nor the finger made from a mouse
    // was added.
    EXPECT_EQ(input.Fingers().size(), 1u);
}

TEST(SdlInput, KeysWheelTextAndFocusLoss) {
    World world;
    InputState& input = InputState::Of(world);
    const CanvasSpace window = CanvasSpace::ForScreen(1920, 1080);
    int backs = 0;
    auto sub = input.backPressed.Subscribe([&] { ++backs; });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    e.key.keysym.sym = SDLK_ESCAPE;
    ForwardSdlInput(e, input, window);
    e.key.keysym.scancode = SDL_SCANCODE_W;
    e.key.keysym.sym = SDLK_z; // a layout that puts another letter there: the place counts
    ForwardSdlInput(e, input, window);
    // W is a key press too, but only Escape counts as back.
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(input.KeyHeld(Key::W));

    e = SDL_Event{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 1.0f;
    // With a flipped wheel SDL reports the opposite sign, so 1 has to arrive as -1.
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ForwardSdlInput(e, input, window);
    EXPECT_FLOAT_EQ(input.Wheel(), -1.0f);

    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "ok", sizeof(e.text.text));
    ForwardSdlInput(e, input, window);
    EXPECT_EQ(input.Text(), "ok");

    // Pushed straight into the input so that losing focus has a held finger to let go.
    input.Push(InputEvent{.type = InputEventType::FingerDown, .finger = 3});
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ForwardSdlInput(e, input, window);
    EXPECT_EQ(input.TouchCount(), 0u);
}

TEST(SdlInput, TheWindowsEventPumpFeedsTheWorldsInput) {
    // The final 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    World world(WorldOptions{.name = "sdl-input", .clock = std::make_unique<ManualClock>()});
    std::unique_ptr<Window> window;
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    // Creating a window throws where there is no video, and the test is then skipped rather than
    // failed.
    try {
        window = std::make_unique<Window>(world, options);
    } catch (const std::exception& ex) {
        GTEST_SKIP() << "no video here: " << ex.what();
    }
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 9;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    SDL_PushEvent(&e);
    world.Step(1.0 / 60.0);
    const InputState& input = InputState::Of(world);
    ASSERT_EQ(input.TouchCount(), 1u);
    // The middle of the window is the middle of the canvas, although the window is only 640 by
    // 360.
    EXPECT_EQ(input.Touch(0)->position, Vec2(960, 540));
    EXPECT_EQ(input.FrameEvents().size(), 1u);
}
