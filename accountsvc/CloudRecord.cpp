// The profile's shape and ranges, held by the server so that no client can store what the game refuses.
#include "accountsvc/CloudRecord.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <set>

namespace moorwake::accountsvc {

namespace {
constexpr std::array<const char*, 9> KEYS = {
    "nickname",       "exp",       "corn", "skinIdx", "lockedSkins", "unlockedSkins", "lastAdViewDateTimeStr",
    "todayAdViewCnt", "rewardCorn"};

bool IsInt32(const nlohmann::json& v, int64_t lo, int64_t hi) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(hi);
    const int64_t x = v.get<int64_t>();
    return x >= lo && x <= hi;
}

bool HasControlCharacter(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7f) return true;
        // U+0080..U+009F are C2 80..C2 9F in UTF-8.
        if (c == 0xc2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) <= 0x9f) return true;
    }
    return false;
}
} // namespace

std::optional<std::string> UserInfoProblem(const nlohmann::json& r, const RecordLimits& limits) {
    if (!r.is_object()) return "the record is not a JSON object";
    for (const char* key : KEYS)
        if (!r.contains(key)) return std::string("the record has no ") + key;
    for (const auto& [key, value] : r.items()) {
        bool known = false;
        for (const char* k : KEYS)
            known = known || key == k;
        if (!known) return "the record has an unknown key";
    }
    constexpr int64_t MAX32 = std::numeric_limits<int32_t>::max();
    const auto& nick = r["nickname"];
    if (!nick.is_string()) return "nickname is not text";
    const auto& nickText = nick.get_ref<const std::string&>();
    if (nickText.size() > limits.maxNicknameBytes) return "nickname is too long";
    if (HasControlCharacter(nickText)) return "nickname holds control characters";
    const auto& date = r["lastAdViewDateTimeStr"];
    if (!date.is_string()) return "lastAdViewDateTimeStr is not text";
    if (date.get_ref<const std::string&>().size() > limits.maxDateTextBytes ||
        HasControlCharacter(date.get_ref<const std::string&>()))
        return "lastAdViewDateTimeStr is not a date";
    for (const char* key : {"exp", "corn", "todayAdViewCnt", "rewardCorn"})
        if (!IsInt32(r[key], 0, MAX32)) return std::string(key) + " is not a whole number from 0 to 2^31-1";
    const int64_t lastSkin = limits.skinCount - 1;
    if (!IsInt32(r["skinIdx"], 0, lastSkin)) return "skinIdx is not a skin";
    std::set<int64_t> seen{r["skinIdx"].get<int64_t>()};
    for (const char* key : {"lockedSkins", "unlockedSkins"}) {
        const auto& list = r[key];
        if (!list.is_array()) return std::string(key) + " is not a list";
        for (const auto& s : list) {
            if (!IsInt32(s, 0, lastSkin)) return std::string(key) + " holds something that is not a skin";
            if (!seen.insert(s.get<int64_t>()).second) return "a skin is listed twice";
        }
    }
    return std::nullopt;
}

Kept ResolveSave(int64_t baseRevision, int64_t incomingPlayedSeconds, int64_t cloudRevision,
                 int64_t cloudPlayedSeconds) {
    if (baseRevision == cloudRevision) return Kept::Incoming;
    return incomingPlayedSeconds > cloudPlayedSeconds ? Kept::Incoming : Kept::Cloud;
}

} // namespace moorwake::accountsvc
