// Opening fonts per script and face, with the CJK collection's face chosen per region.
#include "engine/platform/FontSet.h"
#include "engine/text/Utf8.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>

namespace moorwake::engine {

namespace {
// Asks the font configuration for a family's file. The pattern is one of our own constants, never input.
std::string MatchFamily(const char* family) {
    std::string command = std::string("fc-match -f '%{file}' '") + family + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void ResolveOne(std::string& path, const char* family) {
    if (Exists(path)) return;
    if (std::string found = MatchFamily(family); !found.empty() && Exists(found)) path = found;
}

// Face order inside the CJK collection file.
int CjkFace(FontScript script) {
    switch (script) {
    case FontScript::Korean:
        return 1;
    case FontScript::SimplifiedChinese:
        return 2;
    case FontScript::TraditionalChinese:
        return 3;
    default:
        return 0;
    }
}

// The code point at s[i] (U+FFFD for malformed bytes), advancing i past it.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    const text::CodePoint cp = text::DecodeAt(s, i);
    i += cp.length;
    return static_cast<uint32_t>(cp.value);
}
} // namespace

FontPaths FontPaths::Resolve(FontPaths wanted) {
    ResolveOne(wanted.latin, "Noto Sans");
    ResolveOne(wanted.thai, "Noto Sans Thai");
    ResolveOne(wanted.cjk, "Noto Sans CJK JP");
    ResolveOne(wanted.latinBold, "Noto Sans:bold");
    ResolveOne(wanted.thaiBold, "Noto Sans Thai:bold");
    ResolveOne(wanted.cjkBold, "Noto Sans CJK JP:bold");
    ResolveOne(wanted.icons, "FontAwesome");
    if (!Exists(wanted.latinBold)) wanted.latinBold = wanted.latin;
    if (!Exists(wanted.thaiBold)) wanted.thaiBold = wanted.thai;
    if (!Exists(wanted.cjkBold)) wanted.cjkBold = wanted.cjk;
    return wanted;
}

FontSet::FontSet(FontPaths fontPaths) : paths(std::move(fontPaths)) {}

FontSet::~FontSet() {
    for (auto& slot : slots) {
        if (slot.font != nullptr) TTF_CloseFont(slot.font);
    }
}

const std::string& FontSet::FileFor(FontScript script, TextFace face) const {
    if (face == TextFace::Icon) return paths.icons;
    const bool bold = face == TextFace::Bold;
    if (script == FontScript::Latin) return bold ? paths.latinBold : paths.latin;
    if (script == FontScript::Thai) return bold ? paths.thaiBold : paths.thai;
    return bold ? paths.cjkBold : paths.cjk;
}

TTF_Font* FontSet::Get(FontScript script, TextFace face, int pixelSize) {
    const size_t index =
        face == TextFace::Icon ? 12 : static_cast<size_t>(script) + (face == TextFace::Bold ? 6 : 0);
    Slot& slot = slots[index];
    if (slot.failed) return nullptr;
    if (slot.font == nullptr) {
        slot.font = TTF_OpenFontIndex(FileFor(script, face).c_str(), pixelSize,
                                      face == TextFace::Icon ? 0 : CjkFace(script));
        if (slot.font == nullptr) {
            slot.failed = true;
            return nullptr;
        }
        slot.size = pixelSize;
    }
    if (slot.size != pixelSize && TTF_SetFontSize(slot.font, pixelSize) == 0) slot.size = pixelSize;
    return slot.font;
}

TTF_Font* FontSet::AnySize(FontScript script, TextFace face) {
    const size_t index =
        face == TextFace::Icon ? 12 : static_cast<size_t>(script) + (face == TextFace::Bold ? 6 : 0);
    if (slots[index].font != nullptr) return slots[index].font;
    return Get(script, face, 24);
}

std::u32string FontSet::MissingGlyphs(std::string_view utf8, FontScript script, TextFace face) {
    std::u32string missing;
    TTF_Font* font = AnySize(script, face);
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x20) continue;
        if (font == nullptr || TTF_GlyphIsProvided32(font, cp) == 0) missing.push_back(cp);
    }
    return missing;
}

} // namespace moorwake::engine
