// Rendered label images kept as GL textures, keyed by text and style; unused ones are evicted.
#pragma once

#include "engine/platform/FontScript.h"
#include "engine/render/GlApi.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace moorwake::engine {

class FontSet;
class UiRenderer;

struct TextImage {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
};

// How one line of text is drawn: which font, how large, and the outline ring's thickness (0: the glyphs
// themselves; an outlined label is drawn as its ring image under its plain image).
struct TextStyle {
    FontScript script = FontScript::Latin;
    TextFace face = TextFace::Regular;
    int pixelSize = 0;
    int outline = 0;
    bool operator==(const TextStyle&) const = default;
};

class TextCache {
  public:
    // An image not drawn for this many frames is freed (a screen left a few seconds ago).
    static constexpr uint64_t EVICT_AFTER_FRAMES = 300;
    // Labels longer than this are cut: the glyph image of a runaway text would exceed texture limits.
    static constexpr size_t MAX_TEXT_BYTES = 4096;

    TextCache(UiRenderer& renderer, FontSet& fonts);
    ~TextCache(); // frees every texture; the GL context must be current
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The white image of a line (colour is applied when drawn), or null when there is nothing to draw
    // or no font for its script. A hit allocates nothing.
    const TextImage* Get(std::string_view text, const TextStyle& style);
    const TextImage* Get(std::string_view text, FontScript script, int pixelSize) {
        return Get(text, TextStyle{script, TextFace::Regular, pixelSize, 0});
    }
    // Ends a frame: evicts what has gone unused.
    void EndFrame();
    size_t Size() const { return entries.size(); }
    uint64_t Renders() const { return renders; }

  private:
    struct Entry {
        std::string text;
        TextStyle style;
        TextImage image;
        uint64_t lastUsed = 0;
    };
    TextImage Render(std::string_view text, const TextStyle& style);

    UiRenderer& renderer;
    FontSet& fonts;
    std::unordered_map<uint64_t, Entry> entries;
    uint64_t frame = 0;
    uint64_t renders = 0;
};

} // namespace moorwake::engine
