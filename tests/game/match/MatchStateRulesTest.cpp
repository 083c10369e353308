// The match state's rules without a scene: the state a newly created character takes, the master's answer
// to an arrival, and how departures and the choice end a match.
#include "game/match/MatchStateRules.h"

#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

// Drives the match rules as free functions over a plain MatchState, with players made from nothing
// but an actor number. The roster tests follow the order of a match: players are added,
// StartRoster fixes the starting count, ChooseRoles names the T-Rex, KeepRolesForReward follows
// before anyone dies, and then deaths and departures are recorded. Functions that can finish the
// match return an optional reason, empty while it goes on. BeginEnd then accepts one reason, and
// ComputeResult turns the state into a player's reward.
netsvc::Player P(int32_t actor) {
    netsvc::Player p;
    p.actorNumber = actor;
    p.nickname = "P" + std::to_string(actor);
    return p;
}

TEST(MatchStateRules, AnOwnCharacterTakesTheCountdownTheMastersCallsAnnouncedBeforeItsPublishedState) {
    struct Case {
        GameState announced, published, expected;
    };
    // With nothing announced the published state is taken, except that InGame gives Ready. Once a
    // call has announced a state, that one wins, whether the published state lags behind a start
    // or behind a cancel.
    const Case cases[] = {
        {GameState::None, GameState::Ready, GameState::Ready},
        {GameState::None, GameState::WaitingTimer, GameState::WaitingTimer}, // admitted into a countdown
        {GameState::None, GameState::DinoTimer, GameState::DinoTimer},
        {GameState::None, GameState::InGame, GameState::Ready},
        // The countdown's start arrived before the master's property said so.
        {GameState::WaitingTimer, GameState::Ready, GameState::WaitingTimer},
        {GameState::DinoTimer, GameState::WaitingTimer, GameState::DinoTimer},
        // A cancel arrived before the master's property caught up.
        {GameState::Ready, GameState::WaitingTimer, GameState::Ready},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StateAfterOwnCharacter(c.announced, c.published), c.expected)
            << ToName(c.announced) << " / " << ToName(c.published);
    }
}

TEST(MatchStateRules, TheMasterAnswersAnArrivalByItsState) {
    EXPECT_EQ(AnswerArrival(GameState::Ready, true), AdmissionAnswer::Grant);
    EXPECT_EQ(AnswerArrival(GameState::Spectator, false), AdmissionAnswer::Grant);
    EXPECT_EQ(AnswerArrival(GameState::WaitingTimer, true), AdmissionAnswer::GrantInWaitTimer);
    EXPECT_EQ(AnswerArrival(GameState::DinoTimer, true), AdmissionAnswer::GrantInWaitTimer);
    // In DinoTimer the flag decides between admission and refusal; in InGame even true is refused.
    EXPECT_EQ(AnswerArrival(GameState::DinoTimer, false), AdmissionAnswer::Revoke);
    EXPECT_EQ(AnswerArrival(GameState::InGame, true), AdmissionAnswer::Revoke);
    EXPECT_EQ(AnswerArrival(GameState::GameEnd, false), AdmissionAnswer::Revoke);
    EXPECT_FALSE(MayBeGranted(GameState::Ready, true, false)); // already has a character
    // In WaitingTimer the last argument decides: the same call is refused with false and granted
    // with true.
    EXPECT_FALSE(MayBeGranted(GameState::WaitingTimer, false, false));
    EXPECT_TRUE(MayBeGranted(GameState::WaitingTimer, false, true));
}

TEST(MatchStateRules, TheChoiceDeparturesAndDeathsEndAMatchOnce) {
    MatchState s;
    // Added out of order on purpose: the front entry checked below is the lowest actor number, not
    // the first arrival.
    for (int32_t a : {3, 1, 2})
        EXPECT_TRUE(AddToMatch(s, P(a)));
    // An actor already listed is refused, so the starting count stays 3.
    EXPECT_FALSE(AddToMatch(s, P(2)));
    StartRoster(s);
    EXPECT_EQ(s.startedPlayerCnt, 3);
    EXPECT_EQ(s.playUserList.front().actorNumber, 1);
    // A T-Rex who is not listed leaves no one to hunt the humans.
    MatchState noDino = s;
    // Runs on a copy, so the failed choice leaves s untouched for the real one on the next line.
    EXPECT_EQ(ChooseRoles(noDino, 9), GameEndReason::player_left);
    EXPECT_EQ(ChooseRoles(s, 2), std::nullopt);
    EXPECT_FALSE(AddToMatch(s, P(4))) << "a character announced after the choice watches";
    KeepRolesForReward(s);
    // Actor 2 is the T-Rex, so 1 and 3 are the humans. The death of 1 leaves one human and the
    // match goes on; when 3 then leaves, none is left and the reason is human_left.
    EXPECT_EQ(RecordHumanDeath(s, P(1)), std::nullopt);
    EXPECT_EQ(RemoveFromMatch(s, 7), std::nullopt); // never played
    EXPECT_EQ(RemoveFromMatch(s, 3), GameEndReason::human_left);
    // The first reason sticks: a clock that runs out later gets false and must not overwrite
    // lastEndReason.
    EXPECT_TRUE(BeginEnd(s, GameEndReason::human_left));
    EXPECT_FALSE(BeginEnd(s, GameEndReason::time_end));
    EXPECT_EQ(s.lastEndReason, GameEndReason::human_left);

    MatchState dinoLeaves;
    AddToMatch(dinoLeaves, P(1));
    AddToMatch(dinoLeaves, P(2));
    ChooseRoles(dinoLeaves, 1);
    // One human remains, yet the match ends, because nobody is left to hunt.
    EXPECT_EQ(RemoveFromMatch(dinoLeaves, 1), GameEndReason::dino_left);
}

TEST(MatchStateRules, TheResultOfTheLastHumanStandingAndOfTheTRex) {
    MatchState s;
    for (int32_t a : {1, 2, 3})
        AddToMatch(s, P(a));
    StartRoster(s);
    ChooseRoles(s, 1);
    KeepRolesForReward(s);
    RecordHumanDeath(s, P(2));
    // Three started and one survivor takes the whole share: 3 × 50 + 250 = 400.
    const RewardInfo survivor = ComputeResult(s, {P(3), true, 1});
    EXPECT_TRUE(survivor.isHuman);
    EXPECT_FALSE(survivor.isDead);
    EXPECT_EQ(survivor.rewardCorn, (3 * 50 + 250) / 1);
    // Only the player differs from the survivor's input, so isDead comes from the death recorded
    // in the state.
    const RewardInfo dead = ComputeResult(s, {P(2), true, 1});
    EXPECT_TRUE(dead.isDead);
    EXPECT_EQ(dead.rewardCorn, 0);
    const RewardInfo dino = ComputeResult(s, {P(1), false, 1});
    EXPECT_FALSE(dino.isHuman);
    // One human eaten pays 150. The exp base is 3 × 9 = 27, and the reduced share of 8.1 is cut to
    // 8.
    EXPECT_EQ(dino.rewardCorn, 150);
    EXPECT_EQ(dino.rewardExp, 8); // floor(27 × 0.3)
}

} // namespace
} // namespace moorwake::game
