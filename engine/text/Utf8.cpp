// Decoding on ICU's UTF-8 macros, which reject every ill-formed sequence.
#include "engine/text/Utf8.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace moorwake::engine::text {

CodePoint DecodeAt(std::string_view s, size_t at) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
    const auto length = static_cast<int32_t>(s.size());
    auto i = static_cast<int32_t>(at);
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    CodePoint cp;
    cp.length = static_cast<size_t>(i) - at;
    cp.valid = c >= 0;
    cp.value = cp.valid ? static_cast<char32_t>(c) : REPLACEMENT;
    return cp;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const CodePoint cp = DecodeAt(s, i);
        if (!cp.valid) return false;
        i += cp.length;
    }
    return true;
}

std::string ToValidUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const CodePoint cp = DecodeAt(s, i);
        out.append(cp.valid ? s.substr(i, cp.length) : std::string_view("\xEF\xBF\xBD"));
        i += cp.length;
    }
    return out;
}

size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    ForEachCodePoint(s, [&n](const CodePoint&, size_t) { ++n; });
    return n;
}

} // namespace moorwake::engine::text
