// A text label's state: what a screen shows, readable headless.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace moorwake::engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

enum class TextAlignment { Left, Center, Right };

class Text : public Component {
  public:
    std::string text;
    Color color;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    TextAlignment alignment = TextAlignment::Center;
    float fontSize = 36.0f;
};

} // namespace moorwake::engine
