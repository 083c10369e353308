// Line widths through the font library.
#include "engine/platform/TextMeasure.h"

#include <SDL_ttf.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace moorwake::engine {

int MeasureLine(FontSet& fonts, std::string_view text, FontScript script, TextFace face, int pixelSize) {
    if (text.empty() || pixelSize <= 0) return 0;
    TTF_Font* font = fonts.Get(script, face, pixelSize);
    if (font == nullptr) return 0;
    const std::string zeroTerminated(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, zeroTerminated.c_str(), &w, &h) != 0) return 0;
    return w;
}

FontScript LabelScript(const Text& label, FontScript hanScript) {
    return label.face == TextFace::Icon ? FontScript::Latin : DetectFontScript(label.text, hanScript);
}

TextWidth LabelWidth(FontSet& fonts, const Text& label, FontScript hanScript, float scale) {
    const FontScript script = LabelScript(label, hanScript);
    const TextFace face = label.face;
    return [&fonts, script, face, scale](std::string_view text, float fontSize) {
        const int pixels = static_cast<int>(std::lround(fontSize * scale));
        return static_cast<float>(MeasureLine(fonts, text, script, face, pixels)) / scale;
    };
}

HeadlessFonts::HeadlessFonts(FontPaths paths) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("no font library: ") + TTF_GetError());
    fonts = std::make_unique<FontSet>(FontPaths::Resolve(std::move(paths)));
}

HeadlessFonts::~HeadlessFonts() {
    fonts.reset(); // fonts close before the library does
    TTF_Quit();
}

} // namespace moorwake::engine
