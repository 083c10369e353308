// Characters in a match on every peer: walking streams positions that every copy agrees on, a bite
// kills on every peer and pays the T-Rex, a spear hurts the T-Rex on every peer, and autopilot play
// reaches an end that everyone agrees on.
#include "SimConditions.h"

#include "game/character/Autopilot.h"
#include "game/character/CharAnimator.h"
#include "game/character/CharCombat.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharMovement.h"
#include "game/character/CharNetState.h"
#include "game/match/MatchEventLog.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>

namespace moorwake::sim {
namespace {

using game::CharCommand;
using game::CharHandler;
using game::GameEndReason;

class Characters : public SimTest {};

// Every peer's own character takes its command from `next` (given the peer).
void Drive(SimPeer& p, std::function<CharCommand(SimPeer&, const CharHandler&)> next) {
    p.World().EmplaceService<game::CharCommandSource>().next = [&p, next](const CharHandler& me) {
        return next(p, me);
    };
}

void OnAutopilot(SimPeer& p) {
    auto pilot = std::make_shared<game::Autopilot>();
    p.World().EmplaceService<game::CharCommandSource>().next = [pilot](const CharHandler& me) {
        return pilot->Next(me);
    };
}

bool AllHaveCharacters(const std::vector<SimPeer*>& peers) {
    return std::all_of(peers.begin(), peers.end(), [&](SimPeer* p) {
        return p->Rules() != nullptr && p->Rules()->Characters().size() == peers.size();
    });
}

// The largest distance between a character's copy on any peer and its owner's copy.
float WorstDisagreement(const std::vector<SimPeer*>& peers) {
    float worst = 0.0f;
    for (SimPeer* owner : peers) {
        CharHandler* mine = CharOf(*owner, owner->Actor());
        if (mine == nullptr) return INFINITY;
        for (SimPeer* p : peers) {
            CharHandler* copy = CharOf(*p, owner->Actor());
            if (copy == nullptr) return INFINITY;
            worst = std::max(worst, glm::length(copy->Position() - mine->Position()));
        }
    }
    return worst;
}

// A copy trails its owner by the interpolation delay plus the trip through the server; at a run of at
// most 5 m/s, half a second of trail covers both links with room.
constexpr float WALKING_TOLERANCE = 2.5f;
// Standing still, every copy ends on the owner's last streamed state.
constexpr float STANDING_TOLERANCE = 0.05f;

TEST_P(Characters, WalkingCharactersAgreeOnEveryPeerWithinATolerance) {
    SimOptions o = Options();
    // Long enough for all six to arrive before the countdown ends, so every one of them plays.
    o.gameWaitingTime = 8;
    SimHarness h(o);
    auto peers = JoinRandom(h, 6);
    ASSERT_TRUE(
        h.RunUntil([&] { return AllIn(peers, GameState::InGame) && AllHaveCharacters(peers); }, 25.0));
    std::map<int32_t, engine::Vec3> start;
    for (SimPeer* p : peers)
        start[p->Actor()] = CharOf(*p, p->Actor())->Position();
    // Each walks its own way for three seconds, then lets go of the pad.
    const double until = h.Now() + 3.0;
    for (SimPeer* p : peers) {
        const float angle = static_cast<float>(p->Actor()) * 1.1f;
        Drive(*p, [&h, until, angle](SimPeer&, const CharHandler&) {
            CharCommand c;
            if (h.Now() < until) {
                c.move = engine::Vec2(std::sin(angle), std::cos(angle));
            } else {
                c.stop = true;
            }
            return c;
        });
    }
    float worstWalking = 0.0f;
    while (h.Now() < until) {
        h.Step();
        if (h.Now() > until - 2.0) worstWalking = std::max(worstWalking, WorstDisagreement(peers));
    }
    EXPECT_LT(worstWalking, WALKING_TOLERANCE);
    // A stopped character repeats its last state, so a lost one is made good within half a second.
    h.RunFor(1.5);
    for (SimPeer* p : peers) {
        CharHandler* mine = CharOf(*p, p->Actor());
        const engine::Vec3 moved = mine->Position() - start[p->Actor()];
        EXPECT_GT(std::hypot(moved.x, moved.z), 2.0f) << p->tag << " walked nowhere";
        // Walking kept it on the island's ground, not fallen through it.
        EXPECT_TRUE(mine->Movement()->State().grounded) << p->tag;
        EXPECT_FALSE(mine->Movement()->State().isMove) << p->tag;
    }
    EXPECT_LT(WorstDisagreement(peers), STANDING_TOLERANCE);
    // Remote copies are placed, never walked by their own controller.
    for (SimPeer* p : peers) {
        for (auto& [actor, ref] : p->Rules()->Characters())
            EXPECT_EQ(ref.Get()->gameObject().GetComponent<game::CharNetState>()->Remote(),
                      actor != p->Actor())
                << p->tag;
    }
}

// The T-Rex on autopilot hunts two humans that stand still: each bite kills on every peer, the meal
// is counted everywhere, and the last bite ends the match for the T-Rex, which is paid for both.
TEST_P(Characters, BitesKillOnEveryPeerAndTheLastEndsTheMatchForThePaidTRex) {
    SimOptions o = Options();
    o.gameWaitingTime = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 3);
    ASSERT_TRUE(
        h.RunUntil([&] { return AllIn(peers, GameState::InGame) && AllHaveCharacters(peers); }, 25.0));
    const int32_t dino = peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber;
    SimPeer* dinoPeer = PeerOf(peers, dino);
    ASSERT_NE(dinoPeer, nullptr);
    OnAutopilot(*dinoPeer);
    // Out of its cage after ten seconds; the island is small enough to reach both in a minute.
    ASSERT_TRUE(RunUntilEnded(h, peers, 90.0));
    // The meal's call follows the death's through the server.
    h.RunFor(1.0);
    for (SimPeer* p : peers) {
        EXPECT_EQ(p->record.ends, std::vector<GameEndReason>{GameEndReason::dino_win}) << p->tag;
        CharHandler* rex = CharOf(*p, dino);
        ASSERT_NE(rex, nullptr);
        EXPECT_EQ(rex->KillCnt(), 2) << p->tag;
        for (SimPeer* q : peers) {
            if (q == dinoPeer) continue;
            CharHandler* human = CharOf(*p, q->Actor());
            EXPECT_TRUE(human->State().combat.deathApplied) << p->tag << " sees " << q->tag << " alive";
            EXPECT_TRUE(human->Combat()->State().combat.isDeath) << p->tag;
        }
        ASSERT_EQ(p->record.rewards.size(), 1u);
        if (p == dinoPeer) {
            EXPECT_TRUE(p->record.rewards[0].isWin);
            EXPECT_GT(p->record.rewards[0].rewardCorn, 0);
        }
    }
    EXPECT_AGREE(peers);
}

// A human faces the T-Rex at a few metres and throws: the spear's damage reaches every copy alike.
TEST_P(Characters, ASpearHurtsTheTRexOnEveryPeer) {
    SimOptions o = Options();
    o.gameWaitingTime = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 2);
    ASSERT_TRUE(
        h.RunUntil([&] { return AllIn(peers, GameState::InGame) && AllHaveCharacters(peers); }, 25.0));
    const int32_t dino = peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber;
    SimPeer* human = peers[0]->Actor() == dino ? peers[1] : peers[0];
    // The T-Rex's player trades its human for the T-Rex; wait until every peer has the trade.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(peers.begin(), peers.end(), [&](SimPeer* p) {
                CharHandler* c = CharOf(*p, dino);
                return c != nullptr && !c->IsHuman();
            });
        },
        3.0));
    h.RunFor(0.5);
    CharHandler* thrower = CharOf(*human, human->Actor());
    CharHandler* rex = CharOf(*PeerOf(peers, dino), dino);
    const float fullHp = rex->Hp();
    // Four metres in front of the T-Rex, on the owner's copy; the stream takes it to the others.
    const engine::Vec3 front = rex->Position() + rex->transform().Forward() * 4.0f;
    thrower->Movement()->Teleport(front + engine::Vec3(0.0f, 0.5f, 0.0f));
    bool thrown = false;
    Drive(*human, [&thrown, dino](SimPeer& p, const CharHandler& me) {
        CharCommand c;
        if (thrown) return c;
        const engine::Vec3 to = CharOf(p, dino)->Position() - me.Position();
        c.sightYaw = glm::degrees(std::atan2(to.x, to.z)) - me.Rig().yaw;
        c.attack = true;
        thrown = true;
        return c;
    });
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(peers.begin(), peers.end(),
                               [&](SimPeer* p) { return CharOf(*p, dino)->Hp() < fullHp; });
        },
        5.0));
    h.RunFor(1.0);
    const float hurt = CharOf(*peers[0], dino)->Hp();
    for (SimPeer* p : peers) {
        EXPECT_FLOAT_EQ(CharOf(*p, dino)->Hp(), hurt) << p->tag;
        EXPECT_FLOAT_EQ(CharOf(*p, dino)->Combat()->State().vitals.hp, hurt) << p->tag;
    }
}

// A human's emotes play on every peer's copy, the dance the same everywhere; a press within a second of the
// last emote does nothing; every peer's match log tells each emote once.
TEST_P(Characters, EmotesPlayOnEveryPeerAndTheButtonsWaitASecond) {
    SimOptions o = Options();
    o.gameWaitingTime = 3;
    SimHarness h(o);
    auto peers = JoinRandom(h, 3);
    ASSERT_TRUE(
        h.RunUntil([&] { return AllIn(peers, GameState::InGame) && AllHaveCharacters(peers); }, 25.0));
    const int32_t dino = peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber;
    SimPeer* dancer = peers[0]->Actor() == dino ? peers[1] : peers[0];
    const double start = h.Now();
    // A dance, a wave 0.3 s later (too soon: nothing), another wave 1.3 s after the dance.
    std::vector<std::pair<double, game::EmoteType>> presses = {
        {0.0, game::EmoteType::Dance}, {0.3, game::EmoteType::Smile}, {1.3, game::EmoteType::Smile}};
    Drive(*dancer, [&](SimPeer&, const CharHandler&) {
        CharCommand c;
        if (!presses.empty() && h.Now() - start >= presses.front().first) {
            c.emote = presses.front().second;
            presses.erase(presses.begin());
        }
        return c;
    });
    h.RunFor(2.5);
    ASSERT_TRUE(presses.empty());
    const int32_t actor = dancer->Actor();
    const int32_t dance = CharOf(*dancer, actor)->Animator().Integer("RandIdx");
    for (SimPeer* p : peers) {
        CharHandler* copy = CharOf(*p, actor);
        ASSERT_NE(copy, nullptr) << p->tag;
        EXPECT_EQ(copy->EmoteCount(), 2) << p->tag;
        EXPECT_EQ(copy->Animator().TriggerCount("Emote_Dance"), 1) << p->tag;
        EXPECT_EQ(copy->Animator().TriggerCount("Emote_Hi"), 1) << p->tag;
        EXPECT_EQ(copy->Animator().Integer("RandIdx"), dance) << p->tag << " dances another dance";
        const auto* log = p->World().FindComponent<game::MatchEventLog>();
        ASSERT_NE(log, nullptr);
        const std::string id = std::to_string(actor);
        EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(), "emote " + id + " Dance"), 1) << p->tag;
        EXPECT_EQ(std::count(log->lines.begin(), log->lines.end(), "emote " + id + " Smile"), 1) << p->tag;
    }
}

MOORWAKE_SIM_LINKS(Characters);

} // namespace
} // namespace moorwake::sim
