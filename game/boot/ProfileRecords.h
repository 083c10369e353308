// The two saved records: the profile (UserInfo) and the options (OptionInfo), as plain values, and the
// ranges a profile's values must keep.
#pragma once

#include "game/boot/Enums.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moorwake::game {

struct UserInfo {
    std::string nickname;
    int32_t exp = 0;
    int32_t corn = 0;
    int32_t skinIdx = 0;
    std::vector<int32_t> lockedSkins;
    std::vector<int32_t> unlockedSkins;
    std::string lastAdViewDateTimeStr;
    int32_t todayAdViewCnt = 0;
    int32_t rewardCorn = 0;
    bool operator==(const UserInfo&) const = default;
};

struct OptionInfo {
    float volume = 0.5f;
    float sightSensor = 150.0f;
    float wideOffset = 0.0f;
    PerfomanceLevel performLv = PerfomanceLevel::Medium;
    LanguageCode langHeader = LanguageCode::eng;
    ServerCode serverCode = ServerCode::best;
    bool operator==(const OptionInfo&) const = default;
};

// An inclusive range of a profile number. The game only ever writes values inside it, so a stored value
// outside it means the record was damaged or edited.
struct IntRange {
    int32_t lo;
    int32_t hi;
    bool Contains(int64_t v) const { return v >= lo && v <= hi; }
    int32_t Clamp(int64_t v) const { return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v)); }
};

inline constexpr IntRange EXP_RANGE{0, std::numeric_limits<int32_t>::max()};
inline constexpr IntRange CORN_RANGE{0, std::numeric_limits<int32_t>::max()};
inline constexpr IntRange SKIN_RANGE{0, SKIN_COUNT - 1};
inline constexpr IntRange AD_VIEW_COUNT_RANGE{0, std::numeric_limits<int32_t>::max()};
// 0 means a new amount is due.
inline constexpr IntRange REWARD_CORN_RANGE{0, std::numeric_limits<int32_t>::max()};

// value + delta computed exactly, then held inside range: a reward never wraps corn round to a debt.
int32_t SaturatingAdd(int32_t value, int32_t delta, IntRange range);

// Removes control characters (U+0000-U+001F, U+007F, U+0080-U+009F): a name must not break a chat line or
// a label in two.
std::string StripControlCharacters(std::string_view text);
// Why the room server would refuse this nickname (too long, not UTF-8, control characters), or nullopt
// when it takes it. An empty nickname is taken: the lobby enters rooms with a generated one.
std::optional<std::string> NicknameProblem(std::string_view nickname);
// Why a profile cannot be the player's (a value out of its range, a skin in two places, a refused
// nickname), or nullopt when every value is in range.
std::optional<std::string> ProfileProblem(const UserInfo& info);

// Field names are the record's keys (the cloud save uses the same). Reading is strict: a missing field,
// a wrong type, a number that is not a 32-bit integer, a value out of its range or an enumeration value
// out of range throws, so a damaged record is never half-read. A profile's nickname is read with its
// control characters removed.
void to_json(nlohmann::json& j, const UserInfo& info);
void from_json(const nlohmann::json& j, UserInfo& info);
void to_json(nlohmann::json& j, const OptionInfo& info);
void from_json(const nlohmann::json& j, OptionInfo& info);

} // namespace moorwake::game
