// One six-player match simulated at four frame rates: hunger, stamina, spawns, the clock and the results
// must come out the same, the moments within a frame.
#include "SimConditions.h"

#include <cmath>

namespace moorwake::sim {
namespace {

struct PeerOutcome {
    int32_t actor = 0;
    bool isHuman = false;
    float hp = 0.0f;
    float stamina = 0.0f;
    double endedAfterChoice = 0.0; // seconds from the T-Rex's choice to this peer's end
    size_t itemsPlaced = 0;
    game::GameEndReason end = game::GameEndReason::draw;
    int32_t exp = 0;
    int32_t corn = 0;
    bool isWin = false;
};

std::vector<PeerOutcome> PlayAt(int fps) {
    SimOptions o;
    o.frameSeconds = 1.0 / fps;
    o.minPlayerCnt = 6;
    o.gameWaitingTime = 3;
    o.gameTime = 45;
    SimHarness h(o);
    auto peers = JoinRandom(h, 6);
    EXPECT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 30.0));
    std::vector<PeerOutcome> out(peers.size());
    std::vector<engine::Subscription> subs;
    for (size_t i = 0; i < peers.size(); ++i) {
        SimPeer* p = peers[i];
        subs.push_back(p->Rules()->OnGameEnd.Subscribe([&h, p, &o = out[i]] {
            const game::CharHandler* mine = p->Rules()->MyChar();
            o.actor = p->Actor();
            o.isHuman = mine != nullptr && mine->IsHuman();
            o.hp = mine != nullptr ? mine->Hp() : 0.0f;
            o.stamina = mine != nullptr ? mine->Stamina() : 0.0f;
            o.endedAfterChoice = h.Now() - p->record.chosenAt.value_or(0.0);
            o.itemsPlaced = p->record.itemsPlaced.size();
        }));
    }
    EXPECT_TRUE(RunUntilEnded(h, peers, 60.0));
    EXPECT_AGREE(peers);
    for (size_t i = 0; i < peers.size(); ++i) {
        const auto& r = peers[i]->record;
        out[i].end = r.ends.empty() ? game::GameEndReason::draw : r.ends.front();
        if (!r.rewards.empty()) {
            out[i].exp = r.rewards[0].rewardExp;
            out[i].corn = r.rewards[0].rewardCorn;
            out[i].isWin = r.rewards[0].isWin;
        }
    }
    return out;
}

TEST(FrameRate, ASixPlayerMatchEndsAlikeAt20_30_60And144FramesASecond) {
    const std::vector<PeerOutcome> reference = PlayAt(60);
    ASSERT_EQ(reference.size(), 6u);
    for (const int fps : {20, 30, 144}) {
        const std::vector<PeerOutcome> run = PlayAt(fps);
        ASSERT_EQ(run.size(), reference.size());
        // A frame at the slower of the two rates, plus the fixed step's own quantum.
        const double frame = 1.0 / std::min(fps, 60) + 0.02;
        for (size_t i = 0; i < run.size(); ++i) {
            const PeerOutcome& a = reference[i];
            const PeerOutcome& b = run[i];
            SCOPED_TRACE("peer " + std::to_string(i) + " at " + std::to_string(fps) + " fps");
            EXPECT_EQ(b.actor, a.actor);
            EXPECT_EQ(b.isHuman, a.isHuman);
            EXPECT_EQ(b.end, a.end);
            EXPECT_EQ(b.isWin, a.isWin);
            EXPECT_EQ(b.exp, a.exp);
            EXPECT_EQ(b.corn, a.corn);
            EXPECT_EQ(b.itemsPlaced, a.itemsPlaced);
            EXPECT_NEAR(b.endedAfterChoice, a.endedAfterChoice, frame);
            // Hunger drains at most 1 HP a second and stamina 100/12; it starts at the cage's opening and
            // stops at the end, each within a frame.
            EXPECT_NEAR(b.hp, a.hp, 1.0 * 2 * frame);
            EXPECT_NEAR(b.stamina, a.stamina, 100.0 / 12.0 * 2 * frame);
        }
    }
    // The match ran its clock with everyone alive and hungry.
    for (const PeerOutcome& a : reference) {
        EXPECT_EQ(a.end, game::GameEndReason::time_end);
        EXPECT_LT(a.hp, 100.0f);
    }
}

} // namespace
} // namespace moorwake::sim
