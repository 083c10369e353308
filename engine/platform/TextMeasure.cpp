// Line widths through the font library.
#include "engine/platform/TextMeasure.h"
#include "engine/text/Utf8.h"

#include <SDL_ttf.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace moorwake::engine {

namespace {
// The code point at s[i] (U+FFFD for malformed bytes), advancing i past it.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    const text::CodePoint cp = text::DecodeAt(s, i);
    i += cp.length;
    return static_cast<uint32_t>(cp.value);
}

// AnySize avoids a resize for each character asked about. A font that cannot be opened counts as
// having no glyphs.
bool Has(FontSet& fonts, FontScript script, TextFace face, uint32_t cp) {
    TTF_Font* font = fonts.AnySize(script, face);
    return font != nullptr && TTF_GlyphIsProvided32(font, cp) != 0;
}

// Combining marks and joiners stay with the character before them, whichever font that took.
bool Attaches(uint32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0E31 && cp <= 0x0E3A) ||
           (cp >= 0x0E47 && cp <= 0x0E4E) || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F);
}
} // namespace

// Tries the label's script, then Latin, then hanScript for each character, and starts a new run
// when the choice changes. For a Thai label whose Thai font lacks A, a three-byte Thai letter
// followed by A gives bytes 0 to 2 as Thai and byte 3 as Latin. Joined in order, the runs give
// back the whole text.
std::vector<TextRun> SplitRuns(FontSet& fonts, std::string_view text, FontScript script, FontScript hanScript,
                               TextFace face) {
    std::vector<TextRun> runs;
    if (face == TextFace::Icon) {
        runs.push_back(TextRun{text, script});
        return runs;
    }
    size_t runStart = 0;
    FontScript current = script;
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        const uint32_t cp = NextCodePoint(text, i);
        FontScript pick = current;
        if (!Attaches(cp) && cp >= 0x20) {
            if (Has(fonts, script, face, cp))
                pick = script;
            else if (Has(fonts, FontScript::Latin, face, cp))
                pick = FontScript::Latin;
            else if (Has(fonts, hanScript, face, cp))
                pick = hanScript;
            else
                pick = script; // no font has it: the label's own font draws its box
        }
        // When the very first character needs another font, at equals runStart: only the current
        // script changes, and no empty run is added.
        if (pick != current && at > runStart) {
            runs.push_back(TextRun{text.substr(runStart, at - runStart), current});
            runStart = at;
        }
        current = pick;
    }
    if (runStart < text.size()) runs.push_back(TextRun{text.substr(runStart), current});
    return runs;
}

int MeasureLine(FontSet& fonts, std::string_view text, FontScript script, TextFace face, int pixelSize,
                FontScript hanScript) {
    if (text.empty() || pixelSize <= 0) return 0;
    int total = 0;
    for (const TextRun& run : SplitRuns(fonts, text, script, hanScript, face)) {
        TTF_Font* font = fonts.Get(run.script, face, pixelSize);
        // A run without a font adds no width, and the rest of the line is still measured.
        if (font == nullptr) continue;
        const std::string zeroTerminated(run.text);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, zeroTerminated.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

FontScript LabelScript(const Text& label, FontScript hanScript) {
    return label.face == TextFace::Icon ? FontScript::Latin : DetectFontScript(label.text, hanScript);
}

// The script is chosen once from the whole label, so any piece measured later uses the same one.
// The returned function holds fonts by reference and must not outlive it. Scale must be above
// zero: size 20 at scale 1.5 is measured at 30 pixels, and a width of 90 pixels comes back as 60.
TextWidth LabelWidth(FontSet& fonts, const Text& label, FontScript hanScript, float scale) {
    const FontScript script = LabelScript(label, hanScript);
    const TextFace face = label.face;
    return [&fonts, script, face, scale, hanScript](std::string_view text, float fontSize) {
        const int pixels = static_cast<int>(std::lround(fontSize * scale));
        return static_cast<float>(MeasureLine(fonts, text, script, face, pixels, hanScript)) / scale;
    };
}

HeadlessFonts::HeadlessFonts(FontPaths paths) {
    // Throwing here means the destructor does not run, so TTF_Quit is not called for a library
    // that failed to start.
    if (TTF_Init() != 0) throw std::runtime_error(std::string("no font library: ") + TTF_GetError());
    fonts = std::make_unique<FontSet>(FontPaths::Resolve(std::move(paths)));
}

HeadlessFonts::~HeadlessFonts() {
    fonts.reset(); // fonts close before the library does
    TTF_Quit();
}

} // namespace moorwake::engine
