// The lobby's timed corn bonus: after each watched ad the button counts five minutes down, then offers the
// next bonus; once ten ads are counted for the day it says the rewards are used up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/boot/DateTimeText.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace moorwake::engine {
class Button;
class Text;
} // namespace moorwake::engine

namespace moorwake::game {

inline constexpr std::chrono::seconds REWARD_INTERVAL{5 * 60};
inline constexpr int32_t REWARD_ADS_PER_DAY = 10;
inline constexpr int32_t REWARD_BONUS_MIN = 200;
inline constexpr int32_t REWARD_BONUS_SPREAD = 100; // 200 to 299

// Whole seconds left of the wait after the ad watched at `base`. A clock set back before `base` waits the
// full interval, not longer.
std::chrono::seconds RewardRemaining(UtcTime now, UtcTime base);
// Minutes, ":" and two-digit seconds (4:07).
std::string CountdownText(std::chrono::seconds remaining);

class RewardBtn : public engine::Component {
  public:
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Text> timerAndRewardTxt;
    UtcTime baseDateTime{};

    void Start() override;
    void OnDestroy() override;
    // The ads manager's report of a rewarded ad.
    void OnFinishRewardAd(bool isSuccess);

    // What the button offers now, for tests: the wait, the bonus, or the day's end.
    enum class Phase { CountingDown, Offering, Exhausted };
    Phase State() const { return phase; }

  private:
    void StartCountdown();
    engine::Routine Countdown();
    void SetInteractable(bool on);
    uint64_t routine = 0;
    Phase phase = Phase::CountingDown;
    engine::Subscription adSub, languageSub;
};

} // namespace moorwake::game
