// A last player arrives a few milliseconds before or after the start of a private or a listed match, on a
// clean and on a lossy link: whoever is given a role is a starter on every peer, every peer holds the same
// starters, and each player is paid what the rule pays that many starters.
#include "SimConditions.h"

#include "game/match/MatchRules.h"

#include <iostream>
#include <tuple>

namespace moorwake::sim {
namespace {

// The last arrival's request to be admitted, in milliseconds after the start (negative: before it).
const int ARRIVAL_OFFSETS_MS[] = {-40, -10, -1, 0, 1, 10, 40};

constexpr double FINE_FRAME = 0.001;
constexpr double PLAY_FRAME = 0.02;

SimOptions StartOptions(const LinkCase& link) {
    SimOptions o;
    o.conditions = link.conditions;
    o.gameWaitingTime = 3;
    o.gameTime = 3; // nobody dies: the clock ends it
    o.minPlayerCnt = 3;
    return o;
}

// The room before the last arrival: three players, ready (private) or counting down (listed).
std::vector<SimPeer*> FirstThree(SimHarness& h, bool listed) {
    if (listed) return JoinRandom(h, 3);
    SimPeer& master = h.AddPeer();
    EXPECT_TRUE(master.Press("CreatePrivateRoomBtn"));
    EXPECT_TRUE(
        h.RunUntil([&] { return master.InMatchScene() && master.State() == GameState::Ready; }, 10.0));
    std::vector<SimPeer*> peers{&master};
    for (int i = 0; i < 2; ++i) {
        SimPeer& p = h.AddPeer();
        p.TypeRoomCode(master.Net().Room().name);
        EXPECT_TRUE(p.Press("JoinPrivateRoomBtn"));
        EXPECT_TRUE(h.RunUntil([&] { return p.InMatchScene() && p.State() == GameState::Ready; }, 10.0));
        peers.push_back(&p);
    }
    return peers;
}

bool PressArrival(SimPeer& last, const std::string& room, bool listed) {
    if (listed) return last.Press("RandomMatchBtn");
    last.TypeRoomCode(room);
    return last.Press("JoinPrivateRoomBtn");
}

// The script of one room, with the times that place the arrival around the start. Runs until the start is
// made (private: the master presses; listed: the countdown's end) and the last player has asked to be let in.
struct Timing {
    double arrivalAfterPress = 0.0; // the last player's press to its request to be let in
    double startAfterReady = 0.0;   // listed: the countdown's start to the match's start
};

struct RoomRun {
    SimHarness h;
    std::vector<SimPeer*> peers;
    std::optional<double> arrivedAt, startedAt;

    RoomRun(const LinkCase& link, bool listed, const Timing& timing, std::optional<int> offsetMs)
        : h(StartOptions(link)) {
        peers = FirstThree(h, listed);
        SimPeer& master = *peers[0];
        if (listed) {
            EXPECT_TRUE(h.RunUntil([&] { return master.State() == GameState::WaitingTimer; }, 5.0));
        }
        const double ready = h.Now();
        SimPeer& last = h.AddPeer();
        peers.push_back(&last);
        h.SetFrameSeconds(FINE_FRAME);
        // When the last one presses and when the start is made, in harness time.
        const double start =
            listed ? ready + timing.startAfterReady : h.Now() + timing.arrivalAfterPress + 0.1;
        double pressAt = h.Now();
        if (offsetMs) pressAt = start + *offsetMs / 1000.0 - timing.arrivalAfterPress;
        bool pressed = false;
        const std::string room = master.Net().Room().name;
        h.RunUntil(
            [&] {
                if (!pressed && h.Now() >= pressAt) pressed = PressArrival(last, room, listed);
                if (pressed && !arrivedAt && last.InMatchScene()) arrivedAt = h.Now() - pressAt;
                if (!listed && offsetMs && !startedAt && h.Now() >= start) {
                    EXPECT_TRUE(master.Press("StartGameBtn"));
                    startedAt = h.Now();
                }
                if (listed && !startedAt && master.State() == GameState::DinoTimer)
                    startedAt = h.Now() - ready;
                return arrivedAt && (startedAt || (!listed && !offsetMs));
            },
            40.0);
        if (arrivedAt && offsetMs)
            arrivedAt = *arrivedAt + pressAt - (listed ? ready + *startedAt : *startedAt);
        h.SetFrameSeconds(PLAY_FRAME);
    }
};

class StartersAroundTheStart : public ::testing::TestWithParam<std::tuple<int, bool, LinkCase>> {};

TEST_P(StartersAroundTheStart, EveryPeerHoldsTheSameStartersAndPaysThemByTheRule) {
    const auto& [offsetMs, listed, link] = GetParam();
    // A first room learns how long the last arrival takes from its press, and when a listed room starts.
    Timing timing;
    {
        RoomRun first(link, listed, timing, std::nullopt);
        ASSERT_TRUE(first.arrivedAt.has_value());
        timing.arrivalAfterPress = *first.arrivedAt;
        if (listed) {
            ASSERT_TRUE(first.startedAt.has_value());
            timing.startAfterReady = *first.startedAt;
        }
    }
    RoomRun run(link, listed, timing, offsetMs);
    ASSERT_TRUE(run.arrivedAt.has_value());
    std::cout << "[ arrival  ] " << *run.arrivedAt * 1000.0 << " ms after the start\n";
    SimHarness& h = run.h;
    // A listed room closes at its start: an arrival after it goes on to a room of its own.
    std::vector<SimPeer*> peers;
    for (SimPeer* p : run.peers)
        if (p->Net().Room().name == run.peers[0]->Net().Room().name) peers.push_back(p);
    ASSERT_TRUE(RunUntilEnded(h, {peers[0]}, 30.0));
    h.RunFor(1.0);

    // Who was given a role: each peer knows that of its own player.
    std::vector<int32_t> roles;
    for (SimPeer* p : peers)
        if (!p->record.setDinoComplete.empty()) roles.push_back(p->Actor());
    std::sort(roles.begin(), roles.end());
    ASSERT_GE(roles.size(), 3u);
    const auto n = static_cast<uint8_t>(roles.size());
    ASSERT_TRUE(peers[0]->record.dino.has_value());
    for (SimPeer* p : peers) {
        EXPECT_EQ(Actors(p->Rules()->State().starterList), roles) << p->tag;
        const bool played = std::binary_search(roles.begin(), roles.end(), p->Actor());
        ASSERT_EQ(p->record.rewards.size(), played ? 1u : 0u) << p->tag;
        if (!played) continue;
        const game::RewardInfo& r = p->record.rewards[0];
        const bool isDino = p->Actor() == *peers[0]->record.dino;
        game::RewardInput in;
        in.isWin = !isDino; // the clock ended it
        in.isDino = isDino;
        in.startedPlayerCnt = n;
        in.dinoKillCnt = 0;
        in.aliveHumanCnt = n - 1u;
        const game::RewardOutput expect = game::ComputeReward(in);
        EXPECT_EQ(r.startedPlayerCnt, n) << p->tag;
        EXPECT_EQ(r.rewardExp, expect.exp) << p->tag;
        EXPECT_EQ(r.rewardCorn, expect.corn) << p->tag;
    }
}

std::string CaseName(const ::testing::TestParamInfo<StartersAroundTheStart::ParamType>& info) {
    const auto& [offsetMs, listed, link] = info.param;
    return std::string(listed ? "Listed_" : "Private_") + link.name + "_" +
           (offsetMs < 0 ? "minus" + std::to_string(-offsetMs) : std::to_string(offsetMs)) + "ms";
}

INSTANTIATE_TEST_SUITE_P(Offsets, StartersAroundTheStart,
                         ::testing::Combine(::testing::ValuesIn(ARRIVAL_OFFSETS_MS), ::testing::Bool(),
                                            ::testing::ValuesIn(LINK_CASES)),
                         CaseName);

} // namespace
} // namespace moorwake::sim
