// Keys and mouse against touches: the same command for the same intent, mouse look, clicks on controls.
#include "ControlsFixture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

#include <functional>

using namespace moorwake;
using namespace moorwake::game;
using namespace moorwake::game::testing;
using engine::Key;
using engine::Vec2;

namespace {
using Act = std::function<void(ControlsRig&)>;

void HoldKeys(ControlsRig& rig, std::initializer_list<Key> keys) {
    for (Key k : keys)
        rig.hands.KeyDown(k);
    rig.Frame(3);
}

void HoldMovePad(ControlsRig& rig, Vec2 offset) {
    rig.hands.Down(1, MOVE_AREA);
    rig.Frame();
    rig.hands.Move(1, MOVE_AREA + offset);
    rig.Frame(2);
}

void PressAndStep(ControlsRig& rig, Key key) {
    rig.hands.KeyDown(key);
    rig.Frame();
}

void TapAndStep(ControlsRig& rig, engine::Button& button) {
    button.Press(); // what the window's pointer does for a finger on the button
    rig.Frame();
}
} // namespace

TEST(DesktopControls, KeysGiveTheCommandOfTheEquivalentTouches) {
    struct Case {
        const char* name;
        Act keys;
        Act touches;
    };
    const Case cases[] = {
        {"walk forward", [](ControlsRig& r) { HoldKeys(r, {Key::W}); },
         [](ControlsRig& r) {
             HoldMovePad(r, {0, 25});
         }},
        {"run back-left with the arrows",
         [](ControlsRig& r) {
             HoldKeys(r, {Key::Down, Key::Left, Key::LeftShift});
         },
         [](ControlsRig& r) {
             HoldMovePad(r, {-90, -90});
         }},
        {"let go",
         [](ControlsRig& r) {
             HoldKeys(r, {Key::D});
             r.hands.KeyUp(Key::D);
             r.Frame();
         },
         [](ControlsRig& r) {
             HoldMovePad(r, {40, 0});
             r.hands.Up(1, MOVE_AREA + Vec2(40, 0));
             r.Frame();
         }},
        {"attack", [](ControlsRig& r) { PressAndStep(r, Key::Space); },
         [](ControlsRig& r) { TapAndStep(r, r.attackOnScreen); }},
        {"skill with Q", [](ControlsRig& r) { PressAndStep(r, Key::Q); },
         [](ControlsRig& r) { TapAndStep(r, r.skillOnScreen); }},
        {"smile", [](ControlsRig& r) { PressAndStep(r, Key::Num1); },
         [](ControlsRig& r) { TapAndStep(r, r.smile); }},
        {"dance", [](ControlsRig& r) { PressAndStep(r, Key::Num2); },
         [](ControlsRig& r) { TapAndStep(r, r.dance); }},
        {"zoom in by a notch",
         [](ControlsRig& r) {
             r.hands.Wheel(1.0f);
             r.Frame();
         },
         [](ControlsRig& r) {
             r.hands.Down(1, PINCH_AREA - Vec2(50, 0));
             r.hands.Down(2, PINCH_AREA + Vec2(50, 0));
             r.Frame();
             r.hands.Move(2, PINCH_AREA + Vec2(100, 0)); // 50 pixels apart: a fifth of a full step
             r.Frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsRig byKeys;
        ControlsRig byTouch;
        for (ControlsRig* rig : {&byKeys, &byTouch}) {
            rig->attack.SetActiveButton();
            rig->skill.SetActiveButton();
        }
        c.keys(byKeys);
        c.touches(byTouch);
        EXPECT_NE(byKeys.Command(), CharCommand{}); // the case does something
        ExpectSameCommand(byKeys.Command(), byTouch.Command());
    }
}

TEST_F(ControlsFixture, MouseLooksWhileTheRightButtonIsHeldTurningLikeTheSightPad) {
    hands.MouseMove(Vec2(800, 500));
    hands.MouseMove(Vec2(816, 500));
    Frame();
    EXPECT_EQ(Command().sightYaw, 0.0f); // no button: the pointer just moves
    hands.MouseDown(engine::MouseButton::Right, Vec2(816, 500));
    hands.MouseMove(Vec2(832, 516)); // right and up: turn right and look up, as a push of the sight pad
    Frame();
    EXPECT_NEAR(Command().sightYaw, 3.0f, 1e-4f); // 16 units of a 1920-unit full circle
    EXPECT_NEAR(Command().sightPitch, -3.0f, 1e-4f);
    controls.SetSightSensor(300.0f);
    hands.MouseMove(Vec2(848, 516));
    Frame();
    EXPECT_NEAR(Command().sightYaw, 6.0f, 1e-4f);
    hands.MouseUp(engine::MouseButton::Right, Vec2(848, 516));
    controls.mouseLookAlways = true; // a captured pointer
    hands.MouseMotion(Vec2(-16, 0));
    Frame();
    EXPECT_NEAR(Command().sightYaw, -6.0f, 1e-4f);
}

TEST_F(ControlsFixture, ClicksAndFingersOnAnOnScreenControlBelongToIt) {
    auto& rect = attackOnScreen.gameObject().AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = Vec2(0.9f, 0.2f); // over the sight area
    rect.sizeDelta = Vec2(200, 200);
    engine::UiTree tree;
    tree.Rebuild(world, Vec2(1920, 1080));
    controls.controls = &tree;
    attack.SetActiveButton();
    const Vec2 onButton(1728, 216);

    hands.MouseDown(engine::MouseButton::Left, onButton);
    hands.MouseUp(engine::MouseButton::Left, onButton);
    hands.Down(5, onButton);
    Frame();
    EXPECT_FALSE(Command().attack); // the button's own press is the window's to deliver
    EXPECT_FALSE(controls.sightTouch.isTouch);

    hands.MouseDown(engine::MouseButton::Left, SIGHT_AREA); // a click on the world attacks
    Frame();
    EXPECT_TRUE(Command().attack);
    EXPECT_FALSE(controls.sightTouch.isTouch); // and the mouse never grabs a pad
}
