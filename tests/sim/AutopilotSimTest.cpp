// Six peers on autopilot play a whole match on the island, on a clean and on a slow lossy link, until
// their play ends it: every peer agrees on why it ended, who died and how, the T-Rex's kills, the result's
// lists, and each peer is paid what the agreed outcome pays its role.
#include "SimConditions.h"

#include "game/character/Autopilot.h"
#include "game/character/CharCommandSource.h"
#include "game/match/MatchRules.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>

namespace moorwake::sim {
namespace {

using game::CharHandler;
using game::GameEndReason;

class AutopilotMatch : public SimTest {};

void OnAutopilot(SimPeer& p) {
    auto pilot = std::make_shared<game::Autopilot>();
    p.World().EmplaceService<game::CharCommandSource>().next = [pilot](const CharHandler& me) {
        return pilot->Next(me);
    };
}

// What one peer saw of the match's end.
struct Outcome {
    std::map<int32_t, game::DeathType> deaths; // by actor, in the order they came
    std::vector<int32_t> deathOrder;
    int killCnt = -1; // the T-Rex's, as this peer counts it once the last meal's call is in
    std::vector<int32_t> alive;
    std::vector<int32_t> dead;
    bool isHuman = false;
    int foodEaten = 0; // by this peer's own character
};

std::vector<std::string> UserIds(const std::vector<game::PlayerAttribute>& list) {
    std::vector<std::string> out;
    for (const auto& a : list)
        out.push_back(a.userId);
    return out;
}

TEST_P(AutopilotMatch, SixAutopilotsPlayAWholeMatchToItsEndAndEveryPeerAgreesOnTheOutcome) {
    SimOptions o = Options();
    o.gameWaitingTime = 8; // all six are in before the countdown ends
    SimHarness h(o);
    auto peers = JoinRandom(h, 6);
    ASSERT_EQ(peers.size(), 6u);
    std::map<SimPeer*, Outcome> seen;
    std::vector<engine::Subscription> subs;
    for (SimPeer* p : peers) {
        OnAutopilot(*p);
        Outcome& out = seen[p];
        game::GameHandler* gh = p->Rules();
        ASSERT_NE(gh, nullptr);
        subs.push_back(gh->OnDeathPlayer.Subscribe([&out](CharHandler& c, game::DeathType t) {
            out.deaths.emplace(c.ownerActor, t);
            out.deathOrder.push_back(c.ownerActor);
        }));
        subs.push_back(gh->OnGameEndWithResult.Subscribe([&out, gh](const game::RewardInfo&) {
            out.alive = Actors(gh->State().humanPlayerList);
            out.dead = Actors(gh->State().deadPlayerList);
            out.isHuman = gh->MyChar() != nullptr && gh->MyChar()->IsHuman();
        }));
        subs.push_back(gh->OnShowMDNotice.Subscribe([&out](const std::string& text) {
            if (text.rfind("Ate ", 0) == 0) ++out.foodEaten; // the English eat notice
        }));
    }
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 30.0));
    const auto dinoActor = peers[0]->record.dino;
    ASSERT_TRUE(dinoActor.has_value());
    // The clock is 190 s; play may end it sooner.
    ASSERT_TRUE(RunUntilEnded(h, peers, 200.0));
    // The last bite's meal is relayed after the death that ended the match; the T-Rex stays a few seconds.
    h.RunFor(1.0);
    for (SimPeer* p : peers) {
        const CharHandler* rex = CharOf(*p, *dinoActor);
        ASSERT_NE(rex, nullptr) << p->tag;
        seen[p].killCnt = rex->KillCnt();
    }

    const SimPeer& first = *peers[0];
    ASSERT_EQ(first.record.ends.size(), 1u);
    const GameEndReason reason = first.record.ends[0];
    EXPECT_TRUE(reason == GameEndReason::time_end || reason == GameEndReason::dino_win ||
                reason == GameEndReason::human_win)
        << "ended by " << ToName(reason) << ", not by play";
    const Outcome& ref = seen[peers[0]];
    int eaten = 0;
    for (SimPeer* p : peers) {
        const Outcome& out = seen[p];
        EXPECT_EQ(p->record.ends, first.record.ends) << p->tag;
        EXPECT_EQ(p->record.dino, dinoActor) << p->tag;
        EXPECT_EQ(out.deaths, ref.deaths) << p->tag;
        EXPECT_EQ(out.killCnt, ref.killCnt) << p->tag;
        EXPECT_EQ(out.alive, ref.alive) << p->tag;
        EXPECT_EQ(out.dead, ref.dead) << p->tag;
        eaten += out.foodEaten;

        ASSERT_EQ(p->record.rewards.size(), 1u) << p->tag;
        const game::RewardInfo& r = p->record.rewards[0];
        const game::RewardInfo& r0 = peers[0]->record.rewards[0];
        EXPECT_EQ(UserIds(r.dinoPlayerAttributeList), UserIds(r0.dinoPlayerAttributeList)) << p->tag;
        EXPECT_EQ(UserIds(r.humanPlayerAttributeList), UserIds(r0.humanPlayerAttributeList)) << p->tag;
        EXPECT_EQ(UserIds(r.deadPlayerAttributeList), UserIds(r0.deadPlayerAttributeList)) << p->tag;
        EXPECT_EQ(r.startedPlayerCnt, 6) << p->tag;
        // Paid what the agreed outcome pays this peer's role.
        const bool isDino = p->Actor() == *dinoActor;
        EXPECT_EQ(out.isHuman, !isDino) << p->tag;
        const bool isDead = ref.deaths.count(p->Actor()) > 0;
        game::RewardInput in;
        in.isWin = game::EndIsWin(reason, true, !isDino);
        in.isDino = isDino;
        in.isDead = isDead;
        in.startedPlayerCnt = 6;
        in.dinoKillCnt = ref.killCnt;
        in.deadPlayerCnt = ref.dead.size();
        in.aliveHumanCnt = ref.alive.size();
        const game::RewardOutput expect = game::ComputeReward(in);
        EXPECT_EQ(r.isWin, in.isWin) << p->tag;
        EXPECT_EQ(r.isDead, isDead) << p->tag;
        EXPECT_EQ(r.rewardExp, expect.exp) << p->tag;
        EXPECT_EQ(r.rewardCorn, expect.corn) << p->tag;
    }
    // The ends the reasons claim: a T-Rex win leaves no human alive; a clock end leaves the T-Rex alive.
    if (reason == GameEndReason::dino_win) {
        EXPECT_TRUE(ref.alive.empty());
    }
    if (reason != GameEndReason::human_win) {
        EXPECT_EQ(ref.deaths.count(*dinoActor), 0u);
    }
    // The humans played: every death is on the list of the dead (or is the T-Rex's), and the humans fed.
    for (const auto& [actor, type] : ref.deaths) {
        const bool listed = std::find(ref.dead.begin(), ref.dead.end(), actor) != ref.dead.end();
        EXPECT_TRUE(actor == *dinoActor || listed) << actor;
    }
    EXPECT_GT(eaten, 0) << "no human ever ate";
    std::string story = "end " + std::string(ToName(reason)) + ", kills " + std::to_string(ref.killCnt) +
                        ", food eaten " + std::to_string(eaten) + ", deaths:";
    for (int32_t a : ref.deathOrder)
        story += " " + std::to_string(a) + "/" + std::string(ToName(ref.deaths.at(a)));
    RecordProperty("outcome", story);
    std::cout << "[ outcome  ] " << story << "\n";
}

MOORWAKE_SIM_LINKS(AutopilotMatch);

} // namespace
} // namespace moorwake::sim
