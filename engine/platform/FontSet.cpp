// Opening fonts per script, with the CJK collection's face chosen per region.
#include "engine/platform/FontSet.h"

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

void ResolveOne(std::string& path, const char* family) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return;
    if (std::string found = MatchFamily(family); !found.empty() && std::filesystem::exists(found, ec))
        path = found;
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
} // namespace

FontPaths FontPaths::Resolve(FontPaths wanted) {
    ResolveOne(wanted.latin, "Noto Sans");
    ResolveOne(wanted.thai, "Noto Sans Thai");
    ResolveOne(wanted.cjk, "Noto Sans CJK JP");
    return wanted;
}

FontSet::FontSet(FontPaths fontPaths) : paths(std::move(fontPaths)) {}

FontSet::~FontSet() {
    for (auto& slot : slots) {
        if (slot.font != nullptr) TTF_CloseFont(slot.font);
    }
}

TTF_Font* FontSet::Get(FontScript script, int pixelSize) {
    Slot& slot = slots[static_cast<size_t>(script)];
    if (slot.failed) return nullptr;
    if (slot.font == nullptr) {
        const std::string& file = script == FontScript::Latin  ? paths.latin
                                  : script == FontScript::Thai ? paths.thai
                                                               : paths.cjk;
        slot.font = TTF_OpenFontIndex(file.c_str(), pixelSize, CjkFace(script));
        if (slot.font == nullptr) {
            slot.failed = true;
            return nullptr;
        }
        slot.size = pixelSize;
    }
    if (slot.size != pixelSize && TTF_SetFontSize(slot.font, pixelSize) == 0) slot.size = pixelSize;
    return slot.font;
}

} // namespace moorwake::engine
