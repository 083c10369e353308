// Filler seats without a scene: how many a match wants, seating and giving seats up, and a result that
// counts only the people.
#include "game/match/FillerSeats.h"
#include "game/match/MatchStateRules.h"

#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

netsvc::Player P(int32_t actor) {
    netsvc::Player p;
    p.actorNumber = actor;
    p.nickname = "P" + std::to_string(actor);
    p.userId = "u" + std::to_string(actor);
    return p;
}

TEST(FillerSeats, IdsNeverClashWithActorNumbers) {
    for (int32_t id = -1; id >= -MAX_FILLERS; --id)
        EXPECT_TRUE(IsFillerId(id)) << id;
    for (int32_t id : {0, 1, 6, 1000, -MAX_FILLERS - 1})
        EXPECT_FALSE(IsFillerId(id)) << id;
}

TEST(FillerSeats, FillersFillOnlyTheSeatsPeopleLeaveAfterTheWait) {
    struct Case {
        int32_t people, seats;
        bool waited;
        int32_t expected;
    };
    const Case cases[] = {
        {1, 4, false, 0}, // before the wait nobody is seated
        {1, 4, true, 3},  {3, 4, true, 1},
        {4, 4, true, 0},  {6, 4, true, 0}, // people beyond the seats never make room for anyone
        {0, 6, true, 5},                   // at most MAX_FILLERS
        {1, 0, true, 0},                   // a private room that is no practice has no seats to fill
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillersWanted(c.people, c.seats, c.waited), c.expected) << c.people << "/" << c.seats;
}

TEST(FillerSeats, SeatsFollowTheCallsAndAreFixedOnceTheCountdownStarts) {
    MatchState s;
    AddToMatch(s, P(1));
    EXPECT_EQ(FreeFillerId(s), -1);
    EXPECT_TRUE(SeatFiller(s, FillerPlayer(-1, "Fern10")));
    EXPECT_FALSE(
        SeatFiller(s, FillerPlayer(-1, "Fern10"))); // a repeated seat (a new master's) changes nothing
    EXPECT_FALSE(SeatFiller(s, P(2)));              // a person is no filler
    EXPECT_TRUE(SeatFiller(s, FillerPlayer(-2, "Moss11")));
    EXPECT_EQ(FreeFillerId(s), -3);
    EXPECT_EQ(s.playUserList.size(), 3u);
    EXPECT_TRUE(UnseatFiller(s, -1));
    EXPECT_FALSE(UnseatFiller(s, -1));
    EXPECT_EQ(FreeFillerId(s), -1);
    EXPECT_EQ(s.playUserList.size(), 2u);
    AnnounceStart(s);
    EXPECT_FALSE(UnseatFiller(s, -2));
    EXPECT_EQ(s.fillerList.size(), 1u);
    // Chosen as the T-Rex like anyone; a seat announced after the choice sits out the match.
    StartRoster(s);
    EXPECT_FALSE(ChooseRoles(s, -2).has_value());
    EXPECT_EQ(s.dinoPlayerList[0].actorNumber, -2);
    EXPECT_TRUE(SeatFiller(s, FillerPlayer(-3, "Reed12")));
    EXPECT_EQ(s.playUserList.size(), 2u);
    StartOver(s);
    EXPECT_TRUE(s.fillerList.empty());
}

TEST(FillerSeats, FillersCountWhereTheRuleCountsPlayers) {
    // Two people (1 the T-Rex, 2 a human) and two filler humans; the T-Rex bit a filler and the person. Each
    // person is paid what the same match of four people pays: nothing is saved for a filler.
    MatchState s;
    AddToMatch(s, P(1));
    AddToMatch(s, P(2));
    SeatFiller(s, FillerPlayer(-1, "Fern10"));
    SeatFiller(s, FillerPlayer(-2, "Moss11"));
    StartRoster(s);
    ChooseRoles(s, 1);
    KeepRolesForReward(s);
    MatchState people;
    for (int32_t a : {1, 2, 3, 4})
        AddToMatch(people, P(a));
    StartRoster(people);
    ChooseRoles(people, 1);
    KeepRolesForReward(people);

    RecordHumanDeath(s, FillerPlayer(-1, "Fern10"));
    RecordHumanDeath(people, P(3));
    const RewardInfo human = ComputeResult(s, {P(2), true, 1});
    EXPECT_EQ(human.startedPlayerCnt, 4);
    EXPECT_EQ(human.rewardCorn, (4 * 50 + 250) / 2); // the living filler takes its share
    EXPECT_EQ(human.rewardCorn, ComputeResult(people, {P(2), true, 1}).rewardCorn);
    // Only people are named in the result's lists.
    ASSERT_EQ(human.humanPlayerAttributeList.size(), 1u);
    EXPECT_EQ(human.humanPlayerAttributeList[0].nickname, "P2");
    EXPECT_TRUE(human.deadPlayerAttributeList.empty());

    RecordHumanDeath(s, P(2));
    RecordHumanDeath(people, P(2));
    const RewardInfo dino = ComputeResult(s, {P(1), false, 2});
    EXPECT_EQ(dino.rewardExp, static_cast<int32_t>(4 * 9 * 0.3));
    EXPECT_EQ(dino.rewardCorn, 300); // a filler eaten is a meal like any
    const RewardInfo dinoOfPeople = ComputeResult(people, {P(1), false, 2});
    EXPECT_EQ(dino.rewardExp, dinoOfPeople.rewardExp);
    EXPECT_EQ(dino.rewardCorn, dinoOfPeople.rewardCorn);
}

} // namespace
} // namespace moorwake::game
