// The lobby's claim of the timed bonus: the reward button asks the ads manager for a rewarded ad, and a
// watched ad pays the bonus drawn by the button's countdown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace moorwake::game {

class TimedRewardClaim : public engine::Component {
  public:
    // Bound to the reward button.
    void OnClickRewardBtn();
    // Pays GameManager.RewardCorn once, shows it in the reward popup, counts the ad for the day and saves.
    // An ad not watched to the end pays nothing.
    void OnFinishAdReward(bool isSuccess);
    void OnDestroy() override { adSub.Reset(); }

  private:
    engine::Subscription adSub;
};

} // namespace moorwake::game
