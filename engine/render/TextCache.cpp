// Rendering label images with the font library and keeping them while they are in use.
#include "engine/render/TextCache.h"

#include "engine/platform/FontSet.h"
#include "engine/render/UiRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace moorwake::engine {

namespace {
uint64_t KeyOf(std::string_view text, const TextStyle& style) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    h ^= (static_cast<uint64_t>(style.script) << 40) | (static_cast<uint64_t>(style.face) << 48) |
         (static_cast<uint64_t>(static_cast<uint8_t>(style.outline)) << 32) |
         static_cast<uint32_t>(style.pixelSize);
    h *= 1099511628211ull;
    return h;
}
} // namespace

TextCache::TextCache(UiRenderer& uiRenderer, FontSet& fontSet) : renderer(uiRenderer), fonts(fontSet) {}

TextCache::~TextCache() {
    for (auto& [key, entry] : entries)
        renderer.DeleteTexture(entry.image.texture);
}

const TextImage* TextCache::Get(std::string_view text, const TextStyle& style) {
    if (text.size() > MAX_TEXT_BYTES) text = text.substr(0, MAX_TEXT_BYTES);
    if (text.empty() || style.pixelSize <= 0) return nullptr;
    const uint64_t key = KeyOf(text, style);
    auto it = entries.find(key);
    // A different text under the same hash is rendered anew in the same place: rare, and never wrong.
    if (it == entries.end() || it->second.text != text || !(it->second.style == style)) {
        TextImage image = Render(text, style);
        if (it == entries.end()) {
            it = entries.emplace(key, Entry{}).first;
        } else {
            renderer.DeleteTexture(it->second.image.texture);
        }
        it->second.text.assign(text);
        it->second.style = style;
        it->second.image = image;
    }
    it->second.lastUsed = frame;
    return it->second.image.texture != 0 ? &it->second.image : nullptr;
}

TextImage TextCache::Render(std::string_view text, const TextStyle& style) {
    TextImage image;
    TTF_Font* font = fonts.Get(style.script, style.face, style.pixelSize);
    if (font == nullptr) return image;
    ++renders;
    const std::string zeroTerminated(text);
    const SDL_Color white{255, 255, 255, 255};
    // The outline setting belongs to the shared font object: set it for this render only.
    if (style.outline > 0) TTF_SetFontOutline(font, style.outline);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, zeroTerminated.c_str(), white);
    if (style.outline > 0) TTF_SetFontOutline(font, 0);
    if (glyphs == nullptr) return image;
    // Byte order R, G, B, A in memory is what GL_RGBA with unsigned bytes reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(glyphs);
    if (rgba == nullptr) return image;
    image.texture = renderer.CreateTexture(rgba->w, rgba->h, rgba->pixels, rgba->pitch);
    image.width = rgba->w;
    image.height = rgba->h;
    SDL_FreeSurface(rgba);
    return image;
}

void TextCache::EndFrame() {
    ++frame;
    if (frame % 60 != 0) return; // a sweep a second is plenty for memory, and keeps frames cheap
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed > EVICT_AFTER_FRAMES) {
            renderer.DeleteTexture(it->second.image.texture);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace moorwake::engine
