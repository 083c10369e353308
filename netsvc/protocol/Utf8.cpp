// UTF-8 checks for texts that come off the wire.
#include "netsvc/protocol/Utf8.h"

#include <unicode/utf8.h>

#include <climits>
#include <cstdint>

namespace moorwake::netsvc {

// ICU's decoder rejects stray continuations, cut and overlong sequences, surrogates and values past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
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
