// Where a line of text may break and where the characters a reader sees end, by the Unicode rules and the
// dictionaries of languages written without spaces (Thai), on ICU.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace moorwake::engine::text {

// Byte offsets after which a line may break, in order, ending with the text's size (a non-empty text);
// Korean breaks between words only.
// Malformed UTF-8 is read as U+FFFD.
std::vector<size_t> LineBreaks(std::string_view utf8);
// The byte offset where the last grapheme (a letter with its marks, an emoji sequence) starts; 0 for an
// empty text. Removing from there removes what the reader sees as one character.
size_t LastGraphemeStart(std::string_view utf8);

} // namespace moorwake::engine::text
