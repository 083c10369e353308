// The two saved records: the profile (UserInfo) and the options (OptionInfo), as plain values.
#pragma once

#include "game/boot/Enums.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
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

// Field names are the record's keys (the cloud save uses the same). Reading is strict: a missing field,
// a wrong type or an enumeration value out of range throws, so a damaged record is never half-read.
void to_json(nlohmann::json& j, const UserInfo& info);
void from_json(const nlohmann::json& j, UserInfo& info);
void to_json(nlohmann::json& j, const OptionInfo& info);
void from_json(const nlohmann::json& j, OptionInfo& info);

} // namespace moorwake::game
