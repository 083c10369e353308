// JSON form of the saved records.
#include "game/boot/ProfileRecords.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace moorwake::game {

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
    UserInfo out;
    j.at("nickname").get_to(out.nickname);
    j.at("exp").get_to(out.exp);
    j.at("corn").get_to(out.corn);
    j.at("skinIdx").get_to(out.skinIdx);
    j.at("lockedSkins").get_to(out.lockedSkins);
    j.at("unlockedSkins").get_to(out.unlockedSkins);
    j.at("lastAdViewDateTimeStr").get_to(out.lastAdViewDateTimeStr);
    j.at("todayAdViewCnt").get_to(out.todayAdViewCnt);
    j.at("rewardCorn").get_to(out.rewardCorn);
    info = std::move(out);
}

void to_json(nlohmann::json& j, const OptionInfo& info) {
    j = nlohmann::json{{"volume", info.volume},
                       {"sightSensor", info.sightSensor},
                       {"wideOffset", info.wideOffset},
                       {"performLv", static_cast<int32_t>(info.performLv)},
                       {"langHeader", static_cast<int32_t>(info.langHeader)},
                       {"serverCode", static_cast<int32_t>(info.serverCode)}};
}

void from_json(const nlohmann::json& j, OptionInfo& info) {
    OptionInfo out;
    j.at("volume").get_to(out.volume);
    j.at("sightSensor").get_to(out.sightSensor);
    j.at("wideOffset").get_to(out.wideOffset);
    try {
        out.performLv = PerfomanceLevelFromInt(j.at("performLv").get<int32_t>(), "performLv");
        out.langHeader = LanguageCodeFromInt(j.at("langHeader").get<int32_t>(), "langHeader");
        out.serverCode = ServerCodeFromInt(j.at("serverCode").get<int32_t>(), "serverCode");
    } catch (const std::out_of_range& ex) {
        // Reported as a JSON error so the loader treats it like any other damaged record.
        throw nlohmann::json::other_error::create(501, ex.what(), &j);
    }
    info = out;
}

} // namespace moorwake::game
