// Move pad, sight pad and pinch under scripted fingers: offsets, events, turns and several fingers at once.
#include "ControlsFixture.h"

#include <glm/geometric.hpp>

using namespace moorwake;
using namespace moorwake::game;
using namespace moorwake::game::testing;
using engine::Vec2;
using engine::Vec3;

// Each case is one whole touch: press, drag by the offset, read the command, lift. The direction
// is the offset divided by its length, so {60, 80} with length 100 gives {0.6, 0.8}, and the same
// length decides run. The offset {6, 5}, about 7.8 units long, gives no direction, yet the drawn
// stick still follows it.
TEST_F(ControlsFixture, MovePadDragsBecomeDirectionsWithRunFromFiftyUnitsAndOnlyTheStickHeldToTheRadius) {
    struct Case {
        const char* name;
        Vec2 offset;
        Vec2 move;
        bool run;
        float stick;
    };
    const Case cases[] = {
        {"a thumb resting where it landed asks nothing", {6, 5}, {0, 0}, false, glm::length(Vec2(6, 5))},
        {"a short push walks", {0, 30}, {0, 1}, false, 30},
        {"49 units still walk", {-49, 0}, {-1, 0}, false, 49},
        {"50 units run", {0, -50}, {0, -1}, true, 50},
        {"a diagonal keeps its direction", {60, 80}, {0.6f, 0.8f}, true, 100},
        {"300 units: the offset is not limited, the stick is", {300, 0}, {1, 0}, true, 100},
    };
    int64_t finger = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hands.Down(finger, MOVE_AREA);
        Frame();
        hands.Move(finger, MOVE_AREA + c.offset);
        Frame(2); // the pad measures the thumb, then the hub reports that offset
        EXPECT_NEAR(Command().move.x, c.move.x, 1e-5f);
        EXPECT_NEAR(Command().move.y, c.move.y, 1e-5f);
        EXPECT_EQ(Command().run, c.run);
        EXPECT_EQ(controls.joystick.Position(), c.offset);
        EXPECT_NEAR(glm::length(controls.joystick.StickPosition()), c.stick, 1e-3f);
        hands.Up(finger, MOVE_AREA + c.offset);
        Frame();
        // A lifted thumb must ask for a stop, not merely leave the direction at zero.
        EXPECT_TRUE(Command().stop);
        ++finger;
    }
}

TEST_F(ControlsFixture, MovePadReportsZeroOnPressThenTheFrameBeforesOffsetAndTheLastOffsetOnRelease) {
    controls.joystick.firstPos = Vec2(-600, -250);
    std::vector<Vec3> drags;
    std::vector<Vec3> ups;
    auto a = controls.OnDragJoystick.Subscribe([&](Vec3 v) { drags.push_back(v); });
    auto b = controls.OnUpJoystick.Subscribe([&](Vec3 v) { ups.push_back(v); });
    hands.Down(1, MOVE_AREA);
    Frame();
    EXPECT_EQ(drags, (std::vector<Vec3>{{0, 0, 0}, {0, 0, 0}}));
    // Touch positions count from a corner of the 1920x1080 canvas and pad positions from its
    // centre, hence the half size taken off.
    EXPECT_EQ(controls.joystick.PadPosition(), MOVE_AREA - Vec2(960, 540)); // jumped under the thumb
    EXPECT_TRUE(controls.joystick.ImagesShown());
    hands.Move(1, MOVE_AREA + Vec2(0, 80));
    Frame();
    EXPECT_EQ(drags.back(), Vec3(0, 0, 0));
    Frame();
    EXPECT_EQ(drags.back(), Vec3(0, 80, 0));
    hands.Up(1, MOVE_AREA + Vec2(0, 80));
    Frame();
    // The up event must carry the last offset although Position is already back at zero after the
    // same frame, so a listener has to use the event's value.
    EXPECT_EQ(ups, (std::vector<Vec3>{{0, 80, 0}}));
    EXPECT_EQ(controls.joystick.Position(), Vec2(0, 0));
    EXPECT_EQ(controls.joystick.PadPosition(), Vec2(-600, -250));
    // Two reports in the press frame, then one in each of the two frames after the move.
    EXPECT_EQ(drags.size(), 4u); // nothing after the release
}

// The press is announced through OnDownJoystick, while drags and the release have events of the
// sight pad's own. The move pad's drag event is recorded in the same list, so a sight touch that
// leaked into it would break the expected order.
TEST_F(ControlsFixture, SightPadPressRaisesTheDownEventThenDragsThenUp) {
    std::vector<std::string> seen;
    auto a = controls.OnDownJoystick.Subscribe([&](Vec3) { seen.push_back("down"); });
    auto b = controls.OnDragSightJoystick.Subscribe([&](Vec3) { seen.push_back("drag"); });
    auto c = controls.OnUpSightJoystick.Subscribe([&](Vec3 v) { seen.push_back(v.x == 40 ? "up40" : "up"); });
    auto d = controls.OnDragJoystick.Subscribe([&](Vec3) { seen.push_back("move pad"); });
    hands.Down(1, SIGHT_AREA);
    Frame();
    hands.Move(1, SIGHT_AREA + Vec2(40, 0));
    Frame();
    hands.Up(1, SIGHT_AREA + Vec2(40, 0));
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "drag", "drag", "up40"}));
}

// The expected turn is the push as a fraction of 150 units, at most 1, times the sensitivity,
// times FRAME. Pushing up 75 units at 300 gives 0.5 * 300 = 150, and looking up is negative pitch.
// A 5-unit push at 150 would come to 5 by that rule, but 10 is expected, which shows the lower
// limit.
TEST_F(ControlsFixture, SightPadTurnsInProportionToThePushAtTheSensitivity) {
    struct Case {
        const char* name;
        Vec2 offset;
        float sensor;
        float yaw;
        float pitch;
    };
    const Case cases[] = {
        {"full push right", {150, 0}, 150, 150 * FRAME, 0},
        {"half push up at double sensitivity looks up", {0, 75}, 300, 0, -150 * FRAME},
        {"far past the full push turns no faster", {0, -600}, 150, 0, 150 * FRAME},
        {"a tiny push turns at the slowest rate", {5, 0}, 150, 10 * FRAME, 0},
    };
    int64_t finger = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controls.SetSightSensor(c.sensor);
        hands.Down(finger, SIGHT_AREA);
        Frame();
        hands.Move(finger, SIGHT_AREA + c.offset);
        Frame(2);
        EXPECT_NEAR(Command().sightYaw, c.yaw, 1e-4f);
        EXPECT_NEAR(Command().sightPitch, c.pitch, 1e-4f);
        hands.Up(finger++, SIGHT_AREA + c.offset);
        Frame();
    }
}

// BasePos is measured from the centre of the canvas. At 2400 pixels wide, 2000 - 1200 = 800 units.
// At 1440 wide the canvas is 1920 units across, so the right edge is (1440 - 720) * 1920 / 1440 =
// 960.
TEST_F(ControlsFixture, PadsMeasureOnTheCanvasOfAnyScreenShape) {
    // 2400x1080: one pixel is one canvas unit; 1440x1080: 1.3333 units, the touch on the right edge.
    hands.SetScreen(2400, 1080);
    hands.DownAtPixel(1, Vec2(2000, 540));
    Frame();
    EXPECT_EQ(controls.sightJoystick.BasePos(), Vec2(800, 0));
    hands.Up(1, Vec2(2000, 540));
    hands.SetScreen(1440, 1080);
    hands.DownAtPixel(2, Vec2(1440, 540));
    Frame();
    EXPECT_NEAR(controls.sightJoystick.BasePos().x, 960.0f, 1e-3f);
    EXPECT_NEAR(controls.sightJoystick.BasePos().y, 0.0f, 1e-3f);
}

TEST_F(ControlsFixture, PinchReportsZeroFirstThenTheDistanceChangeOnlyWithExactlyTwoFingersOnIt) {
    std::vector<float> wides;
    auto s = controls.OnWide.Subscribe([&](float v) { wides.push_back(v); });
    hands.Down(1, PINCH_AREA - Vec2(50, 0));
    hands.Down(2, PINCH_AREA + Vec2(50, 0));
    Frame();
    EXPECT_EQ(wides, (std::vector<float>{0.0f}));
    hands.Move(1, PINCH_AREA - Vec2(300, 0)); // 500 pixels farther apart in one frame: the top of the range
    hands.Move(2, PINCH_AREA + Vec2(300, 0));
    Frame();
    EXPECT_FLOAT_EQ(wides.back(), 1.0f);
    EXPECT_FLOAT_EQ(Command().pinch, 1.0f);
    hands.Move(2, PINCH_AREA + Vec2(250, 0)); // 50 pixels nearer
    Frame();
    // The distance went from 600 to 550. A change of 50 giving 0.2 means 250 pixels per 1.0, so
    // the 500-pixel step above would be 2 and is held to 1.
    EXPECT_FLOAT_EQ(Command().pinch, -0.2f);

    hands.Down(3, SIGHT_AREA); // a third finger anywhere stops the pinch
    hands.Move(2, PINCH_AREA + Vec2(400, 0));
    Frame();
    EXPECT_EQ(wides.size(), 3u);
    // The value returns to zero instead of keeping -0.2, or the last pinch would be repeated every
    // frame.
    EXPECT_EQ(Command().pinch, 0.0f);
    hands.Up(3, SIGHT_AREA);
    hands.Up(2, PINCH_AREA);
    hands.Down(4, MOVE_AREA); // one finger on the pinch area, one elsewhere
    // Two fingers are down in all, but only finger 1 is on the pinch area; several frames give a
    // late event time to show.
    Frame(3);
    EXPECT_EQ(wides.size(), 3u);
}

TEST_F(ControlsFixture, MoveAndLookWithTwoThumbsWhileAThirdFingerOnAHeldPadIsIgnored) {
    hands.Down(1, MOVE_AREA);
    hands.Down(2, SIGHT_AREA);
    Frame();
    hands.Move(1, MOVE_AREA + Vec2(0, 100));
    hands.Move(2, SIGHT_AREA + Vec2(150, 0));
    Frame(2);
    EXPECT_EQ(Command().move, Vec2(0, 1));
    EXPECT_TRUE(Command().run);
    EXPECT_NEAR(Command().sightYaw, 150 * FRAME, 1e-4f);

    // Finger 1 holds the move pad, so neither the press, the drag nor the release of finger 3 may
    // change the command.
    hands.Down(3, MOVE_AREA + Vec2(-100, 0));
    Frame();
    hands.Move(3, MOVE_AREA + Vec2(-300, 0));
    hands.Up(3, MOVE_AREA + Vec2(-300, 0));
    Frame(2);
    EXPECT_EQ(Command().move, Vec2(0, 1));
    EXPECT_FALSE(Command().stop);
    hands.Up(1, MOVE_AREA + Vec2(0, 100));
    Frame();
    EXPECT_TRUE(Command().stop);
    EXPECT_EQ(Command().move, Vec2(0, 0));
    EXPECT_NEAR(Command().sightYaw, 150 * FRAME, 1e-4f); // the other thumb still looks
}

TEST_F(ControlsFixture, DisabledControlsLetGoOfTheirFingersAndOnlyAskToStop) {
    std::vector<Vec3> ups;
    auto s = controls.OnUpJoystick.Subscribe([&](Vec3 v) { ups.push_back(v); });
    hands.Down(1, MOVE_AREA);
    Frame();
    hands.Move(1, MOVE_AREA + Vec2(0, 100));
    Frame(2);
    controls.SetEnabled(false);
    // Checked before any further Frame: disabling has to send the up event at once, with the last
    // offset.
    EXPECT_EQ(ups, (std::vector<Vec3>{{0, 100, 0}}));
    Frame(3);
    EXPECT_EQ(Command().move, Vec2(0, 0));
    EXPECT_TRUE(Command().stop);
    // Finger 1 was never lifted, so enabling again must not resume its old touch.
    controls.SetEnabled(true);
    hands.Move(1, MOVE_AREA + Vec2(0, 200)); // the old finger no longer drives the pad
    Frame(2);
    EXPECT_EQ(Command().move, Vec2(0, 0));
    EXPECT_FALSE(controls.moveTouch.isTouch);
}
