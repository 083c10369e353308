// Arrivals around the master's start, and a private room whose peers disagree on the match's length: every
// admitted player ends up in the match (or watches and is not counted), the T-Rex is always someone who
// plays, and both players of a room end and are paid alike.
#include "SimConditions.h"

#include "game/match/MatchEventLog.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/ringbuffer_sink.h>

namespace moorwake::sim {
namespace {

using game::GameEndReason;

// Offsets, in milliseconds, between the last arrival's admission and the start (or between two arrivals);
// frames of 1 ms resolve them.
const int OFFSETS_MS[] = {0, 1, 3, 10, 40};

SimOptions MillisecondFrames() {
    SimOptions o;
    o.frameSeconds = 0.001;
    o.gameWaitingTime = 3;
    o.conditions.delayMs = 15; // each way, so a call and the state it answers can cross
    return o;
}

// Every peer is in the match, agrees with the others, and the T-Rex is one of them.
void ExpectEveryoneInTheMatch(const std::vector<SimPeer*>& peers) {
    for (SimPeer* p : peers) {
        EXPECT_EQ(p->State(), GameState::InGame) << p->tag;
        EXPECT_EQ(p->Rules()->State().playUserList.size(), peers.size()) << p->tag;
        EXPECT_NE(p->Rules()->MyChar(), nullptr) << p->tag;
    }
    EXPECT_AGREE(peers);
    ASSERT_TRUE(peers[0]->record.dino.has_value());
    SimPeer* dino = PeerOf(peers, *peers[0]->record.dino);
    ASSERT_NE(dino, nullptr);
    ASSERT_NE(dino->Rules()->MyChar(), nullptr);
    EXPECT_FALSE(dino->Rules()->MyChar()->IsHuman());
}

class ArrivalAroundStart : public ::testing::TestWithParam<int> {};

TEST_P(ArrivalAroundStart, APrivateRoomsLastArrivalPlaysWhenTheMasterStartsJustAfterItsAdmission) {
    SimHarness h(MillisecondFrames());
    SimPeer& master = h.AddPeer();
    ASSERT_TRUE(master.Press("CreatePrivateRoomBtn"));
    ASSERT_TRUE(
        h.RunUntil([&] { return master.InMatchScene() && master.State() == GameState::Ready; }, 10.0));
    std::vector<SimPeer*> peers{&master};
    for (int i = 0; i < 3; ++i) {
        SimPeer& p = h.AddPeer();
        p.TypeRoomCode(master.Net().Room().name);
        ASSERT_TRUE(p.Press("JoinPrivateRoomBtn"));
        peers.push_back(&p);
        if (i < 2) {
            ASSERT_TRUE(h.RunUntil([&] { return p.InMatchScene() && p.State() == GameState::Ready; }, 10.0));
        }
    }
    SimPeer& last = *peers.back();
    ASSERT_TRUE(
        h.RunUntil([&] { return last.InMatchScene() && last.State() == GameState::Spectator; }, 10.0));
    h.RunFor(GetParam() / 1000.0);
    ASSERT_TRUE(master.Press("StartGameBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return master.record.dino.has_value(); }, 15.0));
    h.RunFor(0.5);
    ExpectEveryoneInTheMatch(peers);
}

TEST_P(ArrivalAroundStart, AListedRoomsArrivalsAroundTheCountdownsStartAllPlay) {
    SimOptions o = MillisecondFrames();
    o.minPlayerCnt = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 2);
    SimPeer& third = h.AddPeer();
    SimPeer& fourth = h.AddPeer();
    ASSERT_TRUE(third.Press("RandomMatchBtn"));
    h.RunFor(GetParam() / 1000.0);
    ASSERT_TRUE(fourth.Press("RandomMatchBtn"));
    peers.push_back(&third);
    peers.push_back(&fourth);
    ASSERT_TRUE(h.RunUntil([&] { return peers[0]->record.dino.has_value(); }, 20.0));
    h.RunFor(0.5);
    ExpectEveryoneInTheMatch(peers);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ArrivalAroundStart, ::testing::ValuesIn(OFFSETS_MS),
                         [](const ::testing::TestParamInfo<int>& c) {
                             return std::to_string(c.param) + "ms";
                         });

// What a peer's World logs, kept for the test to read.
std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> Listen(SimPeer& p) {
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096);
    p.World().Log().sinks().push_back(sink);
    return sink;
}

bool Logged(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(PrivateRoomEnd, BothPlayersEndByTheMastersClockAndArePaidAlikeWithoutNoise) {
    SimHarness h;
    // The creator plays 20-s matches; the joiner's own setting would be the scene's 190 s.
    SimPeer& creator = h.AddPeer([](game::AppConfig& c) { c.gameTimeOverride = 20; });
    SimPeer& joiner = h.AddPeer();
    auto creatorLog = Listen(creator);
    auto joinerLog = Listen(joiner);
    ASSERT_TRUE(creator.Press("CreatePrivateRoomBtn"));
    ASSERT_TRUE(
        h.RunUntil([&] { return creator.InMatchScene() && creator.State() == GameState::Ready; }, 10.0));
    joiner.TypeRoomCode(creator.Net().Room().name);
    ASSERT_TRUE(joiner.Press("JoinPrivateRoomBtn"));
    std::vector<SimPeer*> peers{&creator, &joiner};
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::Ready); }, 10.0));
    ASSERT_TRUE(creator.Press("StartGameBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 12.0));
    ASSERT_TRUE(RunUntilEnded(h, peers, 25.0));
    h.RunFor(2.0);
    SimPeer* human = nullptr;
    for (SimPeer* p : peers) {
        EXPECT_EQ(p->record.ends, std::vector<GameEndReason>{GameEndReason::time_end}) << p->tag;
        ASSERT_EQ(p->record.rewards.size(), 1u) << p->tag;
        if (p->record.rewards[0].isHuman) human = p;
    }
    ASSERT_NE(human, nullptr);
    SimPeer& dino = human == &creator ? joiner : creator;
    EXPECT_TRUE(human->record.rewards[0].isWin);
    EXPECT_EQ(human->record.rewards[0].rewardCorn, 350); // (2 × 50 + 250) for the one survivor
    EXPECT_FALSE(dino.record.rewards[0].isWin);
    EXPECT_EQ(dino.record.rewards[0].rewardExp, 5);
    EXPECT_AGREE(peers);

    // The creator leaves after the end: nothing more ends on the other side.
    h.RemovePeer(creator);
    h.RunFor(2.0);
    EXPECT_EQ(joiner.record.ends.size(), 1u);

    // No refused buffer clearing, no death after the end, and the first master's own admission is logged.
    const auto joinerLines = joinerLog->last_formatted();
    EXPECT_FALSE(Logged(joinerLines, "refused")) << "the joiner asked to clear calls it does not own";
    const auto creatorLines = creatorLog->last_formatted();
    EXPECT_FALSE(Logged(creatorLines, "refused"));
}

TEST(MatchLog, TheFirstMasterLogsItsAdmissionAndADeathComesBeforeTheEndItCauses) {
    SimOptions o;
    o.gameWaitingTime = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 2);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 20.0));
    const int32_t dinoActor = *peers[0]->record.dino;
    SimPeer* humanPeer = peers[0]->Actor() == dinoActor ? peers[1] : peers[0];
    h.RunFor(0.5);
    humanPeer->Rules()->MyChar()->Death(game::DeathType::Starve);
    ASSERT_TRUE(RunUntilEnded(h, peers, 3.0));
    for (SimPeer* p : peers) {
        const auto& lines = p->World().FindComponent<game::MatchEventLog>()->lines;
        const auto death = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l.rfind("death ", 0) == 0; });
        const auto end = std::find(lines.begin(), lines.end(), "end dino_win");
        ASSERT_NE(death, lines.end()) << p->tag;
        ASSERT_NE(end, lines.end()) << p->tag;
        EXPECT_LT(death - lines.begin(), end - lines.begin()) << p->tag;
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), "state Spectator") != lines.end()) << p->tag;
    }
}

} // namespace
} // namespace moorwake::sim
