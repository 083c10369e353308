// UTF-8 validation for texts that come off the wire.
#include "netsvc/protocol/Utf8.h"

#include <cstdint>

namespace moorwake::netsvc {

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
        if (i + length > n) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<uint8_t>(text[i + k]);
            if ((cc & 0xC0U) != 0x80U) return false;
            codePoint = (codePoint << 6U) | (cc & 0x3FU);
        }
        if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace moorwake::netsvc
