// The font files of every script, opened lazily through the font library.
#pragma once

#include "engine/platform/FontScript.h"

#include <array>
#include <string>

struct _TTF_Font;

namespace moorwake::engine {

struct FontPaths {
    std::string latin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    std::string thai = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
    std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

    // Any path that does not exist is replaced by what the system's font configuration names for it.
    static FontPaths Resolve(FontPaths wanted);
};

// Needs the font library initialised for as long as it lives (the Window sees to that).
class FontSet {
  public:
    explicit FontSet(FontPaths paths);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The font for a script at a pixel size, or null when its file cannot be opened (logged once by the
    // caller). Fonts are opened once per script and resized on demand: text is rendered only on a cache miss.
    _TTF_Font* Get(FontScript script, int pixelSize);
    const FontPaths& Paths() const { return paths; }

  private:
    struct Slot {
        _TTF_Font* font = nullptr;
        int size = 0;
        bool failed = false;
    };
    FontPaths paths;
    std::array<Slot, 6> slots{};
};

} // namespace moorwake::engine
