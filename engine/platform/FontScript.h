// Which of our fonts can draw a text: the font library has no fallback, so each label picks one by script.
#pragma once

#include <string_view>

namespace moorwake::engine {

// Latin covers the Latin, Greek and Cyrillic alphabets (with Vietnamese); the CJK scripts share one
// collection file whose faces differ in the regional shapes of shared characters.
enum class FontScript { Latin, Thai, Japanese, Korean, SimplifiedChinese, TraditionalChinese };

// The script of the first character that needs a special font. Kana means Japanese and Hangul Korean;
// characters shared by the CJK languages (ideographs, CJK punctuation, full-width forms) take hanScript,
// which the current language decides. Malformed UTF-8 is skipped byte by byte.
FontScript DetectFontScript(std::string_view utf8, FontScript hanScript);

} // namespace moorwake::engine
