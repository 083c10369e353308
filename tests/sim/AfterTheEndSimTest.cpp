// Nothing that happens after a match's end changes it, and a player who leaves (or is lost) leaves the
// match at once: its character is gone from every peer, so no T-Rex eats it and no reward counts it.
#include "SimConditions.h"

#include "game/character/CharCalls.h"
#include "game/match/MatchEventLog.h"
#include "game/match/MatchRules.h"
#include "game/net/NetworkIdentity.h"

namespace moorwake::sim {
namespace {

using game::CharHandler;
using game::DeathType;
using game::GameEndReason;

class AfterTheEnd : public SimTest {};

// The lines a peer's match log wrote after its end line.
std::vector<std::string> LinesAfterTheEnd(SimPeer& p) {
    const auto& lines = p.World().FindComponent<game::MatchEventLog>()->lines;
    auto end = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("end ", 0) == 0; });
    return end == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(end + 1, lines.end());
}

TEST_P(AfterTheEnd, ABiteAStarvingOrALateDeathCallChangesNothing) {
    SimOptions o = Options();
    o.gameWaitingTime = 3;
    o.gameTime = 5;
    SimHarness h(o);
    auto peers = JoinRandom(h, 3);
    ASSERT_TRUE(RunUntilEnded(h, peers, 40.0));
    for (SimPeer* p : peers)
        ASSERT_EQ(p->record.ends, std::vector<GameEndReason>{GameEndReason::time_end}) << p->tag;
    const int32_t dinoActor = *peers[0]->record.dino;
    SimPeer* dinoPeer = PeerOf(peers, dinoActor);
    std::vector<SimPeer*> humans;
    for (SimPeer* p : peers)
        if (p != dinoPeer) humans.push_back(p);
    ASSERT_EQ(humans.size(), 2u);
    // The characters stand three more seconds. The T-Rex bites one, the other starves, and a death call
    // comes from the first as from a peer whose end came later.
    dinoPeer->Rules()->MyChar()->KillAct(*CharOf(*dinoPeer, humans[0]->Actor()));
    humans[1]->Rules()->MyChar()->Death(DeathType::Starve);
    humans[0]->Rules()->MyChar()->Identity().Send(game::DeathCall{static_cast<uint8_t>(DeathType::Starve)});
    h.RunFor(1.0);
    for (SimPeer* p : peers) {
        for (const std::string& line : LinesAfterTheEnd(*p))
            EXPECT_NE(line.rfind("death ", 0), 0u) << p->tag << ": " << line;
        for (SimPeer* human : humans) {
            const CharHandler* c = CharOf(*p, human->Actor());
            ASSERT_NE(c, nullptr) << p->tag;
            EXPECT_FALSE(c->IsDeath()) << p->tag;
        }
        EXPECT_EQ(CharOf(*p, dinoActor)->KillCnt(), 0) << p->tag;
        ASSERT_EQ(p->record.rewards.size(), 1u) << p->tag;
    }
    for (SimPeer* human : humans)
        EXPECT_EQ(human->record.rewards[0].rewardCorn, (3 * 50 + 250) / 2) << human->tag;
    EXPECT_EQ(dinoPeer->record.rewards[0].rewardCorn, 0);
}

// A human leaves its place kept (as a lost link does) in the middle of a match of three: on every peer it
// is out of the lists at once and its character is gone, so the T-Rex's only meal is the one still there.
TEST_P(AfterTheEnd, APlayerWhoLeavesKeepingItsPlaceLeavesTheMatchAndTheWorldAtOnce) {
    SimOptions o = Options();
    o.gameWaitingTime = 3;
    o.inactiveKeepMs = 60000; // the server keeps the place, and the character, for a return
    SimHarness h(o);
    auto peers = JoinRandom(h, 3);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 30.0));
    h.RunFor(1.0);
    const int32_t dinoActor = *peers[0]->record.dino;
    SimPeer* dinoPeer = PeerOf(peers, dinoActor);
    std::vector<SimPeer*> humans;
    for (SimPeer* p : peers)
        if (p != dinoPeer) humans.push_back(p);
    SimPeer* gone = humans[0];
    SimPeer* stays = humans[1];
    const int32_t goneActor = gone->Actor();
    ASSERT_TRUE(gone->Net().Client().LeaveRoom(true));
    std::vector<SimPeer*> rest{dinoPeer, stays};
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(rest.begin(), rest.end(),
                               [&](SimPeer* p) { return CharOf(*p, goneActor) == nullptr; });
        },
        3.0));
    for (SimPeer* p : rest) {
        EXPECT_EQ(
            Actors(p->Rules()->State().playUserList),
            (std::vector<int32_t>{std::min(dinoActor, stays->Actor()), std::max(dinoActor, stays->Actor())}))
            << p->tag;
        EXPECT_EQ(Actors(p->Rules()->State().humanPlayerList), std::vector<int32_t>{stays->Actor()})
            << p->tag;
        EXPECT_TRUE(p->record.ends.empty()) << p->tag << ": one human is left, the match goes on";
    }
    // The T-Rex eats the one human left: that is its one kill, and the match is its win.
    dinoPeer->Rules()->MyChar()->KillAct(*CharOf(*dinoPeer, stays->Actor()));
    ASSERT_TRUE(RunUntilEnded(h, rest, 3.0));
    h.RunFor(0.5);
    for (SimPeer* p : rest) {
        EXPECT_EQ(p->record.ends, std::vector<GameEndReason>{GameEndReason::dino_win}) << p->tag;
        EXPECT_EQ(CharOf(*p, dinoActor)->KillCnt(), 1) << p->tag;
    }
    EXPECT_EQ(dinoPeer->record.rewards.at(0).rewardCorn, 150);
    EXPECT_EQ(dinoPeer->record.rewards.at(0).startedPlayerCnt, 3);
}

MOORWAKE_SIM_LINKS(AfterTheEnd);

} // namespace
} // namespace moorwake::sim
