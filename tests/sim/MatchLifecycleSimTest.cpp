// Listed rooms around the edges of a match: players leaving or arriving during the countdowns, too few
// players at the choice, the T-Rex or the last human leaving, the chosen T-Rex gone, and the T-Rex's death.
#include "SimConditions.h"

#include "game/boot/DataPool.h"
#include "game/net/NetworkIdentity.h"
#include "game/services/AnalyticsMgr.h"
#include "game/ui/text/DataText.h"

namespace moorwake::sim {
namespace {

using game::GameEndReason;

class Lifecycle : public SimTest {};

TEST_P(Lifecycle, WaitingCountdownAdmitsALateArrivalAndStopsWhenTooFewRemain) {
    SimOptions o = Options();
    o.minPlayerCnt = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 3);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::WaitingTimer); }, 5.0));
    ASSERT_TRUE(h.RunUntil([&] { return peers[0]->Rules()->WaitingTime() == 12; }, 30.0));

    // Arriving with 12 s left: admitted with a countdown of about 12 s, in WaitingTimer.
    SimPeer& late = h.AddPeer();
    ASSERT_TRUE(late.Press("RandomMatchBtn"));
    ASSERT_TRUE(
        h.RunUntil([&] { return late.InMatchScene() && late.State() == GameState::WaitingTimer; }, 5.0));
    EXPECT_NEAR(late.Rules()->WaitingTime(), peers[0]->Rules()->WaitingTime(), 1);
    // The answer carries whole seconds, so the newcomer may be up to a second apart.
    h.RunFor(0.5);
    EXPECT_NEAR(late.Rules()->WaitingTime(), peers[0]->Rules()->WaitingTime(), 1);
    EXPECT_EQ(late.Net().Room().name, peers[0]->Net().Room().name);
    peers.push_back(&late);

    // Two leave: two of the minimum three remain, the countdown stops and everyone is back in Ready.
    h.RemovePeer(*peers[3]);
    h.RemovePeer(*peers[2]);
    peers.resize(2);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::Ready); }, 3.0));
    h.RunFor(15.0);
    EXPECT_TRUE(AllIn(peers, GameState::Ready));
    for (SimPeer* p : peers)
        EXPECT_FALSE(p->Rules()->IsWaitingTimerOn()) << p->tag;
    EXPECT_AGREE(peers);
}

TEST_P(Lifecycle, TooFewPlayersWhenTheTRexCountdownEndsCallsTheChoiceOff) {
    SimOptions o = Options();
    o.gameWaitingTime = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 2);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::DinoTimer); }, 10.0));
    EXPECT_TRUE(h.RunUntil([&] { return !peers[0]->Net().Room().isOpen; }, 1.0));
    h.RemovePeer(*peers[1]);
    peers.resize(1);
    SimPeer& master = *peers[0];
    ASSERT_TRUE(h.RunUntil([&] { return master.record.dinoCancel == 1; }, 12.0));
    EXPECT_EQ(master.State(), GameState::Ready);
    EXPECT_FALSE(master.record.dino.has_value());
    // The listed room opens again, and a newcomer finds it.
    ASSERT_TRUE(h.RunUntil([&] { return master.Net().Room().isOpen; }, 1.0));
    SimPeer& newcomer = h.AddPeer();
    ASSERT_TRUE(newcomer.Press("RandomMatchBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return newcomer.InMatchScene(); }, 5.0));
    EXPECT_EQ(newcomer.Net().Room().name, master.Net().Room().name);
}

struct DepartureCase {
    const char* name;
    bool dinoLeaves;
    GameEndReason reason;
};

class Departure : public ::testing::TestWithParam<std::tuple<LinkCase, DepartureCase>> {};

TEST_P(Departure, LeavingEndsTheMatchForTheRest) {
    const auto& [link, c] = GetParam();
    SimOptions o;
    o.conditions = link.conditions;
    o.gameWaitingTime = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 2);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 20.0));
    const int32_t dino = peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber;
    SimPeer* leaver = nullptr;
    for (SimPeer* p : peers) {
        if ((p->Actor() == dino) == c.dinoLeaves) leaver = p;
    }
    ASSERT_NE(leaver, nullptr);
    std::erase(peers, leaver);
    SimPeer& stayer = *peers[0];
    h.RemovePeer(*leaver);
    ASSERT_TRUE(RunUntilEnded(h, peers, 3.0));
    EXPECT_EQ(stayer.record.ends, std::vector<GameEndReason>{c.reason});
    ASSERT_EQ(stayer.record.rewards.size(), 1u);
    EXPECT_TRUE(stayer.record.rewards[0].isWin);
}

std::string DepartureName(const ::testing::TestParamInfo<std::tuple<LinkCase, DepartureCase>>& param) {
    return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
}

const DepartureCase DEPARTURES[] = {
    {"TRexLeaves", true, GameEndReason::dino_left},
    {"LastHumanLeaves", false, GameEndReason::human_left},
};

INSTANTIATE_TEST_SUITE_P(Links, Departure,
                         ::testing::Combine(::testing::ValuesIn(LINK_CASES), ::testing::ValuesIn(DEPARTURES)),
                         DepartureName);

TEST_P(Lifecycle, TheChosenTRexGoneBeforeTheChoiceArrivesEndsWithPlayerLeft) {
    SimOptions o = Options();
    o.gameWaitingTime = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 3);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::DinoTimer); }, 10.0));
    SimPeer& master = *peers[0];
    ASSERT_TRUE(master.Net().IsMasterClient());
    // The master has drawn the third player; that player leaves before the choice reaches anyone.
    SimPeer& gone = *peers[2];
    const int32_t goneActor = gone.Actor();
    h.RemovePeer(gone);
    peers.resize(2);
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(peers.begin(), peers.end(), [&](SimPeer* p) {
                auto list = Actors(p->Rules()->State().playUserList);
                return std::find(list.begin(), list.end(), goneActor) == list.end();
            });
        },
        3.0));
    master.World()
        .FindComponent<game::GameNetworkMgr>()
        ->gameObject()
        .GetComponent<game::NetworkIdentity>()
        ->Send(game::DinoTimerCompleteCall{goneActor});
    ASSERT_TRUE(RunUntilEnded(h, peers, 3.0));
    for (SimPeer* p : peers) {
        EXPECT_EQ(p->record.ends, std::vector<GameEndReason>{GameEndReason::player_left}) << p->tag;
        ASSERT_EQ(p->record.rewards.size(), 1u);
        EXPECT_TRUE(p->record.rewards[0].isWin) << "everyone left wins";
        // No end notice for a player who left.
        EXPECT_TRUE(p->record.notices.empty()) << p->tag;
    }
    // The master's own countdown then finds the match no longer waiting and chooses nobody.
    h.RunFor(12.0);
    for (SimPeer* p : peers)
        EXPECT_EQ(p->record.ends.size(), 1u) << p->tag;
}

TEST_P(Lifecycle, TheTRexDiesAndEveryHumanWins) {
    SimOptions o = Options();
    o.gameWaitingTime = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 3);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 20.0));
    const int32_t dino = peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber;
    SimPeer* dinoPeer = PeerOf(peers, dino);
    ASSERT_NE(dinoPeer, nullptr);
    ASSERT_TRUE(h.RunUntil(
        [&] { return dinoPeer->Rules()->MyChar() != nullptr && !dinoPeer->Rules()->MyChar()->IsHuman(); },
        2.0));
    dinoPeer->Rules()->MyChar()->Death(game::DeathType::Starve);
    ASSERT_TRUE(RunUntilEnded(h, peers, 3.0));
    for (SimPeer* p : peers) {
        EXPECT_EQ(p->record.ends, std::vector<GameEndReason>{GameEndReason::human_win}) << p->tag;
        ASSERT_EQ(p->record.rewards.size(), 1u);
        EXPECT_EQ(p->record.rewards[0].isWin, p != dinoPeer) << p->tag;
        ASSERT_EQ(p->record.notices.size(), 1u);
        EXPECT_FALSE(p->record.notices[0].empty());
    }
    EXPECT_AGREE(peers);
    // Each peer removes its own character; the match scene then has none left.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(peers.begin(), peers.end(),
                               [](SimPeer* p) { return p->record.gameResets == 1; });
        },
        5.0));
    h.RunFor(1.0);
    for (SimPeer* p : peers)
        EXPECT_TRUE(p->Rules()->Characters().empty()) << p->tag << " " << p->Rules()->Characters().size();
}

TEST_P(Lifecycle, UnfedHumansStarveIntoGhostsAndTheTRexWins) {
    SimOptions o = Options();
    o.gameWaitingTime = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 3);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 20.0));
    const double chosenAt = h.Now();
    const int32_t dino = peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber;
    // The cage holds for 10 s on every peer; then hunger starts.
    h.RunFor(1.0);
    for (SimPeer* p : peers)
        EXPECT_TRUE(p->Rules()->State().isJailActive) << p->tag;
    h.RunFor(10.0);
    for (SimPeer* p : peers)
        EXPECT_FALSE(p->Rules()->State().isJailActive) << p->tag;
    // A human's 100 HP last 100 s from the cage's opening; then both starve, the last death ending the match.
    ASSERT_TRUE(RunUntilEnded(h, peers, 110.0));
    EXPECT_GT(h.Now() - chosenAt, 105.0);
    auto hungryFor = [&](const std::string& nick) {
        return game::DataText::GetTextValue(peers[0]->Statics().Data(), "TOP_NOTICE_TXT_DEAD_HUNGRY", {nick});
    };
    for (SimPeer* p : peers) {
        EXPECT_EQ(p->record.ends, std::vector<GameEndReason>{GameEndReason::dino_win}) << p->tag;
        const auto& r = p->record.rewards.at(0);
        EXPECT_EQ(r.isWin, p->Actor() == dino) << p->tag;
        EXPECT_EQ(r.deadPlayerAttributeList.size(), 2u);
        // Starved humans earn the T-Rex nothing: its corn counts what it ate.
        if (p->Actor() == dino) {
            EXPECT_EQ(r.rewardCorn, 0);
        }
        // The first death's notice names hunger and that player; the second death ends the match.
        ASSERT_EQ(p->record.notices.size(), 2u) << p->tag;
        const std::string& first = p->record.notices.front();
        EXPECT_TRUE(first == hungryFor(r.deadPlayerAttributeList[0].nickname) ||
                    first == hungryFor(r.deadPlayerAttributeList[1].nickname))
            << first;
    }
    // Dead humans turn ghost on every copy before the characters are removed.
    h.RunFor(2.0);
    for (SimPeer* p : peers) {
        int ghosts = 0;
        for (auto& [actor, ref] : p->Rules()->Characters()) {
            if (auto* c = ref.Get(); c != nullptr && c->IsHuman())
                ghosts += c->IsDeath() && c->IsGhost() ? 1 : 0;
        }
        EXPECT_EQ(ghosts, 2) << p->tag;
    }
}

TEST_P(Lifecycle, ATestBuildReportsNoMatchToAnalytics) {
    SimOptions o = Options();
    o.gameWaitingTime = 3;
    o.minPlayerCnt = 4; // a test build needs two whatever the scene says
    SimHarness h(o);
    std::vector<SimPeer*> peers;
    for (int i = 0; i < 2; ++i) {
        SimPeer& p = h.AddPeer([](game::AppConfig& c) { c.isTest = true; });
        ASSERT_TRUE(p.Press("RandomMatchBtn"));
        ASSERT_TRUE(h.RunUntil([&] { return p.InMatchScene() && p.State() != GameState::Spectator; }, 10.0));
        peers.push_back(&p);
    }
    EXPECT_EQ(peers[0]->Rules()->MinPlayerCnt(), 2);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 20.0));
    SimPeer* dinoPeer = PeerOf(peers, peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber);
    ASSERT_TRUE(h.RunUntil(
        [&] { return dinoPeer->Rules()->MyChar() != nullptr && !dinoPeer->Rules()->MyChar()->IsHuman(); },
        2.0));
    dinoPeer->Rules()->MyChar()->Death(game::DeathType::Starve);
    ASSERT_TRUE(RunUntilEnded(h, peers, 3.0));
    h.RunFor(1.0);
    for (SimPeer* p : peers)
        EXPECT_FALSE(std::filesystem::exists(game::AnalyticsMgr::EventLogPath(p->World()))) << p->tag;
}

MOORWAKE_SIM_LINKS(Lifecycle);

} // namespace
} // namespace moorwake::sim
