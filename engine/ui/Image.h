// A coloured panel; fill amount cuts it from the left, as bars and cool-down gauges need.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace moorwake::engine {

class Image : public Component {
  public:
    Color color;
    // 0 shows nothing, 1 the whole rectangle; values outside are clamped when drawn.
    float fillAmount = 1.0f;
    // Whether a pointer over the image stops at it (blocks the buttons under it).
    bool raycastTarget = true;
};

} // namespace moorwake::engine
