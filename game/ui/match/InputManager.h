// The match controls' hub: routes fingers to the move pad, the sight pad and the pinch area, turns keys and
// mouse into the same pad offsets and button presses, raises the controls' events for the local character,
// and gathers each frame's CharCommand.
//
// Work happens in the World's input phase, after the input sources hooked before it (the window, a
// scripted source), so the command of a frame is ready before any fixed step or update of that frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/character/CharCommand.h"
#include "game/ui/match/AttackButton.h"
#include "game/ui/match/DesktopControls.h"
#include "game/ui/match/Joystick.h"
#include "game/ui/match/SkillButton.h"
#include "game/ui/match/TouchUI.h"
#include "game/ui/match/WideTouchUI.h"

#include <array>
#include <cstdint>
#include <vector>

namespace moorwake::engine {
class InputState;
struct InputEvent;
class UiTree;
} // namespace moorwake::engine

namespace moorwake::game {

// Which part of the screen takes which thumb, in fractions of the canvas (0,0 bottom-left, 1,1 top-right).
// Controls drawn over these areas (buttons) take the fingers that land on them.
struct TouchLayout {
    engine::UiRect move{0.0f, 0.0f, 0.4f, 1.0f};
    engine::UiRect pinch{0.4f, 0.0f, 0.2f, 1.0f};
    engine::UiRect sight{0.6f, 0.0f, 0.4f, 1.0f};
};

class InputManager : public engine::Component {
  public:
    // Set in the scene, before the component wakes.
    engine::Ref<SkillButton> skillBtn;
    engine::Ref<AttackButton> attackBtn;
    engine::Ref<engine::Button> minimapBtn;
    engine::Ref<engine::Button> minimapCloseBtn;
    engine::Ref<engine::Button> emoji_smileBtn;
    engine::Ref<engine::Button> emoji_danceBtn;
    TouchLayout layout;
    // The on-screen controls: a finger or click that lands on one belongs to it, not to the areas.
    const engine::UiTree* controls = nullptr;
    // The mouse looks without a button held (the window has captured the pointer).
    bool mouseLookAlways = false;

    TouchUI moveTouch;
    TouchUI sightTouch;
    WideTouchUI wideTouch;
    Joystick joystick;
    Joystick sightJoystick;

    // The pinch area's own event: subscribing here subscribes there.
    engine::Event<float>& OnWide = wideTouch.OnWide;
    // Pad events carry the pad's Position as (x, y, 0) in canvas units.
    engine::Event<engine::Vec3> OnDragJoystick;
    engine::Event<engine::Vec3> OnDownJoystick;
    engine::Event<engine::Vec3> OnUpJoystick;
    engine::Event<engine::Vec3> OnDragSightJoystick;
    engine::Event<engine::Vec3> OnUpSightJoystick;
    engine::Event<> OnClickEmoji_SmileBtn;
    engine::Event<> OnClickEmoji_DanceBtn;

    // Degrees per second of a full sight pad push (the sight sensitivity option).
    float SightSensor() const { return sightSensor; }
    void SetSightSensor(float value) { sightSensor = value; }

    // This frame's command (empty before the first frame). While the controls are disabled it only asks
    // the character to stop.
    const CharCommand& Command() const { return command; }

    // One frame of input; called from the input phase.
    void Process();

    void Awake() override;
    // Fingers held on the pads are let go (their release events are raised), so nothing keeps moving.
    void OnDisable() override;
    void OnDestroy() override;

  private:
    static constexpr int64_t NO_FINGER = INT64_MIN;
    void SubscribeHub();
    void SubscribeCommand();
    void Route(const engine::InputEvent& event);
    void ApplyDesktop(const DesktopControls::Frame& frame);
    bool OverControl(engine::Vec2 canvasPoint) const;
    bool InArea(const engine::UiRect& fractions, engine::Vec2 canvasPoint) const;
    bool TakePinchFinger(int64_t finger);
    bool DropPinchFinger(int64_t finger);
    static void Press(CooltimeBtn* button);

    engine::InputState* input = nullptr;
    DesktopControls desktop;
    float sightSensor = 150.0f;
    int64_t moveFinger = NO_FINGER;
    int64_t sightFinger = NO_FINGER;
    std::array<int64_t, 10> pinchFingers{};
    size_t pinchFingerCount = 0;
    CharCommand next;
    CharCommand command;
    std::vector<engine::Subscription> subs;
    engine::Subscription inputHook;
};

} // namespace moorwake::game
