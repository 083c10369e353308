// Script detection over UTF-8 text.
#include "engine/platform/FontScript.h"

#include <cstdint>

namespace moorwake::engine {

namespace {
// Decodes one code point at text[i], advancing i; 0xFFFD for a malformed sequence.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead's high bits tell how many bytes follow, and its remaining bits start the value.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07u;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= text.size()) { // truncated at the end of the text
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a possible start: E6 41 42 yields 0xFFFD, then A and B.
            ++i;
            return 0xFFFD;
        }
        // Each following byte adds six bits: E6 9D B1 goes 0x6, 0x19D, 0x6771.
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

bool IsKana(uint32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0xFF66 && cp <= 0xFF9F);
}
bool IsHangul(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xAC00 && cp <= 0xD7AF);
}
// The ranges take in CJK punctuation and full-width forms, so a lone full-width sign counts as
// shared too. 0xFF66 to 0xFF9F is left to IsKana.
bool IsSharedCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x2FDF) || (cp >= 0x3000 && cp <= 0x303F) ||
           (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF65) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}
bool IsThai(uint32_t cp) {
    return cp >= 0x0E00 && cp <= 0x0E7F;
}
} // namespace

// The first Thai, kana or Hangul character settles the answer and the rest is not read. With none
// of them, one shared character gives hanScript; otherwise the result is Latin, also for empty
// text, malformed bytes and other scripts.
FontScript DetectFontScript(std::string_view utf8, FontScript hanScript) {
    bool sharedCjk = false;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x80) continue;
        if (IsThai(cp)) return FontScript::Thai;
        if (IsKana(cp)) return FontScript::Japanese;
        if (IsHangul(cp)) return FontScript::Korean;
        // A shared character alone does not decide: "東京へ" is Japanese because of its kana.
        if (IsSharedCjk(cp)) sharedCjk = true;
    }
    return sharedCjk ? hanScript : FontScript::Latin;
}

} // namespace moorwake::engine
