// Conversions between the saved profile and the in-memory one.
#include "game/boot/UserData.h"

#include <algorithm>

namespace moorwake::game {

// Moves the profile between its saved form and its masked in-memory form, field by field in both
// directions. A field added to one function must be added to the other, or it is lost on the next
// save. The skin lists are sorted both ways, here on the by-value copy, so the caller's record
// keeps its order.
UserData ToUserData(UserInfo info) {
    std::sort(info.lockedSkins.begin(), info.lockedSkins.end());
    std::sort(info.unlockedSkins.begin(), info.unlockedSkins.end());
    UserData d;
    d.nickname.Set(info.nickname);
    d.exp.Set(info.exp);
    d.corn.Set(info.corn);
    d.skinIdx.Set(info.skinIdx);
    for (int32_t s : info.lockedSkins)
        d.lockedSkins.emplace_back(s);
    for (int32_t s : info.unlockedSkins)
        d.unlockedSkins.emplace_back(s);
    d.lastAdViewDateTimeStr.Set(info.lastAdViewDateTimeStr);
    d.todayAdViewCnt.Set(info.todayAdViewCnt);
    d.rewardCorn.Set(info.rewardCorn);
    return d;
}

UserInfo ToUserInfo(const UserData& d) {
    UserInfo info;
    info.nickname = d.nickname.Get();
    info.exp = d.exp;
    info.corn = d.corn;
    info.skinIdx = d.skinIdx;
    for (const auto& s : d.lockedSkins)
        info.lockedSkins.push_back(s);
    for (const auto& s : d.unlockedSkins)
        info.unlockedSkins.push_back(s);
    // Sorted again because the in-memory lists may have changed order; records with the same skins
    // then compare equal.
    std::sort(info.lockedSkins.begin(), info.lockedSkins.end());
    std::sort(info.unlockedSkins.begin(), info.unlockedSkins.end());
    info.lastAdViewDateTimeStr = d.lastAdViewDateTimeStr.Get();
    info.todayAdViewCnt = d.todayAdViewCnt;
    info.rewardCorn = d.rewardCorn;
    return info;
}

} // namespace moorwake::game
