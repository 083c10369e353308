// Fingers (and the mouse as one more finger) on the UI: presses land on release, sliders follow the
// finger, a finger that moves over a scroll list drags it, and a press on a text field gives it the focus.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiTree.h"

#include <array>
#include <cstdint>

namespace moorwake::engine {

class InputField;

class PointerInput {
  public:
    static constexpr size_t MAX_FINGERS = 10;
    // The mouse is the finger with this id, so it never clashes with a touch device's ids.
    static constexpr int64_t MOUSE_FINGER = -1;
    // Canvas units a finger moves over a scroll list before it drags the list instead of pressing.
    static constexpr float DRAG_THRESHOLD = 16.0f;
    // Canvas units one notch of the mouse wheel scrolls.
    static constexpr float WHEEL_STEP = 90.0f;

    // Remembers the control under the finger; a finger already down is moved to the new target. A slider
    // takes the value under the finger at once. A press anywhere else closes an open dropdown and takes
    // the focus from a text field.
    void Down(int64_t finger, Vec2 canvasPoint, const UiTree& tree);
    void Move(int64_t finger, Vec2 canvasPoint, const UiTree& tree);
    // Presses the control the finger went down on when it is released still over that same control.
    // True when something changed (a non-interactable or inactive control takes no press).
    bool Up(int64_t finger, Vec2 canvasPoint, const UiTree& tree);
    // A finger that left without a release (focus lost, touch cancelled): no press.
    void Cancel(int64_t finger);
    void CancelAll();
    size_t FingersDown() const;
    // The mouse wheel over a scroll list; notches up are positive.
    bool Wheel(Vec2 canvasPoint, float notches, const UiTree& tree);

    // The text field that receives typed text, if any.
    InputField* Focused() const;
    void Focus(InputField* field);

  private:
    struct Finger {
        int64_t id = 0;
        bool down = false;
        bool dragging = false;
        Vec2 start{0.0f, 0.0f};
        Vec2 last{0.0f, 0.0f};
        PointerTarget target;
        Ref<class ScrollList> list;
        Ref<class DragArea> area;
        bool turning = false; // moving the drag area, not the list
    };
    Finger* Slot(int64_t finger);
    void SlideTo(Finger& f, Vec2 point, const UiTree& tree);
    std::array<Finger, MAX_FINGERS> fingers{};
    Ref<InputField> focused;
    Ref<class Dropdown> open;
};

} // namespace moorwake::engine
