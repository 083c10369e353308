// Opening fonts per script and face, with the CJK collection's face chosen per region.
#include "engine/platform/FontSet.h"
#include "engine/text/Utf8.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace moorwake::engine {

namespace {
// The font configuration's file for a family pattern ("Noto Sans:bold"), or empty.
std::string MatchFamily(FcConfig* config, const char* family) {
    std::string out;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (pattern == nullptr) return out;
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
            out = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return out;
}

// The error_code overload does not throw on a file system error such as an unreadable directory;
// the path then counts as absent.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void ResolveOne(FcConfig* config, std::string& path, const char* family) {
    if (Exists(path) || config == nullptr) return;
    if (std::string found = MatchFamily(config, family); !found.empty() && Exists(found)) path = found;
}

// Face order inside the CJK collection file.
int CjkFace(FontScript script) {
    // Latin and Thai reach the default too: face 0 is the first face of their own files, and
    // Japanese is face 0 of the collection.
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
    // A configuration of our own, loaded once for all the families and released after.
    const auto owned = [&] {
        const bool all = Exists(wanted.latin) && Exists(wanted.thai) && Exists(wanted.cjk) &&
                         Exists(wanted.latinBold) && Exists(wanted.thaiBold) && Exists(wanted.cjkBold) &&
                         Exists(wanted.icons);
        return all ? nullptr : FcInitLoadConfigAndFonts();
    }();
    ResolveOne(owned, wanted.latin, "Noto Sans");
    ResolveOne(owned, wanted.thai, "Noto Sans Thai");
    ResolveOne(owned, wanted.cjk, "Noto Sans CJK JP");
    ResolveOne(owned, wanted.latinBold, "Noto Sans:bold");
    ResolveOne(owned, wanted.thaiBold, "Noto Sans Thai:bold");
    ResolveOne(owned, wanted.cjkBold, "Noto Sans CJK JP:bold");
    ResolveOne(owned, wanted.icons, "FontAwesome");
    if (owned != nullptr) FcConfigDestroy(owned);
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
    // Regular scripts take slots 0 to 5, bold ones 6 to 11 and icons 12: Korean bold is 3 + 6 = 9.
    // AnySize repeats this formula, and both depend on the order of FontScript.
    const size_t index =
        face == TextFace::Icon ? 12 : static_cast<size_t>(script) + (face == TextFace::Bold ? 6 : 0);
    Slot& slot = slots[index];
    // A failed open is remembered, so a missing file is not tried again for each label.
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
    // One font object serves all sizes of its slot, so a pointer handed out earlier changes size
    // with it. The size is recorded only on success, so a failed resize is tried again next time.
    if (slot.size != pixelSize && TTF_SetFontSize(slot.font, pixelSize) == 0) slot.size = pixelSize;
    return slot.font;
}

TTF_Font* FontSet::AnySize(FontScript script, TextFace face) {
    const size_t index =
        face == TextFace::Icon ? 12 : static_cast<size_t>(script) + (face == TextFace::Bold ? 6 : 0);
    if (slots[index].font != nullptr) return slots[index].font;
    return Get(script, face, 24);
}

// Without a font, all characters from U+0020 up count as missing. Repeats are kept, in text order.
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
