// The reward button's countdown on real-time waits, and the bonus it draws when the wait is over.
#include "game/ui/lobby/TimedRewardBtn.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/services/AdMgr.h"

#include <spdlog/logger.h>

#include <algorithm>

namespace moorwake::game {

// The min caps the wait when the clock is behind the base: 60 seconds before it would give 360 and
// becomes 300. 120 seconds after it leaves 180. Past the interval the result turns negative, which
// Countdown takes as finished.
std::chrono::seconds RewardRemaining(UtcTime now, UtcTime base) {
    return std::min(REWARD_INTERVAL, REWARD_INTERVAL - (now - base));
}

// Negative input is raised to zero and reads 0:00. 247 seconds split into 4 minutes and 7 seconds,
// and the ":0" pads the single digit.
std::string CountdownText(std::chrono::seconds remaining) {
    const auto total = std::max<int64_t>(0, remaining.count());
    const int64_t seconds = total % 60;
    return std::to_string(total / 60) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

void RewardBtn::Start() {
    auto& statics = GameManager::Statics(world());
    if (auto parsed = ParseUtc(statics.LastAdViewDateTimeStr())) {
        baseDateTime = *parsed;
    } else {
        // The profile's load guarantees a readable time; a broken one counts from now.
        world().Log().error("lobby: the last ad time \"{}\" does not parse", statics.LastAdViewDateTimeStr());
        baseDateTime = statics.NowUtc();
    }
    // Needs baseDateTime from above, since the countdown measures from it.
    StartCountdown();
    if (AdMgr* ads = AdMgr::Instance(world()))
        adSub = ads->OnFinishRewardAd.Subscribe([this](bool success) { OnFinishRewardAd(success); });
    // The countdown and the bonus are only digits and signs, so the used-up message is the one
    // text to translate again.
    languageSub = statics.OnChangeLanguageCode.Subscribe([this](LanguageCode) {
        if (GameManager::Statics(world()).TodayAdViewCnt() >= REWARD_ADS_PER_DAY && timerAndRewardTxt)
            timerAndRewardTxt->text = Services(world()).Data().GetClientAliasData("REWARD_EXHAUST");
    });
}

void RewardBtn::OnDestroy() {
    adSub.Reset();
    languageSub.Reset();
}

void RewardBtn::OnFinishRewardAd(bool isSuccess) {
    if (!isSuccess) return;
    auto& statics = GameManager::Statics(world());
    statics.UpdateLastAdViewTime();
    // Read back from the profile after the update, so the countdown uses the same stored time that
    // Start will parse next time.
    baseDateTime = ParseUtc(statics.LastAdViewDateTimeStr()).value_or(statics.NowUtc());
    StartCountdown();
}

void RewardBtn::StartCountdown() {
    // An earlier countdown is stopped first, or two routines would write the same label and
    // button. Zero means none was started.
    if (routine != 0) StopRoutine(routine);
    routine = StartRoutine(Countdown());
}

void RewardBtn::SetInteractable(bool on) {
    if (btn) btn->SetInteractable(on);
}

engine::Routine RewardBtn::Countdown() {
    auto& statics = GameManager::Statics(world());
    if (statics.TodayAdViewCnt() >= REWARD_ADS_PER_DAY) {
        phase = Phase::Exhausted;
        SetInteractable(false);
        if (timerAndRewardTxt)
            timerAndRewardTxt->text = Services(world()).Data().GetClientAliasData("REWARD_EXHAUST");
        co_return;
    }
    phase = Phase::CountingDown;
    while (true) {
        // Worked out afresh from the clock on each pass instead of counting down a number, so late
        // wake-ups add no drift.
        const auto remaining = RewardRemaining(statics.NowUtc(), baseDateTime);
        if (remaining.count() <= 0) break;
        if (timerAndRewardTxt) timerAndRewardTxt->text = CountdownText(remaining);
        SetInteractable(false);
        co_await engine::WaitRealSeconds(1.0);
    }
    SetInteractable(true);
    // A non-zero amount is a bonus still waiting to be paid, so it is offered again unchanged.
    if (statics.RewardCorn() == 0) {
        // Drawn once; it stays in the profile until an ad pays it.
        statics.SetRewardCorn(REWARD_BONUS_MIN + world().Rand().Range(0, REWARD_BONUS_SPREAD));
        statics.SaveUserInfoData();
    }
    phase = Phase::Offering;
    if (timerAndRewardTxt) timerAndRewardTxt->text = "+" + std::to_string(statics.RewardCorn());
}

} // namespace moorwake::game
