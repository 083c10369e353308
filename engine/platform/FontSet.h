// The font files of every script, regular and bold, and the icon font, opened lazily through the font
// library.
#pragma once

#include "engine/platform/FontScript.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>
#include <string_view>

struct _TTF_Font;

namespace moorwake::engine {

struct FontPaths {
    std::string latin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    std::string thai = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
    std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    std::string latinBold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
    std::string thaiBold = "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf";
    std::string cjkBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    std::string icons = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

    // Any path that does not exist is replaced by what the system's font configuration names for it; a
    // missing bold cut falls back to the regular one.
    static FontPaths Resolve(FontPaths wanted);
};

// Needs the font library initialised for as long as it lives (the Window, or TextMeasure, sees to that).
class FontSet {
  public:
    explicit FontSet(FontPaths paths);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The font for a script and face at a pixel size, or null when its file cannot be opened. Fonts are
    // opened once per script and face and resized on demand: text is rendered only on a cache miss.
    // The icon face ignores the script.
    _TTF_Font* Get(FontScript script, TextFace face, int pixelSize);
    _TTF_Font* Get(FontScript script, int pixelSize) { return Get(script, TextFace::Regular, pixelSize); }
    // The font at whatever size it has now, for questions whose answer does not depend on the size (which
    // characters it has): resizing flushes the font library's glyph cache.
    _TTF_Font* AnySize(FontScript script, TextFace face);
    const FontPaths& Paths() const { return paths; }
    // Code points of a UTF-8 text that the font of its script and face has no glyph for (each would
    // show as a box); line breaks and other control characters are not drawn and not counted.
    std::u32string MissingGlyphs(std::string_view utf8, FontScript script, TextFace face);

  private:
    struct Slot {
        _TTF_Font* font = nullptr;
        int size = 0;
        bool failed = false;
    };
    const std::string& FileFor(FontScript script, TextFace face) const;
    FontPaths paths;
    // Six scripts in regular and bold, then the icon font.
    std::array<Slot, 13> slots{};
};

} // namespace moorwake::engine
