// A coloured panel with rounded corners, a border, a soft shadow and a top-to-bottom gradient; fill amount
// cuts it from the left, as bars and cool-down gauges need.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <optional>

namespace moorwake::engine {

class Image : public Component {
  public:
    Color color;
    // The colour at the bottom edge when it differs from the top (a lit button face).
    std::optional<Color> bottomColor;
    // 0 shows nothing, 1 the whole rectangle; values outside are clamped when drawn.
    float fillAmount = 1.0f;
    // Whether a pointer over the image stops at it (blocks the buttons under it).
    bool raycastTarget = true;
    // In canvas units; a radius of half the height makes a pill.
    float cornerRadius = 0.0f;
    float borderWidth = 0.0f;
    Color borderColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Blur of the drop shadow in canvas units (0: none); it falls a third of its blur below the panel.
    float shadow = 0.0f;
};

} // namespace moorwake::engine
