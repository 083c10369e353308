// Pinch measurement between the screen's two touches.
#include "game/ui/match/WideTouchUI.h"

#include "engine/input/InputState.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace moorwake::game {

float WideTouchUI::WideValue() const {
    return std::clamp(wideValue / maxWideValue, -1.0f, 1.0f);
}

void WideTouchUI::Tick(const engine::InputState& input) {
    if (pointerCnt != 2 || input.TouchCount() != 2) {
        beforeDistance = 0.0f;
        wideValue = 0.0f;
        return;
    }
    // Positions are canvas units; the step is measured in screen pixels.
    const float d = glm::distance(input.Touch(0)->position, input.Touch(1)->position) * input.Canvas().scale;
    if (beforeDistance == 0.0f) beforeDistance = d;
    wideValue = d - beforeDistance;
    beforeDistance = d;
    OnWide.Invoke(WideValue());
}

} // namespace moorwake::game
