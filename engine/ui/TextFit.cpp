// Font size and line breaking for labels.
#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cstdint>

namespace moorwake::engine {

namespace {
// Decodes the UTF-8 sequence that starts at byte i and reports its byte count in length. A stray
// continuation byte, or a sequence cut off by the end of the text, counts as one byte and returns
// its raw value, so callers still move forward. The index must be below s.size().
uint32_t CodePointAt(std::string_view s, size_t i, size_t& length) {
    const auto lead = static_cast<unsigned char>(s[i]);
    length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + length > s.size()) length = 1;
    if (length == 1) return lead;
    // The mask drops the length bits of the lead byte, then each further byte adds six bits. E3 81
    // 82 has length 3, keeps 0x3 and grows through 0xC1 to 0x3042.
    uint32_t cp = lead & (0xFFu >> (length + 1));
    for (size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    return cp;
}
// Characters between which a line may break without a space: ideographs, kana and CJK punctuation.
bool BreaksFreely(uint32_t cp) {
    return (cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Pieces that stay together: a word with its trailing space, or one freely breaking character.
std::vector<std::string_view> Pieces(std::string_view text) {
    // The pieces are views into text, so they are valid only while its storage is. Joined in order
    // they give the whole text back.
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        const uint32_t cp = CodePointAt(text, i, len);
        if (BreaksFreely(cp)) {
            // A word that runs straight into a freely breaking character is closed first, so it
            // becomes a piece of its own.
            if (i > start) out.push_back(text.substr(start, i - start));
            out.push_back(text.substr(i, len));
            start = i + len;
        } else if (cp == ' ') {
            out.push_back(text.substr(start, i + 1 - start));
            start = i + 1;
        }
        i += len;
    }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}
} // namespace

std::vector<std::string> BreakLines(std::string_view text, float fontSize, float maxWidth,
                                    const TextWidth& width) {
    std::vector<std::string> lines;
    std::string current;
    for (const std::string_view piece : Pieces(text)) {
        std::string candidate = current + std::string(piece);
        // The width is taken without trailing spaces, so a space at the end of a line never forces
        // a break. At 10 units a character and a maxWidth of 50, "aa bb cc" becomes "aa bb" and
        // "cc".
        if (!current.empty() && width(TrimEnd(candidate), fontSize) > maxWidth) {
            lines.emplace_back(TrimEnd(current));
            current.assign(piece);
        } else {
            current = std::move(candidate);
        }
    }
    // Empty text still yields one empty line, which keeps the height of a blank line between two
    // explicit breaks.
    if (!current.empty() || lines.empty()) lines.emplace_back(TrimEnd(current));
    return lines;
}

namespace {
// Lays the label out at exactly one size and measures the result; FitText decides whether to try
// another.
FittedText Attempt(const Text& label, float size, bool wrap, Vec2 box, const TextWidth& width) {
    FittedText fitted;
    fitted.fontSize = size;
    std::string_view rest = label.text;
    while (true) { // explicit line breaks first, then wrapping within each
        const size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        if (wrap) {
            for (auto& l : BreakLines(line, size, box.x, width))
                fitted.lines.push_back(std::move(l));
        } else {
            fitted.lines.emplace_back(line);
        }
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    float widest = 0.0f;
    for (const auto& l : fitted.lines)
        widest = std::max(widest, width(l, size));
    // Each pass of the loop above adds at least one line, so the subtraction cannot wrap around.
    const auto extraLines = static_cast<float>(fitted.lines.size() - 1);
    // Three lines at size 20 need 20 * (1.15 + 1.3 * 2) = 75 units of height.
    fitted.size = Vec2(widest, size * (TEXT_LINE_BOX + TEXT_LINE_HEIGHT * extraLines));
    fitted.fits = widest <= box.x && fitted.size.y <= box.y;
    return fitted;
}
} // namespace

FittedText FitText(const Text& label, Vec2 box, const TextWidth& width) {
    const float largest = std::max(label.fontSize, 1.0f);
    const float smallest = label.minFontSize > 0.0f ? std::min(label.minFontSize, largest) : largest;
    // A wrapping label first tries to stay on its lines a little smaller, then breaks them.
    if (label.wrap) {
        // With a font size of 40 and a minimum of 20 the unbroken sizes are 40, 38, 36, 34 and 32;
        // a minimum of 36 would end them at 36.
        const float keepLines = std::max(smallest, largest * 0.8f);
        for (float size = largest; size >= keepLines; size -= 2.0f) {
            FittedText f = Attempt(label, size, false, box, width);
            if (f.fits) return f;
        }
    }
    // Wrapping starts again from the largest size. The clamp makes the last try land on the
    // minimum itself, as in 35, 33, 31, 30, and that try is returned even when it does not fit.
    for (float size = largest;; size = std::max(smallest, size - 2.0f)) {
        FittedText f = Attempt(label, size, label.wrap, box, width);
        if (f.fits || size <= smallest) return f;
    }
}

} // namespace moorwake::engine
