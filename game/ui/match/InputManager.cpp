// Finger routing, the hub's events, and the frame's command.
#include "game/ui/match/InputManager.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/UiTree.h"
#include "game/ui/match/PadCommand.h"

#include <algorithm>
#include <glm/common.hpp>

namespace moorwake::game {

namespace {
engine::Vec3 Flat(engine::Vec2 v) {
    return engine::Vec3(v.x, v.y, 0.0f);
}
} // namespace

void InputManager::Awake() {
    input = &engine::InputState::Of(world());
    // The hub reads a pad's Position before the pad updates it on the same notification, so it attaches
    // first: a press reports zero, each frame the offset of the frame before, a release the last offset.
    SubscribeHub();
    joystick.Start(moveTouch, *input);
    sightJoystick.Start(sightTouch, *input);
    SubscribeCommand();
    inputHook = world().inputPhase.Subscribe([this] {
        if (IsActiveAndEnabled()) Process();
    });
}

void InputManager::SubscribeHub() {
    auto move = [this](const PointerData&) { OnDragJoystick.Invoke(Flat(joystick.Position())); };
    subs.push_back(moveTouch.OnTouch.Subscribe(move));
    subs.push_back(moveTouch.OnTouchDown.Subscribe(move));
    subs.push_back(moveTouch.OnTouchUp.Subscribe(
        [this](const PointerData&) { OnUpJoystick.Invoke(Flat(joystick.Position())); }));
    subs.push_back(sightTouch.OnTouch.Subscribe(
        [this](const PointerData&) { OnDragSightJoystick.Invoke(Flat(sightJoystick.Position())); }));
    subs.push_back(sightTouch.OnTouchDown.Subscribe(
        [this](const PointerData&) { OnDownJoystick.Invoke(Flat(sightJoystick.Position())); }));
    subs.push_back(sightTouch.OnTouchUp.Subscribe(
        [this](const PointerData&) { OnUpSightJoystick.Invoke(Flat(sightJoystick.Position())); }));
    if (engine::Button* b = emoji_smileBtn.Get())
        subs.push_back(b->onClick.Subscribe([this] { OnClickEmoji_SmileBtn.Invoke(); }));
    if (engine::Button* b = emoji_danceBtn.Get())
        subs.push_back(b->onClick.Subscribe([this] { OnClickEmoji_DanceBtn.Invoke(); }));
}

// The command hears the same events the character does, so touches, keys and scripts agree by construction.
void InputManager::SubscribeCommand() {
    subs.push_back(OnDragJoystick.Subscribe([this](engine::Vec3 v) { AddMovePad(next, engine::Vec2(v)); }));
    subs.push_back(OnUpJoystick.Subscribe([this](engine::Vec3) { next.stop = true; }));
    subs.push_back(OnDragSightJoystick.Subscribe([this](engine::Vec3 v) {
        AddSightPad(next, engine::Vec2(v), world().GetTime().deltaTime, sightSensor);
    }));
    subs.push_back(OnWide.Subscribe([this](float step) { AddPinch(next, step); }));
    if (AttackButton* b = attackBtn.Get())
        subs.push_back(b->OnClick.Subscribe([this](bool) { next.attack = true; }));
    if (SkillButton* b = skillBtn.Get())
        subs.push_back(b->OnClick.Subscribe([this](bool) { next.skill = true; }));
    subs.push_back(OnClickEmoji_SmileBtn.Subscribe([this] { next.emote = EmoteType::Smile; }));
    subs.push_back(OnClickEmoji_DanceBtn.Subscribe([this] { next.emote = EmoteType::Dance; }));
}

void InputManager::Process() {
    for (const engine::InputEvent& event : input->FrameEvents())
        Route(event);
    ApplyDesktop(desktop.Read(*input, mouseLookAlways, [this](engine::Vec2 p) { return OverControl(p); }));
    moveTouch.Tick();
    sightTouch.Tick();
    wideTouch.Tick(*input);
    // Presses that arrived since the last frame (the window's pointers press buttons before this runs)
    // belong to this frame's command.
    command = next;
    next = CharCommand{};
}

bool InputManager::OverControl(engine::Vec2 canvasPoint) const {
    return controls != nullptr && !controls->HitTest(canvasPoint).Empty();
}

bool InputManager::InArea(const engine::UiRect& fractions, engine::Vec2 canvasPoint) const {
    // A touch on the screen's last pixel row or column still belongs to the area along that edge.
    const engine::Vec2 f = glm::clamp(canvasPoint / input->Canvas().canvasSize, 0.0f, 0.99999f);
    return fractions.Contains(f);
}

bool InputManager::TakePinchFinger(int64_t finger) {
    if (pinchFingerCount == pinchFingers.size()) return false;
    pinchFingers[pinchFingerCount++] = finger;
    return true;
}

bool InputManager::DropPinchFinger(int64_t finger) {
    for (size_t i = 0; i < pinchFingerCount; ++i) {
        if (pinchFingers[i] != finger) continue;
        pinchFingers[i] = pinchFingers[--pinchFingerCount];
        return true;
    }
    return false;
}

// A finger belongs to the area it went down on until it comes up, wherever it moves. A pad follows only the
// finger that pressed it; other fingers landing on a held pad are ignored.
void InputManager::Route(const engine::InputEvent& event) {
    using engine::InputEventType;
    const bool finger = event.type == InputEventType::FingerDown ||
                        event.type == InputEventType::FingerMove || event.type == InputEventType::FingerUp ||
                        event.type == InputEventType::FingerCancel;
    // The mouse plays the desktop way (DesktopControls); its finger only presses on-screen controls.
    if (!finger || event.finger == engine::InputState::MOUSE_FINGER) return;
    const PointerData pointer{event.finger, event.position};
    switch (event.type) {
    case InputEventType::FingerDown:
        if (OverControl(event.position)) return;
        if (InArea(layout.move, event.position)) {
            if (moveFinger != NO_FINGER) return;
            moveFinger = event.finger;
            moveTouch.Down(pointer);
        } else if (InArea(layout.sight, event.position)) {
            if (sightFinger != NO_FINGER) return;
            sightFinger = event.finger;
            sightTouch.Down(pointer);
        } else if (InArea(layout.pinch, event.position) && TakePinchFinger(event.finger)) {
            wideTouch.Down();
        }
        return;
    case InputEventType::FingerMove:
        if (event.finger == moveFinger) moveTouch.Drag(pointer);
        if (event.finger == sightFinger) sightTouch.Drag(pointer);
        return;
    default: // up or cancelled
        if (event.finger == moveFinger) {
            moveFinger = NO_FINGER;
            moveTouch.Up(pointer);
        } else if (event.finger == sightFinger) {
            sightFinger = NO_FINGER;
            sightTouch.Up(pointer);
        } else if (DropPinchFinger(event.finger)) {
            wideTouch.Up();
        }
        return;
    }
}

// Keys stand in for a thumb only while no real thumb holds the move pad.
void InputManager::ApplyDesktop(const DesktopControls::Frame& frame) {
    if (!moveTouch.isTouch) {
        if (frame.moveHeld) OnDragJoystick.Invoke(Flat(frame.pad));
        if (frame.moveReleased) OnUpJoystick.Invoke(Flat(frame.releasedPad));
    }
    if (frame.lookMotion != engine::Vec2(0.0f, 0.0f)) AddMouseLook(next, frame.lookMotion, sightSensor);
    if (frame.pinch != 0.0f) OnWide.Invoke(std::clamp(frame.pinch, -1.0f, 1.0f));
    if (frame.attack) Press(attackBtn.Get());
    if (frame.skill) Press(skillBtn.Get());
    if (frame.smile && emoji_smileBtn) emoji_smileBtn->Press();
    if (frame.dance && emoji_danceBtn) emoji_danceBtn->Press();
}

// A key press goes through the on-screen button when there is one, so it obeys the same interactable flag.
void InputManager::Press(CooltimeBtn* button) {
    if (button == nullptr) return;
    if (engine::Button* onScreen = button->button.Get()) {
        onScreen->Press();
    } else {
        button->OnButtonClick();
    }
}

void InputManager::OnDisable() {
    if (moveFinger != NO_FINGER) {
        moveFinger = NO_FINGER;
        moveTouch.Up(moveTouch.eventData);
    }
    if (sightFinger != NO_FINGER) {
        sightFinger = NO_FINGER;
        sightTouch.Up(sightTouch.eventData);
    }
    pinchFingerCount = 0;
    wideTouch.pointerCnt = 0;
    next = CharCommand{};
    command = CharCommand{};
    command.stop = true;
}

void InputManager::OnDestroy() {
    inputHook.Reset();
    subs.clear();
    OnWide.Clear();
    OnDragJoystick.Clear();
    OnDownJoystick.Clear();
    OnUpJoystick.Clear();
    OnDragSightJoystick.Clear();
    OnUpSightJoystick.Clear();
    for (engine::Button* b : {minimapBtn.Get(), minimapCloseBtn.Get(), emoji_smileBtn.Get()}) {
        if (b != nullptr) b->onClick.Clear();
    }
}

} // namespace moorwake::game
