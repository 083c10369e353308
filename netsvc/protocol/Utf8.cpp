// UTF-8 checks for texts that come off the wire.
#include "netsvc/protocol/Utf8.h"

#include <cstdint>

namespace moorwake::netsvc {

// Both functions walk the text by bytes and share no state. IsValidUtf8 decodes each sequence to a
// code point and checks it, while HasControlCharacters compares raw bytes, so its matches are sure
// to be whole characters only in text that IsValidUtf8 accepts. Empty text is valid and has no
// controls.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        uint32_t codePoint = 0;
        uint32_t minimum = 0;
        if ((c & 0xE0U) == 0xC0U) {
            length = 2, codePoint = c & 0x1FU, minimum = 0x80;
        } else if ((c & 0xF0U) == 0xE0U) {
            length = 3, codePoint = c & 0x0FU, minimum = 0x800;
        } else if ((c & 0xF8U) == 0xF0U) {
            length = 4, codePoint = c & 0x07U, minimum = 0x10000;
        } else {
            return false;
        }
        // Must precede the loop, which would otherwise read past the end when the last sequence is
        // cut short.
        if (i + length > n) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<uint8_t>(text[i + k]);
            if ((cc & 0xC0U) != 0x80U) return false;
            codePoint = (codePoint << 6U) | (cc & 0x3FU);
        }
        // The minimum catches overlong forms: C1 81 decodes to 0x41, below the 0x80 a two-byte
        // form must reach.
        if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool HasControlCharacters(std::string_view text) {
    // Past the end this gives 0, which no pattern below accepts as a second or third byte.
    const auto at = [&](std::size_t i) { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const uint8_t c = at(i);
        if (c < 0x20 || c == 0x7F) return true;
        const uint8_t next = at(i + 1);
        const uint8_t last = at(i + 2);
        if (c == 0xC2 && next >= 0x80 && next <= 0x9F) return true; // U+0080..U+009F
        if (c == 0xD8 && next == 0x9C) return true;                 // U+061C arabic letter mark
        if (c == 0xE2 && next == 0x80 && ((last >= 0x8E && last <= 0x8F) || (last >= 0xA8 && last <= 0xAE)))
            return true; // U+200E, U+200F, U+2028..U+202E
        if (c == 0xE2 && next == 0x81 && last >= 0xA6 && last <= 0xA9) return true; // U+2066..U+2069
    }
    return false;
}

} // namespace moorwake::netsvc
