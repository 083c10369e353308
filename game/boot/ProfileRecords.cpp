// JSON form of the saved records.
#include "game/boot/ProfileRecords.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace moorwake::game {

namespace {
// A stored number must be a whole number that fits 32 bits: 1.5 is not truncated and 2^32 + 5 does not wrap
// round to 5.
int32_t AsInt32(const nlohmann::json& v, const std::string& what) {
    // True for signed and unsigned integers but not for floating-point values, so 5.0 is refused
    // as well as 1.5.
    if (!v.is_number_integer())
        throw nlohmann::json::type_error::create(302, what + " is not a whole number", &v);
    constexpr auto MAX = static_cast<int64_t>(std::numeric_limits<int32_t>::max());
    constexpr auto MIN = static_cast<int64_t>(std::numeric_limits<int32_t>::min());
    // The parser keeps non-negative integers as unsigned. Reading 18446744073709551615 as int64_t
    // would give -1 and pass the check, so unsigned values are compared as unsigned, where no
    // lower bound is needed.
    const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(MAX)
                                             : v.get<int64_t>() >= MIN && v.get<int64_t>() <= MAX;
    if (!fits) throw nlohmann::json::out_of_range::create(406, what + " does not fit 32 bits", &v);
    return static_cast<int32_t>(v.get<int64_t>());
}

// at() throws when the key is missing, so an absent number is not taken for 0.
int32_t ReadInt32(const nlohmann::json& j, const char* key) {
    return AsInt32(j.at(key), key);
}

std::vector<int32_t> ReadInt32List(const nlohmann::json& j, const char* key) {
    const nlohmann::json& list = j.at(key);
    if (!list.is_array())
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not a list", &list);
    std::vector<int32_t> out;
    out.reserve(list.size());
    for (const nlohmann::json& item : list)
        out.push_back(AsInt32(item, std::string("an entry of ") + key));
    return out;
}
constexpr double FLOAT_MAX = std::numeric_limits<float>::max();

// A stored decimal within [lo, hi]: 1e300 would become infinity as a float, and a volume past 1 is none.
float ReadFloat(const nlohmann::json& j, const char* key, double lo, double hi) {
    const nlohmann::json& v = j.at(key);
    if (!v.is_number())
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not a number", &v);
    const double value = v.get<double>();
    if (!std::isfinite(value) || value < lo || value > hi) {
        throw nlohmann::json::out_of_range::create(406,
                                                   std::string(key) + " " + v.dump() + " is outside " +
                                                       nlohmann::json(lo).dump() + ".." +
                                                       nlohmann::json(hi).dump(),
                                                   &v);
    }
    return static_cast<float>(value);
}
} // namespace

// from_json needs every key written here. A key added to both would make records saved before it
// unreadable, unless the reader allows for its absence.
void to_json(nlohmann::json& j, const UserInfo& info) {
    j = nlohmann::json{{"nickname", info.nickname},
                       {"exp", info.exp},
                       {"corn", info.corn},
                       {"skinIdx", info.skinIdx},
                       {"lockedSkins", info.lockedSkins},
                       {"unlockedSkins", info.unlockedSkins},
                       {"lastAdViewDateTimeStr", info.lastAdViewDateTimeStr},
                       {"todayAdViewCnt", info.todayAdViewCnt},
                       {"rewardCorn", info.rewardCorn}};
}

void from_json(const nlohmann::json& j, UserInfo& info) {
    // Filled apart from the caller's object and moved over at the end, so a throw on the way
    // leaves info as it was.
    UserInfo out;
    // Names saved before control characters were refused keep their progress; only the characters go.
    out.nickname = StripControlCharacters(j.at("nickname").get<std::string>());
    out.exp = ReadInt32(j, "exp");
    out.corn = ReadInt32(j, "corn");
    out.skinIdx = ReadInt32(j, "skinIdx");
    out.lockedSkins = ReadInt32List(j, "lockedSkins");
    out.unlockedSkins = ReadInt32List(j, "unlockedSkins");
    j.at("lastAdViewDateTimeStr").get_to(out.lastAdViewDateTimeStr);
    out.todayAdViewCnt = ReadInt32(j, "todayAdViewCnt");
    out.rewardCorn = ReadInt32(j, "rewardCorn");
    // Reported as a JSON error so the loader treats it like any other damaged record.
    if (auto problem = ProfileProblem(out)) throw nlohmann::json::other_error::create(501, *problem, &j);
    info = std::move(out);
}

void to_json(nlohmann::json& j, const OptionInfo& info) {
    // The enumerations are stored as their numbers, so renumbering the enumerators would change
    // what existing records mean.
    j = nlohmann::json{{"volume", info.volume},
                       {"sightSensor", info.sightSensor},
                       {"wideOffset", info.wideOffset},
                       {"performLv", static_cast<int32_t>(info.performLv)},
                       {"langHeader", static_cast<int32_t>(info.langHeader)},
                       {"serverCode", static_cast<int32_t>(info.serverCode)}};
}

void from_json(const nlohmann::json& j, OptionInfo& info) {
    OptionInfo out;
    out.volume = ReadFloat(j, "volume", 0.0, 1.0);
    out.sightSensor = ReadFloat(j, "sightSensor", -FLOAT_MAX, FLOAT_MAX);
    out.wideOffset = ReadFloat(j, "wideOffset", -FLOAT_MAX, FLOAT_MAX);
    try {
        out.performLv = PerfomanceLevelFromInt(ReadInt32(j, "performLv"), "performLv");
        out.langHeader = LanguageCodeFromInt(ReadInt32(j, "langHeader"), "langHeader");
        out.serverCode = ServerCodeFromInt(ReadInt32(j, "serverCode"), "serverCode");
    } catch (const std::out_of_range& ex) {
        // Reported as a JSON error so the loader treats it like any other damaged record.
        throw nlohmann::json::other_error::create(501, ex.what(), &j);
    }
    info = out;
}

} // namespace moorwake::game
