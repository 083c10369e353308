// Queues scripted input and hands it to the World's input at the start of the next frame.
#include "engine/input/ScriptedInput.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"

namespace moorwake::engine {

// Collects scripted actions in a queue and replays them into the World's InputState when the input
// phase fires. The public methods only add to `pending`; Deliver then applies the entries in order
// and empties the queue. Screen changes and typed text share that queue, so they keep their place
// among the events. The hook captures this object's address, so the object must stay where it is
// while subscribed.
ScriptedInput::ScriptedInput(World& world) : world(world), input(InputState::Of(world)) {
    inputHook = world.inputPhase.Subscribe([this] { Deliver(); });
}

void ScriptedInput::Deliver() {
    for (const Pending& p : pending) {
        // An entry is one of three kinds, and `event` counts only when neither flag is set.
        if (p.setsScreen) {
            input.SetCanvas(p.screen);
        } else if (p.isText) {
            input.PushText(p.text);
        } else {
            input.Push(p.event);
        }
    }
    pending.clear();
}

void ScriptedInput::Queue(const InputEvent& event) {
    pending.push_back(Pending{.event = event});
}

void ScriptedInput::SetScreen(int widthPixels, int heightPixels) {
    // The local copy changes at once and the World's canvas only on delivery. Pixel calls made
    // after this convert with the new size, matching the canvas in force when their events arrive.
    screen = CanvasSpace::ForScreen(widthPixels, heightPixels);
    pending.push_back(Pending{.setsScreen = true, .screen = screen});
}

void ScriptedInput::Down(int64_t finger, Vec2 canvasPoint) {
    Queue({.type = InputEventType::FingerDown, .finger = finger, .position = canvasPoint});
}
void ScriptedInput::Move(int64_t finger, Vec2 canvasPoint) {
    Queue({.type = InputEventType::FingerMove, .finger = finger, .position = canvasPoint});
}
void ScriptedInput::Up(int64_t finger, Vec2 canvasPoint) {
    Queue({.type = InputEventType::FingerUp, .finger = finger, .position = canvasPoint});
}
void ScriptedInput::Cancel(int64_t finger) {
    // The position stays (0, 0); releasing a finger goes by its id alone.
    Queue({.type = InputEventType::FingerCancel, .finger = finger});
}
void ScriptedInput::DownAtPixel(int64_t finger, Vec2 pixel) {
    Down(finger, screen.ScreenToCanvas(pixel));
}
void ScriptedInput::MoveToPixel(int64_t finger, Vec2 pixel) {
    Move(finger, screen.ScreenToCanvas(pixel));
}
void ScriptedInput::KeyDown(Key key) {
    Queue({.type = InputEventType::KeyDown, .key = key});
}
void ScriptedInput::KeyUp(Key key) {
    Queue({.type = InputEventType::KeyUp, .key = key});
}
void ScriptedInput::MouseDown(MouseButton button, Vec2 canvasPoint) {
    // Pressing elsewhere moves the remembered pointer without queueing any motion, so the next
    // MouseMove measures from here.
    mouseAt = canvasPoint;
    Queue({.type = InputEventType::MouseDown, .position = canvasPoint, .button = button});
}
void ScriptedInput::MouseUp(MouseButton button, Vec2 canvasPoint) {
    mouseAt = canvasPoint;
    Queue({.type = InputEventType::MouseUp, .position = canvasPoint, .button = button});
}
void ScriptedInput::MouseMove(Vec2 canvasPoint) {
    // The delta needs the old position, so `mouseAt` is updated afterwards: from (100, 50) to
    // (130, 50) gives (30, 0).
    Queue({.type = InputEventType::MouseMove, .position = canvasPoint, .delta = canvasPoint - mouseAt});
    mouseAt = canvasPoint;
}
void ScriptedInput::MouseMotion(Vec2 canvasDelta) {
    // InputState adds the delta to its mouse motion while the reported position stays at the last
    // known point.
    Queue({.type = InputEventType::MouseMove, .position = mouseAt, .delta = canvasDelta});
}
void ScriptedInput::Wheel(float notches) {
    Queue({.type = InputEventType::Wheel, .wheel = notches});
}
void ScriptedInput::Type(std::string text) {
    pending.push_back(Pending{.text = std::move(text), .isText = true});
}
void ScriptedInput::Back() {
    // InputState derives the Back event from the key press. Both halves arrive in one delivery, so
    // the key reads as pressed that frame but is no longer held.
    KeyDown(Key::Back);
    KeyUp(Key::Back);
}

} // namespace moorwake::engine
