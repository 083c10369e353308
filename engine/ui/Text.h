// A text label's state: what a screen shows, readable headless.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace moorwake::engine {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
    Color WithAlpha(float alpha) const { return Color{r, g, b, alpha}; }
};

enum class TextAlignment { Left, Center, Right };

// Which face draws the label: the text face of its script, its bold cut, or the icon font (the text is
// then one or more icon code points).
enum class TextFace { Regular, Bold, Icon };

class Text : public Component {
  public:
    std::string text;
    Color color;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Outline thickness in canvas units; 0 draws none.
    float outlineWidth = 0.0f;
    TextAlignment alignment = TextAlignment::Center;
    TextFace face = TextFace::Regular;
    float fontSize = 36.0f;
    // A label too long for its box is drawn smaller, down to this size (0: never smaller than fontSize).
    float minFontSize = 0.0f;
    // Long text breaks into lines at spaces (and between CJK characters) to fit the box's width.
    bool wrap = false;
};

} // namespace moorwake::engine
