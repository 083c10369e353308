// Fingers (and the mouse as one more finger) pressing buttons and toggles: a press lands on release.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiTree.h"

#include <array>
#include <cstdint>

namespace moorwake::engine {

class PointerInput {
  public:
    static constexpr size_t MAX_FINGERS = 10;
    // The mouse is the finger with this id, so it never clashes with a touch device's ids.
    static constexpr int64_t MOUSE_FINGER = -1;

    // Remembers the control under the finger; a finger already down is moved to the new target.
    void Down(int64_t finger, Vec2 canvasPoint, const UiTree& tree);
    // Presses the control the finger went down on when it is released still over that same control.
    // True when a press was delivered (a non-interactable or inactive control takes none).
    bool Up(int64_t finger, Vec2 canvasPoint, const UiTree& tree);
    // A finger that left without a release (focus lost, touch cancelled): no press.
    void Cancel(int64_t finger);
    void CancelAll();
    size_t FingersDown() const;

  private:
    struct Finger {
        int64_t id = 0;
        bool down = false;
        PointerTarget target;
    };
    Finger* Slot(int64_t finger);
    std::array<Finger, MAX_FINGERS> fingers{};
};

} // namespace moorwake::engine
