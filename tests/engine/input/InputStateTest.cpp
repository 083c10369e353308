// The World's input: held fingers and keys, the mouse as a finger, per-frame edges and the back key.
#include "engine/input/InputState.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

using namespace moorwake::engine;

namespace {
// Feeds scripted keys, wheel, mouse and touches to a World and reads back its InputState. Scripted
// events wait until Frame steps the World, whereas calls made on input itself, such as Push and
// CancelAllFingers, act at once. Held keys and fingers last until they are released, while
// presses, deltas, text and the event list are gone after one more Frame.
struct InputFixture : ::testing::Test {
    // Declared first because members are built in order, and both script and input are made from
    // this World.
    World world{WorldOptions{.name = "input", .clock = std::make_unique<ManualClock>()}};
    ScriptedInput script{world};
    InputState& input = InputState::Of(world);
    void Frame() { world.Step(1.0 / 60.0); }
};
} // namespace

TEST_F(InputFixture, ScriptedInputArrivesAtTheNextFrameAndPerFrameStateLastsOneFrame) {
    script.KeyDown(Key::W);
    script.Wheel(1.0f);
    script.Wheel(0.5f);
    script.MouseMove(Vec2(100, 100));
    script.MouseMove(Vec2(130, 90));
    script.Type("hé");
    EXPECT_FALSE(input.KeyHeld(Key::W)); // nothing before the frame
    Frame();
    EXPECT_TRUE(input.KeyHeld(Key::W));
    EXPECT_TRUE(input.KeyPressed(Key::W));
    EXPECT_FLOAT_EQ(input.Wheel(), 1.5f);
    EXPECT_EQ(input.MouseDelta(), Vec2(130, 90)); // from the origin, then on
    EXPECT_EQ(input.Text(), "hé");
    // One key, two wheel, two move and one text event: the sums above do not merge the events
    // behind them.
    EXPECT_EQ(input.FrameEvents().size(), 6u);
    Frame();
    EXPECT_TRUE(input.KeyHeld(Key::W));
    EXPECT_FALSE(input.KeyPressed(Key::W));
    EXPECT_EQ(input.Wheel(), 0.0f);
    EXPECT_EQ(input.MouseDelta(), Vec2(0, 0));
    EXPECT_TRUE(input.Text().empty());
    EXPECT_TRUE(input.FrameEvents().empty());
    script.KeyUp(Key::W);
    Frame();
    EXPECT_FALSE(input.KeyHeld(Key::W));
}

TEST_F(InputFixture, TheMouseIsOneFingerButNotATouch) {
    script.Down(7, Vec2(10, 10));
    script.MouseDown(MouseButton::Left, Vec2(500, 400));
    script.MouseDown(MouseButton::Right, Vec2(500, 400)); // only the left button is a finger
    Frame();
    // Finger 7 and the left button. Fingers counts both, but TouchCount leaves the mouse out.
    ASSERT_EQ(input.Fingers().size(), 2u);
    EXPECT_EQ(input.FindFinger(InputState::MOUSE_FINGER)->position, Vec2(500, 400));
    EXPECT_EQ(input.TouchCount(), 1u);
    EXPECT_EQ(input.Touch(0)->id, 7);
    script.MouseMove(Vec2(520, 380));
    Frame();
    EXPECT_EQ(input.FindFinger(InputState::MOUSE_FINGER)->position, Vec2(520, 380));
    script.MouseUp(MouseButton::Left, Vec2(520, 380));
    Frame();
    EXPECT_EQ(input.FindFinger(InputState::MOUSE_FINGER), nullptr);
    // Releasing the left button ends the mouse's finger without touching the right button's state.
    EXPECT_TRUE(input.MouseHeld(MouseButton::Right));
}

TEST_F(InputFixture, TouchesKeepTheOrderTheyWentDownInAndFocusLossReleasesThemAll) {
    script.Down(1, Vec2(1, 1));
    script.Down(2, Vec2(2, 2));
    script.Down(3, Vec2(3, 3));
    script.Up(1, Vec2(1, 1));
    Frame();
    ASSERT_EQ(input.TouchCount(), 2u);
    // Indices close up when a finger lifts: with 1 gone, finger 2 moves to index 0 and 3 to index
    // 1.
    EXPECT_EQ(input.Touch(0)->id, 2);
    EXPECT_EQ(input.Touch(1)->id, 3);
    EXPECT_EQ(input.Touch(2), nullptr);
    input.CancelAllFingers();
    EXPECT_EQ(input.TouchCount(), 0u);
    // No Frame has run since the cancel, so its events have joined the list of the current frame.
    const auto events = input.FrameEvents();
    EXPECT_EQ(events.back().type, InputEventType::FingerCancel);
}

TEST_F(InputFixture, EscapeAndTheSystemBackButtonAreTheBackKeyOncePerPress) {
    int backs = 0;
    auto sub = input.backPressed.Subscribe([&] { ++backs; });
    script.KeyDown(Key::Escape);
    Frame();
    EXPECT_TRUE(input.BackPressed());
    EXPECT_EQ(backs, 1);
    input.Push(InputEvent{.type = InputEventType::KeyDown, .key = Key::Escape, .repeat = true}); // held down
    // A repeat from a held key is not a new press, so the count stays at 1.
    EXPECT_EQ(backs, 1);
    Frame();
    EXPECT_FALSE(input.BackPressed());
    script.KeyUp(Key::Escape);
    // Escape's release and the system button arrive in the same frame, and only the button adds to
    // the count.
    script.Back();
    Frame();
    EXPECT_TRUE(input.BackPressed());
    EXPECT_EQ(backs, 2);
}
