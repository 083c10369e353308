// The timed corn button and the review prompt as state: the countdown and its text, the bonus that waits
// in the profile, the day's limit, a claim, the clock across midnight and set by hand, and when the review
// prompt opens.
#include "ShopFixture.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/SystemLinks.h"
#include "game/ui/lobby/ReviewPanel.h"
#include "game/ui/lobby/TimedRewardBtn.h"

using namespace moorwake;
using game::RewardBtn;
using std::chrono::minutes;
using std::chrono::seconds;

namespace {
struct Reward : testkit::ShopClient {
    using ShopClient::ShopClient;
    RewardBtn& Btn() { return Get<RewardBtn>("RewardBtn"); }
    std::string Text() { return Get<engine::Text>("TimerAndRewardTxt").text; }
    bool Enabled() { return Get<engine::Button>("RewardBtn").Interactable(); }
    // The profile as a lobby would find it: last ad `ago` before now, with `count` ads today.
    void LastAd(seconds ago, int32_t count = 0) {
        Statics().SetLastAdViewDateTimeStr(game::FormatUtc(Statics().NowUtc() - ago));
        Statics().SetTodayAdViewCnt(count);
        ASSERT_TRUE(Statics().SaveUserInfoData());
        ReloadLobby();
    }
    int32_t Bonus() {
        const std::string t = Text();
        return t.size() > 1 && t[0] == '+' ? std::stoi(t.substr(1)) : -1;
    }
};
} // namespace

TEST(RewardCountdown, RemainingTimeAndItsText) {
    const game::UtcTime base{std::chrono::sys_days{std::chrono::year{2026} / 12 / 24}};
    struct Case {
        seconds sinceBase;
        const char* text;
    };
    for (const Case k : {Case{minutes(2), "3:00"}, Case{seconds(53), "4:07"}, Case{seconds(299), "0:01"},
                         Case{minutes(5), "0:00"}, Case{minutes(10), "0:00"},
                         // A clock set back before the last ad waits the interval once, not the gap too.
                         Case{-minutes(60), "5:00"}}) {
        EXPECT_EQ(game::CountdownText(game::RewardRemaining(base + k.sinceBase, base)), k.text)
            << k.sinceBase.count();
    }
    EXPECT_LE(game::RewardRemaining(base + minutes(10), base).count(), 0);
}

TEST(TimedReward, ACountdownEndsInABonusThatStaysUntilPaidAcrossARestart) {
    auto dir = testkit::FreshDir("ui-reward-restart");
    auto clock = std::make_shared<testkit::TestUtc>();
    int32_t bonus = 0;
    {
        Reward c(dir, clock);
        ASSERT_TRUE(c.ToLobby());
        c.Statics().SetRewardCorn(0);
        c.LastAd(minutes(2));
        EXPECT_EQ(c.Text(), "3:00");
        EXPECT_FALSE(c.Enabled());
        c.Seconds(179);
        EXPECT_EQ(c.Text(), "0:01");
        EXPECT_EQ(c.Btn().State(), RewardBtn::Phase::CountingDown);
        c.Seconds(1);
        bonus = c.Bonus();
        EXPECT_GE(bonus, 200);
        EXPECT_LE(bonus, 299);
        EXPECT_TRUE(c.Enabled());
        EXPECT_EQ(c.Statics().RewardCorn(), bonus);
        clock->start = clock->Now();
    }
    Reward next(dir, clock);
    ASSERT_TRUE(next.ToLobby());
    EXPECT_EQ(next.Bonus(), bonus);
    // Ten minutes ago is long enough: the bonus shows at the first frame.
    next.LastAd(minutes(10));
    EXPECT_EQ(next.Bonus(), bonus);
    EXPECT_TRUE(next.Enabled());
    next.game.world.reset();
    std::filesystem::remove_all(dir);
}

TEST(TimedReward, AClaimPaysOnceCountsUpInThePopupAndStartsTheWaitAgain) {
    Reward c;
    ASSERT_TRUE(c.ToLobby());
    c.LastAd(minutes(10));
    const int32_t bonus = c.Bonus();
    ASSERT_GE(bonus, 200);
    const int32_t corn = c.Statics().Corn();
    ASSERT_TRUE(c.Press("RewardBtn"));
    EXPECT_EQ(c.Statics().Corn(), corn + bonus);
    EXPECT_EQ(c.Statics().RewardCorn(), 0);
    EXPECT_EQ(c.Statics().TodayAdViewCnt(), 1);
    EXPECT_TRUE(c.Popups().GetPopup(game::PopupType::Lobby_Reward)->IsShown());
    c.Frames(6);
    auto& shown = c.Get<engine::Text>("RewardContentTxt");
    EXPECT_NE(shown.text, "+" + std::to_string(bonus)); // still counting up
    c.Seconds(1);
    EXPECT_EQ(shown.text, "+" + std::to_string(bonus));
    EXPECT_EQ(c.Text(), "4:59");
    EXPECT_FALSE(c.Enabled());
    EXPECT_FALSE(c.Press("RewardBtn"));
    EXPECT_EQ(c.Statics().Corn(), corn + bonus);
    // The next bonus is drawn when this wait ends.
    c.Seconds(299);
    EXPECT_GE(c.Bonus(), 200);
    EXPECT_EQ(c.Statics().RewardCorn(), c.Bonus());
}

TEST(TimedReward, TheTenthAdOfTheDayIsTheLastAndTheUsedUpTextFollowsTheLanguage) {
    Reward c;
    ASSERT_TRUE(c.ToLobby());
    c.LastAd(minutes(10), 9);
    ASSERT_TRUE(c.Press("RewardBtn")); // the tenth: the button checked the count (9) before it was paid
    EXPECT_EQ(c.Statics().TodayAdViewCnt(), 10);
    EXPECT_EQ(c.Text(), "5:00");
    c.Seconds(300);
    EXPECT_TRUE(c.Enabled()); // one more within this visit, as the count was read first
    ASSERT_TRUE(c.Press("RewardBtn"));
    EXPECT_EQ(c.Btn().State(), RewardBtn::Phase::Exhausted);
    EXPECT_FALSE(c.Enabled());
    EXPECT_EQ(c.Text(), "No more rewards today");

    c.LastAd(minutes(10), 10); // the next lobby of the same day
    EXPECT_FALSE(c.Enabled());
    EXPECT_EQ(c.Text(), "No more rewards today");
    c.Statics().SetLanguageHeader(game::LanguageCode::kor);
    EXPECT_EQ(c.Text(), c.Alias("REWARD_EXHAUST"));
    EXPECT_NE(c.Text(), "No more rewards today");
}

TEST(TimedReward, ANewDayAfterMidnightStartsTheCountAfreshAndAClockSetByHandNeverLengthensTheWait) {
    auto dir = testkit::FreshDir("ui-reward-midnight");
    auto clock = std::make_shared<testkit::TestUtc>();
    clock->start = game::UtcTime{std::chrono::sys_days{std::chrono::year{2026} / 12 / 24}} +
                   std::chrono::hours(23) + minutes(58) + seconds(30);
    {
        Reward c(dir, clock);
        ASSERT_TRUE(c.ToLobby());
        c.LastAd(seconds(0), 10); // the day's tenth ad, just before midnight
        EXPECT_EQ(c.Btn().State(), RewardBtn::Phase::Exhausted);
        clock->start = clock->Now() + minutes(2); // the app is closed over midnight
    }
    Reward next(dir, clock);
    ASSERT_TRUE(next.ToLobby());
    EXPECT_EQ(next.Statics().TodayAdViewCnt(), 0);
    EXPECT_EQ(next.Btn().State(), RewardBtn::Phase::CountingDown);
    // Two minutes since the ad, less the boot's few frames: the wait goes on across the date change.
    const std::string text = next.Text();
    const int left = std::stoi(text.substr(0, 1)) * 60 + std::stoi(text.substr(2));
    EXPECT_LE(left, 180) << text;
    EXPECT_GE(left, 170) << text;

    clock->shift = -std::chrono::hours(1); // set back an hour: the wait is at most the interval
    next.Seconds(1);
    EXPECT_EQ(next.Text(), "5:00");
    clock->shift = std::chrono::hours(1); // set forward: the wait is over
    next.Seconds(1);
    EXPECT_TRUE(next.Enabled());
    EXPECT_EQ(next.Btn().State(), RewardBtn::Phase::Offering);
    next.game.world.reset();
    std::filesystem::remove_all(dir);
}

TEST(ReviewPrompt, WhenEachPromptIsDue) {
    testkit::ShopClient c;
    auto& prefs = c.Statics().Prefs();
    struct Case {
        int human, dino, plays, first, second;
        bool due1, due2;
    };
    for (const Case k : {Case{1, 1, 5, 0, 0, true, false}, Case{1, 1, 4, 0, 0, false, false},
                         Case{1, 0, 30, 0, 0, false, false}, Case{0, 1, 30, 0, 0, false, false},
                         Case{1, 1, 19, 2, 0, false, false}, Case{1, 1, 20, 2, 0, false, true},
                         Case{0, 0, 20, 2, 0, false, true}, Case{1, 1, 25, 1, 0, false, false},
                         Case{1, 1, 25, 2, 2, false, false}, Case{1, 1, 25, 2, 1, false, false}}) {
        ASSERT_TRUE(prefs.SetInt("IsPlayHuman", k.human));
        ASSERT_TRUE(prefs.SetInt("IsPlayDino", k.dino));
        ASSERT_TRUE(prefs.SetInt("PlayCount", k.plays));
        ASSERT_TRUE(prefs.SetInt("IsShowReview1", k.first));
        ASSERT_TRUE(prefs.SetInt("IsShowReview2", k.second));
        EXPECT_EQ(game::ReviewPanel::IsShowReview1(prefs), k.due1) << k.human << k.dino << " " << k.plays;
        EXPECT_EQ(game::ReviewPanel::IsShowReview2(prefs), k.due2) << k.plays << " " << k.first << k.second;
    }
    ASSERT_TRUE(prefs.DeleteAll());
    EXPECT_FALSE(game::ReviewPanel::IsShowReview1(prefs)); // absent keys read as nothing played
}

TEST(ReviewPrompt, OpensOnceAtTheLobbyStartAndTheSecondOnlyAfterTheFirstWasClosed) {
    for (const bool submitFirst : {false, true}) {
        testkit::ShopClient c;
        ASSERT_TRUE(c.ToLobby());
        auto& prefs = c.Statics().Prefs();
        auto* panel = &c.Get<game::ReviewPanel>("ReviewPopup");
        EXPECT_FALSE(panel->IsShown());
        ASSERT_TRUE(prefs.SetInt("IsPlayHuman", 1));
        ASSERT_TRUE(prefs.SetInt("IsPlayDino", 1));
        ASSERT_TRUE(prefs.SetInt("PlayCount", 5));
        c.ReloadLobby();
        panel = &c.Get<game::ReviewPanel>("ReviewPopup");
        ASSERT_TRUE(panel->IsShown()) << submitFirst;
        EXPECT_EQ(panel->reviewLv, 0);
        EXPECT_EQ(prefs.GetInt("IsShowReview1"), 2); // stored at once, as if left unanswered
        ASSERT_TRUE(c.Press(submitFirst ? "ReviewRateBtn" : "ReviewLaterBtn"));
        EXPECT_FALSE(panel->IsShown());
        EXPECT_EQ(prefs.GetInt("IsShowReview1"), submitFirst ? 1 : 2);
        EXPECT_EQ(engine::SystemLinks::Of(c.World()).Opened().size(), submitFirst ? 1u : 0u);
        if (submitFirst) {
            EXPECT_EQ(engine::SystemLinks::Of(c.World()).Opened().front(),
                      "market://details?id=com.moorwake.game");
        }

        ASSERT_TRUE(prefs.SetInt("PlayCount", 20));
        c.ReloadLobby();
        panel = &c.Get<game::ReviewPanel>("ReviewPopup");
        EXPECT_EQ(panel->IsShown(), !submitFirst);
        if (submitFirst) continue;
        EXPECT_EQ(panel->reviewLv, 1);
        EXPECT_EQ(prefs.GetInt("IsShowReview2"), 2);
        ASSERT_TRUE(c.Press("ReviewLaterBtn"));
        c.ReloadLobby();
        EXPECT_FALSE(c.Get<game::ReviewPanel>("ReviewPopup").IsShown());
    }
}
