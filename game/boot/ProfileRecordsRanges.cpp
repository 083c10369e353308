// The ranges of the profile's values and the room server's rules for nicknames, checked before a
// profile is taken from storage and before a nickname is kept.
#include "game/boot/ProfileRecords.h"

#include "netsvc/protocol/Utf8.h"
#include "netsvc/protocol/WireLimits.h"

#include <set>

namespace moorwake::game {

// Decides which profile values are acceptable. ProfileProblem asks NicknameProblem first, then
// checks the numbers and the skin lists, and returns the first problem found. SaturatingAdd keeps
// a sum inside its range by adding in 64 bits before clamping: 2147483647 + 5 stays 2147483647,
// and 3 - 10 in a range from 0 gives 0.
int32_t SaturatingAdd(int32_t value, int32_t delta, IntRange range) {
    return range.Clamp(static_cast<int64_t>(value) + static_cast<int64_t>(delta));
}

std::string StripControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed; a byte from 0x80 up would then be negative and be dropped by
        // the test below 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) continue;
        // U+0080-U+009F are encoded as C2 80 - C2 9F.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                // Skips the second byte too, so both go together. C2 A0 lies outside the range and
                // is kept whole.
                ++i;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<std::string> NicknameProblem(std::string_view nickname) {
    const size_t maxBytes = netsvc::WireLimits{}.maxNameBytes;
    if (nickname.size() > maxBytes)
        return "the nickname is longer than " + std::to_string(maxBytes) + " bytes";
    if (!netsvc::IsValidUtf8(nickname)) return std::string("the nickname is not UTF-8 text");
    // Stripping only removes bytes, so an equal size means nothing was found. UTF-8 is checked
    // first, so a C2 byte here does begin a two-byte character.
    if (StripControlCharacters(nickname).size() != nickname.size())
        return std::string("the nickname holds control characters");
    return std::nullopt;
}

namespace {
std::optional<std::string> OutOfRange(const char* field, int64_t value, IntRange range) {
    if (range.Contains(value)) return std::nullopt;
    // A corn of -3 gives "corn -3 is outside 0..2147483647".
    return std::string(field) + " " + std::to_string(value) + " is outside " + std::to_string(range.lo) +
           ".." + std::to_string(range.hi);
}
} // namespace

std::optional<std::string> ProfileProblem(const UserInfo& info) {
    if (auto p = NicknameProblem(info.nickname)) return p;
    if (auto p = OutOfRange("exp", info.exp, EXP_RANGE)) return p;
    if (auto p = OutOfRange("corn", info.corn, CORN_RANGE)) return p;
    if (auto p = OutOfRange("skinIdx", info.skinIdx, SKIN_RANGE)) return p;
    if (auto p = OutOfRange("todayAdViewCnt", info.todayAdViewCnt, AD_VIEW_COUNT_RANGE)) return p;
    if (auto p = OutOfRange("rewardCorn", info.rewardCorn, REWARD_CORN_RANGE)) return p;
    // Every skin is in one place only: worn, owned or locked.
    std::set<int32_t> seen{info.skinIdx};
    // The set starts with the worn skin, so with skinIdx 2 an unlocked list of 1, 2 is refused at
    // the 2.
    for (const auto* list : {&info.unlockedSkins, &info.lockedSkins}) {
        for (int32_t s : *list) {
            if (auto p = OutOfRange("a listed skin", s, SKIN_RANGE)) return p;
            if (!seen.insert(s).second) return "skin " + std::to_string(s) + " is listed twice";
        }
    }
    return std::nullopt;
}

} // namespace moorwake::game
