// The one way the game talks to the ads SDK: interstitials at breaks of play and rewarded ads for corn.
// Showing reports at once that the ad finished (and a rewarded ad as earned): no ad is put on screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/AdSdk.h"

#include <memory>
#include <string>

namespace moorwake::game {

class AdMgr : public engine::Component {
  public:
    static AdMgr* Instance(engine::World& world);

    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;

    bool IsInit() const { return adObjectsMade; }
    void Init();
    void ShowInterstitialAds() { OnFinishInterstitialAd.Invoke(true); }
    void ShowRewardedAds() { OnFinishRewardAd.Invoke(true); }
    void Release() { interstitialLoaded = false; }

    engine::Event<bool> OnFinishInterstitialAd;
    engine::Event<> OnShowInterstitialAdFail;
    engine::Event<bool> OnFinishRewardAd;

    void Start() override;
    void OnDestroy() override;

  private:
    std::unique_ptr<AdSdk> sdk;
    bool adObjectsMade = false;
    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
};

} // namespace moorwake::game
