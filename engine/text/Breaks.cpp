// ICU's break iterators over UTF-8 text without copying it to UTF-16.
#include "engine/text/Breaks.h"

#include "engine/text/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <cstdint>
#include <memory>

namespace moorwake::engine::text {

namespace {
enum class Kind { Line, Grapheme };

bool IsHangul(UChar32 c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

// Korean is written with spaces between its words and breaks only there, never between two syllables of
// a word (the default rules would allow both).
bool InsideKoreanWord(std::string_view utf8, size_t at) {
    if (at == 0 || at >= utf8.size()) return false;
    size_t start = at - 1; // the previous code point's lead byte
    while (start > 0 && at - start < 4 && (static_cast<unsigned char>(utf8[start]) & 0xC0U) == 0x80U)
        --start;
    const CodePoint before = DecodeAt(utf8, start);
    const CodePoint after = DecodeAt(utf8, at);
    const auto prev = static_cast<UChar32>(before.value), next = static_cast<UChar32>(after.value);
    return IsHangul(prev) && IsHangul(next);
}

// One iterator per thread and kind: making one loads its rules, and labels are measured every frame.
icu::BreakIterator* Iterator(Kind kind) {
    thread_local std::unique_ptr<icu::BreakIterator> line, grapheme;
    auto& slot = kind == Kind::Line ? line : grapheme;
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(kind == Kind::Line
                       ? icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status)
                       : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) slot.reset();
    }
    return slot.get();
}

// Points the iterator at the text; false when ICU cannot read it.
bool Attach(icu::BreakIterator& it, std::string_view utf8, UText*& ut) {
    UErrorCode status = U_ZERO_ERROR;
    ut = utext_openUTF8(nullptr, utf8.data(), static_cast<int64_t>(utf8.size()), &status);
    if (U_FAILURE(status)) return false;
    it.setText(ut, status);
    return U_SUCCESS(status);
}
} // namespace

std::vector<size_t> LineBreaks(std::string_view utf8) {
    std::vector<size_t> out;
    icu::BreakIterator* it = Iterator(Kind::Line);
    UText* ut = nullptr;
    if (it != nullptr && !utf8.empty() && Attach(*it, utf8, ut)) {
        for (int32_t at = it->next(); at != icu::BreakIterator::DONE; at = it->next()) {
            if (!InsideKoreanWord(utf8, static_cast<size_t>(at))) out.push_back(static_cast<size_t>(at));
        }
    }
    utext_close(ut);
    if (out.empty() || out.back() != utf8.size()) out.push_back(utf8.size());
    return out;
}

size_t LastGraphemeStart(std::string_view utf8) {
    if (utf8.empty()) return 0;
    icu::BreakIterator* it = Iterator(Kind::Grapheme);
    UText* ut = nullptr;
    size_t start = 0;
    if (it != nullptr && Attach(*it, utf8, ut)) {
        const int32_t at = it->preceding(static_cast<int32_t>(utf8.size()));
        start = at == icu::BreakIterator::DONE ? 0 : static_cast<size_t>(at);
    }
    utext_close(ut);
    return start;
}

} // namespace moorwake::engine::text
