// Held input state and the current frame's events.
#include "engine/input/InputState.h"

#include "engine/core/World.h"

namespace moorwake::engine {

// Keeps what is held down and what happened in the current frame, fed by Push and PushText and
// read through the query methods. Both go through Append, which calls Roll to drop the previous
// frame's data when the first event of a new frame arrives. Nothing is cleared on a frame without
// input, so the per-frame readers check ThisFrame before they answer. Mouse and back-key events
// push further events from inside Push, so these follow their cause in the list.
InputState::InputState(const World& world) : world(world) {
    events.reserve(64);
}

InputState& InputState::Of(World& world) {
    if (InputState* found = world.FindService<InputState>()) return *found;
    return world.EmplaceService<InputState>(world);
}

bool InputState::ThisFrame() const {
    return frame == world.GetTime().frameCount;
}

// Runs on every append but clears only once per frame. Held fingers, keys and buttons are left
// alone, as they outlast the frame.
void InputState::Roll() {
    if (ThisFrame()) return;
    frame = world.GetTime().frameCount;
    events.clear();
    text.clear();
    keysPressed.reset();
    back = false;
    wheel = 0.0f;
    mouseDelta = Vec2(0, 0);
}

void InputState::Append(const InputEvent& event) {
    Roll();
    events.push_back(event);
}

void InputState::Push(const InputEvent& event) {
    // Recorded before it is applied, so a derived event pushed below lands after this one.
    Append(event);
    switch (event.type) {
    case InputEventType::FingerDown:
        FingerDown(event.finger, event.position);
        break;
    case InputEventType::FingerMove:
        FingerMove(event.finger, event.position);
        break;
    case InputEventType::FingerUp:
    // Both release the finger alike; only the event type in the frame's list tells them apart.
    case InputEventType::FingerCancel:
        FingerGone(event.finger);
        break;
    case InputEventType::MouseDown:
        mousePosition = event.position;
        mouseHeld.set(static_cast<size_t>(event.button));
        if (event.button == MouseButton::Left)
            Push(InputEvent{
                .type = InputEventType::FingerDown, .finger = MOUSE_FINGER, .position = event.position});
        break;
    case InputEventType::MouseUp:
        mousePosition = event.position;
        mouseHeld.reset(static_cast<size_t>(event.button));
        // The finger may already be gone, after CancelAllFingers for example; then the button is
        // released without a second finger release.
        if (event.button == MouseButton::Left && FindFinger(MOUSE_FINGER) != nullptr)
            Push(InputEvent{
                .type = InputEventType::FingerUp, .finger = MOUSE_FINGER, .position = event.position});
        break;
    case InputEventType::MouseMove:
        mousePosition = event.position;
        // Motion adds up over the frame while the position keeps the latest value: deltas of (3,
        // 0) and (2, 1) read as (5, 1).
        mouseDelta += event.delta;
        if (FindFinger(MOUSE_FINGER) != nullptr)
            Push(InputEvent{
                .type = InputEventType::FingerMove, .finger = MOUSE_FINGER, .position = event.position});
        break;
    case InputEventType::Wheel:
        wheel += event.wheel;
        break;
    case InputEventType::KeyDown:
        // Must come before keysHeld is set, or KeyHeld would be true for every press. A second
        // down without an up does not count as pressed.
        if (!event.repeat && !KeyHeld(event.key)) keysPressed.set(static_cast<size_t>(event.key));
        keysHeld.set(static_cast<size_t>(event.key));
        if (!event.repeat && (event.key == Key::Escape || event.key == Key::Back))
            Push(InputEvent{.type = InputEventType::Back});
        break;
    case InputEventType::KeyUp:
        // keysPressed stays set, so a key tapped within one frame still reads as pressed.
        keysHeld.reset(static_cast<size_t>(event.key));
        break;
    // The event carries no characters; those arrive through PushText.
    case InputEventType::Text:
        break;
    case InputEventType::Back:
        // Set before the listeners run, so BackPressed() is already true inside them. They run
        // within this Push call.
        back = true;
        backPressed.Invoke();
        break;
    }
}

void InputState::PushText(std::string_view typed) {
    // Appending first matters: it clears the previous frame's text before the new characters are
    // added. Several calls in a frame join up, "ab" and "c" giving "abc".
    Append(InputEvent{.type = InputEventType::Text});
    text.append(typed);
}

void InputState::CancelAllFingers() {
    // Each push removes the finger it names, which ends the loop. Going from the newest down means
    // no entries need shifting. Mouse button state is not touched.
    while (fingerCount > 0)
        Push(InputEvent{.type = InputEventType::FingerCancel,
                        .finger = fingers[fingerCount - 1].id,
                        .position = fingers[fingerCount - 1].position});
}

void InputState::FingerDown(int64_t id, Vec2 at) {
    for (size_t i = 0; i < fingerCount; ++i) {
        if (fingers[i].id == id) {
            fingers[i].position = at; // a second down without an up: the finger simply moved
            return;
        }
    }
    // The event has already been recorded by then, so it still shows in FrameEvents.
    if (fingerCount == MAX_FINGERS) return; // more fingers than a hand pair: the extra ones are not held
    fingers[fingerCount++] = Finger{id, at};
}

void InputState::FingerMove(int64_t id, Vec2 at) {
    for (size_t i = 0; i < fingerCount; ++i) {
        if (fingers[i].id == id) fingers[i].position = at;
    }
}

void InputState::FingerGone(int64_t id) {
    for (size_t i = 0; i < fingerCount; ++i) {
        if (fingers[i].id != id) continue;
        // Shifts the later fingers down instead of swapping in the last one, because Fingers() and
        // Touch() promise the order they went down.
        for (size_t j = i + 1; j < fingerCount; ++j)
            fingers[j - 1] = fingers[j];
        --fingerCount;
        return;
    }
}

std::span<const InputEvent> InputState::FrameEvents() const {
    if (!ThisFrame()) return {};
    // A view into the live list; a later push can invalidate it.
    return {events.data(), events.size()};
}

bool InputState::KeyPressed(Key key) const {
    return ThisFrame() && keysPressed.test(static_cast<size_t>(key));
}

bool InputState::BackPressed() const {
    return ThisFrame() && back;
}

float InputState::Wheel() const {
    return ThisFrame() ? wheel : 0.0f;
}

Vec2 InputState::MouseDelta() const {
    return ThisFrame() ? mouseDelta : Vec2(0, 0);
}

std::string_view InputState::Text() const {
    return ThisFrame() ? std::string_view(text) : std::string_view();
}

const InputState::Finger* InputState::FindFinger(int64_t id) const {
    for (size_t i = 0; i < fingerCount; ++i) {
        if (fingers[i].id == id) return &fingers[i];
    }
    return nullptr;
}

size_t InputState::TouchCount() const {
    size_t n = 0;
    for (size_t i = 0; i < fingerCount; ++i)
        n += fingers[i].id != MOUSE_FINGER ? 1 : 0;
    return n;
}

const InputState::Finger* InputState::Touch(size_t index) const {
    for (size_t i = 0; i < fingerCount; ++i) {
        if (fingers[i].id == MOUSE_FINGER) continue;
        // Counts down over touch fingers only. With ids -1, 5, 7, Touch(1) skips the mouse, passes
        // 5 and returns 7; an index past the last touch gives null.
        if (index-- == 0) return &fingers[i];
    }
    return nullptr;
}

} // namespace moorwake::engine
