// Paying the timed bonus after a rewarded ad.
#include "game/ui/lobby/TimedRewardClaim.h"

#include "engine/core/World.h"
#include "game/boot/GameManager.h"
#include "game/services/AdMgr.h"

namespace moorwake::game {

void TimedRewardClaim::OnClickRewardBtn() {
    AdMgr* ads = AdMgr::Instance(world());
    if (ads == nullptr) return;
    // Attached after the reward button's own handler, so the button restarts its countdown first.
    adSub = ads->OnFinishRewardAd.Subscribe([this](bool success) { OnFinishAdReward(success); });
    ads->ShowRewardedAds();
}

void TimedRewardClaim::OnFinishAdReward(bool isSuccess) {
    adSub.Reset();
    if (!isSuccess) return;
    auto& statics = GameManager::Statics(world());
    const int32_t amount = statics.RewardCorn();
    statics.GetCorn(amount);
    statics.OnRewardReceive.Invoke(amount);
    statics.SetRewardCorn(0);
    statics.SetTodayAdViewCnt(statics.TodayAdViewCnt() + 1);
    statics.SaveUserInfoData();
}

} // namespace moorwake::game
