// The in-memory profile: the saved fields in masked form, and the conversions to and from the saved record.
#pragma once

#include "game/boot/Masked.h"
#include "game/boot/ProfileRecords.h"

#include <vector>

namespace moorwake::game {

struct UserData {
    MaskedString nickname;
    MaskedInt exp;
    MaskedInt corn;
    MaskedInt skinIdx;
    std::vector<MaskedInt> lockedSkins;
    std::vector<MaskedInt> unlockedSkins;
    MaskedString lastAdViewDateTimeStr;
    MaskedInt todayAdViewCnt;
    MaskedInt rewardCorn;
};

// Both conversions sort the two skin lists ascending.
UserData ToUserData(UserInfo info);
UserInfo ToUserInfo(const UserData& data);

} // namespace moorwake::game
