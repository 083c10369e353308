// The match's plain rules: rewards, wins, clock texts and seconds left, and the weighted item pick.
#include "game/match/MatchRules.h"
#include "game/match/Probability.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace moorwake::game {
namespace {

// Feeds the match's plain functions fixed inputs and compares the answers with worked results.
// Rewards and wins are tables whose rows run through one loop, with the row's name or reason in
// the failure text. The clock, notice and item pick checks are single calls chosen at the edges of
// their ranges. Nothing is shared between the tests, so a row can be added without touching the
// others.
struct RewardCase {
    const char* name;
    RewardInput in;
    int32_t exp;
    int32_t corn;
};

TEST(MatchRules, RewardTable) {
    // Fields a row leaves out keep RewardInput's defaults. Survivors split 50 corn per started
    // player plus 250: (6 × 50 + 250) / 2 = 275, and no survivors gives 0 instead of a division by
    // zero. The T-Rex rows fit 150 corn per kill and 9 exp per started player, with three tenths
    // of the exp, rounded down, for a loss: 6 × 9 × 0.3 = 16.2 gives 16.
    const RewardCase cases[] = {
        // Six started, the humans won with two survivors.
        {"survivor of six", {.isWin = true, .startedPlayerCnt = 6, .aliveHumanCnt = 2}, 30, 275},
        {"dead human on the winning side",
         {.isWin = true, .isDead = true, .startedPlayerCnt = 6, .aliveHumanCnt = 2},
         30,
         0},
        {"T-Rex that ate three and lost",
         {.isDino = true, .startedPlayerCnt = 6, .dinoKillCnt = 3, .aliveHumanCnt = 2},
         16,
         450},
        {"human on the losing side", {.isWin = false, .startedPlayerCnt = 6}, 3, 0},
        {"T-Rex of five that ate four and won",
         {.isWin = true, .isDino = true, .startedPlayerCnt = 5, .dinoKillCnt = 4},
         45,
         600},
        // Without a T-Rex character the dead list counts the kills.
        {"T-Rex gone, three dead",
         {.isWin = true, .isDino = true, .startedPlayerCnt = 4, .dinoKillCnt = -1, .deadPlayerCnt = 3},
         36,
         450},
        {"winning human with no survivor list",
         {.isWin = true, .startedPlayerCnt = 3, .aliveHumanCnt = 0},
         30,
         0},
        {"lone survivor of two", {.isWin = true, .startedPlayerCnt = 2, .aliveHumanCnt = 1}, 30, 350},
    };
    for (const auto& c : cases) {
        const RewardOutput out = ComputeReward(c.in);
        EXPECT_EQ(out.exp, c.exp) << c.name;
        EXPECT_EQ(out.corn, c.corn) << c.name;
    }
}

TEST(MatchRules, WhoWinsByReasonAndRole) {
    using R = GameEndReason;
    struct Case {
        R reason;
        bool humanWins;
        bool dinoWins;
    };
    // player_left is the one reason by which both roles win and draw the one by which neither
    // does; each other row pays exactly one side.
    const Case cases[] = {{R::time_end, true, false},   {R::human_win, true, false},
                          {R::dino_left, true, false},  {R::dino_win, false, true},
                          {R::human_left, false, true}, {R::player_left, true, true},
                          {R::draw, false, false}};
    for (const auto& c : cases) {
        // The second argument says whether the peer has a character, the third whether that
        // character is human.
        EXPECT_EQ(EndIsWin(c.reason, true, true), c.humanWins) << ToName(c.reason);
        EXPECT_EQ(EndIsWin(c.reason, true, false), c.dinoWins) << ToName(c.reason);
        EXPECT_TRUE(EndIsWin(c.reason, false, false)) << "a peer without a character always wins";
    }
}

TEST(MatchRules, ClockTextAndSecondsLeft) {
    // Minutes are not padded but seconds are: 190 is 3 × 60 + 10.
    EXPECT_EQ(ClockText(190), "3:10");
    EXPECT_EQ(ClockText(30), "0:30");
    EXPECT_EQ(ClockText(5), "0:05");
    EXPECT_EQ(ClockText(0), "0:00");
    EXPECT_EQ(SecondsLeft(190, 0), 190);
    // Elapsed milliseconds count as whole seconds, cut down: 999 is still 0, and 99960 below is
    // 99, which leaves 91.
    EXPECT_EQ(SecondsLeft(190, 999), 190);
    EXPECT_EQ(SecondsLeft(190, 1000), 189);
    // A late joiner 40 ms behind a master reading of 100 s.
    EXPECT_EQ(SecondsLeft(190, 100000 - 40), 91);
    // The result is not held at zero: 12500 ms is 12 s, and 10 - 12 = -2, so callers must expect
    // negative values.
    EXPECT_EQ(SecondsLeft(10, 12500), -2);
}

TEST(MatchRules, EndNoticeKeys) {
    EXPECT_STREQ(EndNoticeKey(GameEndReason::time_end), "TOP_NOTICE_TXT_GAME_END_TIME_END");
    EXPECT_STREQ(EndNoticeKey(GameEndReason::dino_left), "TOP_NOTICE_TXT_GAME_END_DINO_LEFT");
    EXPECT_STREQ(EndNoticeKey(GameEndReason::player_left), "");
    // A value outside the known reasons throws instead of falling back to some key.
    EXPECT_THROW(EndNoticeKey(static_cast<GameEndReason>(9)), std::out_of_range);
}

TEST(Probability, WeightedPickWalksTheWeightsAndTheLastTakesTheRest) {
    // The running sums are 50, 80 and 100. 85.5 lies past 80 and gives index 2, while exactly 50
    // already belongs to index 1, so a band excludes its upper edge.
    const std::vector<float> w{50.0f, 30.0f, 20.0f};
    EXPECT_EQ(Probability::PickIdx(85.5f, w), 2u);
    EXPECT_EQ(Probability::PickIdx(0.0f, w), 0u);
    EXPECT_EQ(Probability::PickIdx(49.9f, w), 0u);
    EXPECT_EQ(Probability::PickIdx(50.0f, w), 1u);
    EXPECT_EQ(Probability::PickIdx(100.0f, w), 2u);
    // Weights under 100 favour the last entry.
    EXPECT_EQ(Probability::PickIdx(60.0f, {10.0f, 10.0f, 10.0f}), 2u);
    engine::Random rng(3);
    // An empty list also gives 0, so the caller must check for emptiness before indexing with the
    // result.
    EXPECT_EQ(Probability::GetRandIdx(rng, {}), 0u);
    EXPECT_EQ(Probability::GetRandIdx(rng, {5.0f}), 0u);
}

} // namespace
} // namespace moorwake::game
