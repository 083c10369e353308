// Script detection over UTF-8 text.
#include "engine/platform/FontScript.h"
#include "engine/text/Utf8.h"

#include <cstdint>

namespace moorwake::engine {

namespace {
// The code point at s[i] (U+FFFD for malformed bytes), advancing i past it.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    const text::CodePoint cp = text::DecodeAt(s, i);
    i += cp.length;
    return static_cast<uint32_t>(cp.value);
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
