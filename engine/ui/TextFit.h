// Fitting a label into its box: the font size it is drawn at and where its lines break.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace moorwake::engine {

// The width of a piece of text at a font size, in the same units as the box. The platform measures with
// the real fonts; tests may hand in their own.
using TextWidth = std::function<float(std::string_view text, float fontSize)>;

struct FittedText {
    float fontSize = 0.0f;
    std::vector<std::string> lines;
    Vec2 size{0.0f, 0.0f}; // of the whole block
    bool fits = false;     // false: even the smallest size overflows the box
};

// Distance between lines per unit of font size, as the drawing uses it, and the height one line needs
// (its capitals and descenders, without the font's spare leading).
constexpr float TEXT_LINE_HEIGHT = 1.3f;
constexpr float TEXT_LINE_BOX = 1.15f;

// Tries the label's font size, then smaller ones in steps down to its minimum, and takes the first that
// fits; a wrapping label first tries its own lines down to four fifths of its size before it breaks them.
// Without wrapping, explicit line breaks still start new lines.
FittedText FitText(const Text& label, Vec2 box, const TextWidth& width);
// Greedy breaking where the language allows it (at spaces, between ideographs, between Thai words); a word
// wider than maxWidth gets a line of its own.
std::vector<std::string> BreakLines(std::string_view text, float fontSize, float maxWidth,
                                    const TextWidth& width);

} // namespace moorwake::engine
