// The in-memory profile: the saved fields in masked form, and the conversions to and from the saved record.
#pragma once

#include "game/boot/Obscured.h"
#include "game/boot/ProfileRecords.h"

#include <vector>

namespace moorwake::game {

struct UserData {
    ObscuredString nickname;
    ObscuredInt exp;
    ObscuredInt corn;
    ObscuredInt skinIdx;
    std::vector<ObscuredInt> lockedSkins;
    std::vector<ObscuredInt> unlockedSkins;
    ObscuredString lastAdViewDateTimeStr;
    ObscuredInt todayAdViewCnt;
    ObscuredInt rewardCorn;
};

// Both conversions sort the two skin lists ascending.
UserData ToUserData(UserInfo info);
UserInfo ToUserInfo(const UserData& data);

} // namespace moorwake::game
