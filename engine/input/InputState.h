// A World's input: fingers held now, keys, mouse, and everything that arrived during this frame, in order.
//
// Sources (the SDL window, a scripted source) push events during the frame's input phase; the game reads
// them in its updates. The per-frame part (events, presses, wheel, mouse motion, text) starts empty on each
// new frame. Held state (fingers, keys, buttons) lasts until its release arrives.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/CanvasSpace.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace moorwake::engine {

class World;

class InputState {
  public:
    static constexpr size_t MAX_FINGERS = 10;
    // The mouse's left button is this finger, as for the UI's pointers.
    static constexpr int64_t MOUSE_FINGER = -1;

    struct Finger {
        int64_t id = 0;
        Vec2 position{0, 0}; // canvas units
    };

    explicit InputState(const World& world);
    // The World's input, made on first use.
    static InputState& Of(World& world);

    // The screen the positions are measured on; sources set it whenever it may have changed.
    void SetCanvas(const CanvasSpace& space) { canvas = space; }
    const CanvasSpace& Canvas() const { return canvas; }

    // Applies an event to the held state and appends it to this frame's events. The mouse's left button
    // also moves the finger MOUSE_FINGER; Escape and Back also push a Back event and raise backPressed.
    void Push(const InputEvent& event);
    void PushText(std::string_view text);
    // Every finger still down leaves without a release (the window lost focus).
    void CancelAllFingers();

    std::span<const InputEvent> FrameEvents() const;
    bool KeyHeld(Key key) const { return keysHeld.test(static_cast<size_t>(key)); }
    bool KeyPressed(Key key) const; // went down this frame (repeats not counted)
    bool BackPressed() const;
    float Wheel() const;     // notches this frame
    Vec2 MouseDelta() const; // canvas units moved this frame
    Vec2 MousePosition() const { return mousePosition; }
    bool MouseHeld(MouseButton button) const { return mouseHeld.test(static_cast<size_t>(button)); }
    std::string_view Text() const; // typed this frame

    // Fingers down now, in the order they went down (the mouse's left button among them).
    std::span<const Finger> Fingers() const { return {fingers.data(), fingerCount}; }
    const Finger* FindFinger(int64_t id) const;
    // Fingers of the touch screen only (not the mouse), in the order they went down.
    size_t TouchCount() const;
    const Finger* Touch(size_t index) const;

    // Raised once per press of the back key (Escape on a keyboard, the system back button on phones).
    Event<> backPressed;

  private:
    bool ThisFrame() const;
    void Roll();
    void FingerDown(int64_t id, Vec2 at);
    void FingerMove(int64_t id, Vec2 at);
    void FingerGone(int64_t id);
    void Append(const InputEvent& event);

    const World& world;
    CanvasSpace canvas;
    int64_t frame = -1;
    std::vector<InputEvent> events;
    std::string text;
    std::bitset<static_cast<size_t>(Key::Count)> keysHeld;
    std::bitset<static_cast<size_t>(Key::Count)> keysPressed;
    std::bitset<3> mouseHeld;
    bool back = false;
    float wheel = 0.0f;
    Vec2 mouseDelta{0, 0};
    Vec2 mousePosition{0, 0};
    std::array<Finger, MAX_FINGERS> fingers{};
    size_t fingerCount = 0;
};

} // namespace moorwake::engine
