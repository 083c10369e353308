// UTF-8 read one code point at a time, with every malformed sequence caught: the one decoder of the tree.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace moorwake::engine::text {

constexpr char32_t REPLACEMENT = 0xFFFD;

struct CodePoint {
    char32_t value = 0; // REPLACEMENT where the bytes are not well-formed UTF-8
    size_t length = 0;  // bytes taken, at least 1 while any are left
    bool valid = false; // false: a stray continuation, a cut or overlong sequence, a surrogate, past U+10FFFF
};

// The code point that starts at byte `at` of `s` (at < s.size()).
CodePoint DecodeAt(std::string_view s, size_t at);
// Every byte belongs to a well-formed sequence.
bool IsValidUtf8(std::string_view s);
// The text with each malformed sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view s);
size_t CodePointCount(std::string_view s);

// Calls f(CodePoint, byteOffset) for each code point in order.
template <typename F> void ForEachCodePoint(std::string_view s, F&& f) {
    for (size_t i = 0; i < s.size();) {
        const CodePoint cp = DecodeAt(s, i);
        f(cp, i);
        i += cp.length;
    }
}

} // namespace moorwake::engine::text
