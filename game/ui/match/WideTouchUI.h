// The pinch area: while exactly two fingers are on the screen and both went down here, it reports each
// frame how much farther apart they moved, as a step of -1 to 1 (250 pixels make a full step).
#pragma once

#include "engine/core/Event.h"

namespace moorwake::engine {
class InputState;
}

namespace moorwake::game {

class WideTouchUI {
  public:
    static constexpr float maxWideValue = 250.0f;

    WideTouchUI() = default;
    WideTouchUI(const WideTouchUI&) = delete;
    WideTouchUI& operator=(const WideTouchUI&) = delete;

    engine::Event<float> OnWide;

    // Change of the fingers' distance in the last frame, in pixels.
    float wideValue = 0.0f;
    // The fingers' distance in the frame before; 0 when there was none.
    float beforeDistance = 0.0f;
    // Fingers that went down on the area and have not come up.
    int pointerCnt = 0;

    float WideValue() const;
    void Down() { ++pointerCnt; }
    void Up() { --pointerCnt; }
    // Once per frame, after the frame's finger notifications; reads the screen's touches.
    void Tick(const engine::InputState& input);
};

} // namespace moorwake::game
