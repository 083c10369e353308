// Deaths in a six-player match, reached by play on every peer: the T-Rex held in its cage, then hunting and
// eating, the eaten human's ride into its jaws and its ghost walking on while the match goes on, a starved
// human, and every way a match ends (the clock, the last human bitten or starved, the T-Rex speared or
// blown up, the T-Rex or every human gone), with the same deaths, HP at each death and results everywhere.
#include "SimConditions.h"

#include "engine/core/Layers.h"
#include "game/character/CharCombat.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharGhost.h"
#include "game/character/CharMeal.h"
#include "game/character/CharMovement.h"
#include "game/character/GhostCamCtrl.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>
#include <memory>
#include <set>

namespace moorwake::sim {
namespace {

using game::CharCommand;
using game::CharHandler;
using game::DeathType;
using game::GameEndReason;

class DeathGhost : public SimTest {};

// A copy trails its owner by the interpolation delay plus the trip through the server, as in the walking
// test of the characters; a ghost walks at 5 m/s, and seven tenths of a second of trail cover both links.
constexpr float WALKING_TOLERANCE = 3.5f;
constexpr float STANDING_TOLERANCE = 0.05f;
// Hunger runs on every copy on its own timer: a death's HP may differ by that much between peers.
constexpr float HP_TOLERANCE = 1.0f;
// Humans throw grenades from this far: the aim passes its nearest nine metres, so from here on it lands on
// the T-Rex, and every human stays more than twice a blast's radius from it.
constexpr float GRENADE_THROW_DISTANCE = 12.0f;
// Presses of the attack button, a little slower than its cool-down.
constexpr double PRESS_INTERVAL = 1.4;

struct DeathSeen {
    int32_t actor = 0;
    DeathType type = DeathType::Starve;
    float hp = 0.0f;
};

// What each peer sees die up to the end of its match (the end's frame included: a death may end it), in
// the order it sees it. Characters stay for three seconds after the end, still hungry and in reach of
// grenades in the air; what befalls them then belongs to no match.
struct DeathLog {
    std::map<SimPeer*, std::vector<DeathSeen>> seen;
    std::map<SimPeer*, double> endedAt;
    std::set<SimPeer*> dinoDied;
    std::vector<engine::Subscription> subs;
    void Watch(SimHarness& h, const std::vector<SimPeer*>& peers) {
        for (SimPeer* p : peers) {
            subs.push_back(p->Rules()->OnDeathPlayer.Subscribe([this, p, &h](CharHandler& c, DeathType t) {
                if (endedAt.contains(p) && endedAt[p] < h.Now()) return;
                // The T-Rex's death decides the end; the end's call may come a moment later.
                if (dinoDied.contains(p)) return;
                if (!c.IsHuman()) dinoDied.insert(p);
                seen[p].push_back({c.ownerActor, t, c.Hp()});
            }));
            subs.push_back(p->Rules()->OnGameEnd.Subscribe([this, p, &h] { endedAt.emplace(p, h.Now()); }));
        }
    }
    std::string Describe(SimPeer* p) const {
        std::string out;
        if (const auto it = seen.find(p); it != seen.end()) {
            for (const DeathSeen& d : it->second)
                out += " " + std::to_string(d.actor) + (d.type == DeathType::Starve ? "/starved" : "/hunted");
        }
        return out;
    }
};

struct Match {
    std::vector<SimPeer*> peers;
    int32_t dino = 0;
    SimPeer* dinoPeer = nullptr;
    std::vector<SimPeer*> humans;
};

bool AllHaveCharacters(const std::vector<SimPeer*>& peers) {
    return std::all_of(peers.begin(), peers.end(), [&](SimPeer* p) {
        return p->Rules() != nullptr && p->Rules()->Characters().size() == peers.size() &&
               p->Rules()->DinoChar() != nullptr;
    });
}

Match StartSix(SimHarness& h) {
    Match m;
    m.peers = JoinRandom(h, 6);
    EXPECT_TRUE(
        h.RunUntil([&] { return AllIn(m.peers, GameState::InGame) && AllHaveCharacters(m.peers); }, 40.0));
    m.dino = m.peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber;
    m.dinoPeer = PeerOf(m.peers, m.dino);
    for (SimPeer* p : m.peers) {
        if (p != m.dinoPeer) m.humans.push_back(p);
    }
    return m;
}

void Drive(SimPeer& p, std::function<CharCommand(SimPeer&, const CharHandler&)> next) {
    p.World().EmplaceService<game::CharCommandSource>().next = [&p, next](const CharHandler& me) {
        return next(p, me);
    };
}

float SignedDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

// Turns the view toward `to` and walks (runs) along it while farther than `keep`; backs off when a metre
// nearer than that.
CharCommand Approach(const CharHandler& me, engine::Vec3 to, float keep) {
    CharCommand c;
    const engine::Vec3 d = to - me.Position();
    c.sightYaw = SignedDegrees(glm::degrees(std::atan2(d.x, d.z)) - me.Rig().yaw);
    const float away = FlatDistance(to, me.Position());
    if (away > keep) {
        c.move = engine::Vec2(0.0f, 1.0f);
        c.run = true;
    } else if (away < keep - 1.0f) {
        c.move = engine::Vec2(0.0f, -1.0f);
    }
    return c;
}

// The T-Rex hunts the nearest living human among `prey` (all humans when empty) and bites it in reach.
void Hunt(SimHarness& h, SimPeer& dinoPeer, std::set<int32_t> prey = {}) {
    auto last = std::make_shared<double>(-10.0);
    Drive(dinoPeer, [&h, last, prey](SimPeer& p, const CharHandler& me) {
        const CharHandler* target = nullptr;
        for (const auto& [actor, ref] : p.Rules()->Characters()) {
            const CharHandler* c = ref.Get();
            if (c == nullptr || !c->IsHuman() || c->IsDeath() || (!prey.empty() && !prey.contains(actor)))
                continue;
            if (target == nullptr ||
                FlatDistance(c->Position(), me.Position()) < FlatDistance(target->Position(), me.Position()))
                target = c;
        }
        if (target == nullptr) return CharCommand{};
        // It keeps walking into its prey, so its body (and its jaws) turn to face it.
        CharCommand c = Approach(me, target->Position(), 0.0f);
        if (FlatDistance(target->Position(), me.Position()) < 2.6f && h.Now() - *last > PRESS_INTERVAL) {
            c.attack = true;
            *last = h.Now();
        }
        return c;
    });
}

// A human walks to `keep` metres from the T-Rex once its cage is open and throws spears at it; `skill`
// says when to use the held item instead.
void Besiege(SimHarness& h, SimPeer& human, float keep, std::function<bool()> skill = {}) {
    auto last = std::make_shared<double>(-10.0);
    Drive(human, [&h, last, keep, skill](SimPeer& p, const CharHandler& me) {
        const CharHandler* rex = p.Rules()->DinoChar();
        if (rex == nullptr || rex->IsDeath() || p.Rules()->State().isJailActive || me.IsDeath())
            return CharCommand{};
        CharCommand c = Approach(me, rex->Position(), keep);
        if (c.move == engine::Vec2(0.0f) && h.Now() - *last > PRESS_INTERVAL) {
            if (skill && skill()) {
                c.skill = true;
            } else if (!skill) {
                c.attack = true;
            }
            *last = h.Now();
        }
        return c;
    });
}

void StandStill(SimPeer& p) {
    Drive(p, [](SimPeer&, const CharHandler&) { return CharCommand{}; });
}

// The largest distance between the owner's copy of `actor` and its copy on any peer.
float Disagreement(const std::vector<SimPeer*>& peers, int32_t actor) {
    SimPeer* owner = PeerOf(peers, actor);
    const CharHandler* mine = CharOf(*owner, actor);
    float worst = 0.0f;
    for (SimPeer* p : peers) {
        const CharHandler* copy = CharOf(*p, actor);
        if (copy == nullptr || mine == nullptr) return INFINITY;
        worst = std::max(worst, glm::length(copy->Position() - mine->Position()));
    }
    return worst;
}

// Every peer ended once, for `reason`, saw the same deaths in the same order with the same HP, and put the
// same players in its result's lists. Zone items expire on each peer's own timer for now, so in a long match
// the zone flags may differ; that is the only difference of the match views let through.
void ExpectSameEnd(const std::vector<SimPeer*>& peers, GameEndReason reason, const DeathLog& log,
                   size_t deaths) {
    const std::vector<DeathSeen> none;
    const auto& first = log.seen.find(peers[0]) == log.seen.end() ? none : log.seen.at(peers[0]);
    for (SimPeer* p : peers) {
        EXPECT_EQ(p->record.ends, std::vector<GameEndReason>{reason}) << p->tag;
        ASSERT_EQ(p->record.rewards.size(), 1u) << p->tag;
        const game::RewardInfo& mineR = p->record.rewards[0];
        const game::RewardInfo& firstR = peers[0]->record.rewards.at(0);
        EXPECT_EQ(mineR.dinoPlayerAttributeList, firstR.dinoPlayerAttributeList) << p->tag;
        EXPECT_EQ(mineR.humanPlayerAttributeList, firstR.humanPlayerAttributeList) << p->tag;
        EXPECT_EQ(mineR.deadPlayerAttributeList, firstR.deadPlayerAttributeList) << p->tag;
        const auto it = log.seen.find(p);
        const auto& mine = it == log.seen.end() ? none : it->second;
        EXPECT_EQ(mine.size(), deaths) << p->tag << " saw" << log.Describe(p);
        for (size_t i = 0; i < std::min(mine.size(), first.size()); ++i) {
            EXPECT_EQ(mine[i].actor, first[i].actor) << p->tag << " death " << i;
            EXPECT_EQ(mine[i].type, first[i].type) << p->tag << " death " << i;
            EXPECT_NEAR(mine[i].hp, first[i].hp, HP_TOLERANCE) << p->tag << " death " << i;
        }
    }
    const std::string diff = CompareMatchViews(peers);
    if (diff.find("zone flags") == std::string::npos) {
        EXPECT_EQ(diff, "");
    }
}

// The T-Rex's copies agree on how many it ate.
void ExpectKills(const Match& m, int kills) {
    for (SimPeer* p : m.peers) {
        const CharHandler* rex = CharOf(*p, m.dino);
        ASSERT_NE(rex, nullptr) << p->tag;
        EXPECT_EQ(rex->KillCnt(), kills) << p->tag;
    }
}

// The T-Rex is held in its cage for its first ten seconds; then it hunts one human and eats it. The
// victim's owner rides into the jaws and is put at the T-Rex's stomach; the victim turns ghost on every
// copy and walks on, every peer agreeing on where, while the match goes on.
TEST_P(DeathGhost, TheMealTheRideAndAGhostWalkingOnWhileTheMatchGoesOn) {
    SimOptions o = Options();
    o.gameWaitingTime = 8;
    SimHarness h(o);
    Match m = StartSix(h);
    ASSERT_NE(m.dinoPeer, nullptr);
    DeathLog log;
    log.Watch(h, m.peers);
    for (SimPeer* p : m.peers) {
        EXPECT_FALSE(p->World().Find("MainCamera")->GetComponent<game::GhostCamCtrl>()->Enabled())
            << p->tag << " has a character and no free camera";
    }
    SimPeer* victimPeer = m.humans[0];
    const int32_t victim = victimPeer->Actor();
    Hunt(h, *m.dinoPeer, {victim});
    // The victim stands; the cage holds the T-Rex however it pushes toward it.
    const engine::Vec3 jail = CharOf(*m.dinoPeer, m.dino)->Position();
    float caged = 0.0f;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            caged = std::max(caged, FlatDistance(CharOf(*m.dinoPeer, m.dino)->Position(), jail));
            return !m.dinoPeer->Rules()->State().isJailActive && h.Now() > 1.0;
        },
        15.0));
    EXPECT_LT(caged, 3.0f) << "the T-Rex left its cage";

    // The bite: on the victim's peer its camera rides into the jaws.
    bool rode = false;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            const CharHandler* me = CharOf(*victimPeer, victim);
            if (const auto* g = me->gameObject().GetComponent<game::CharGhost>(); g->IsRiding()) {
                rode = true;
                EXPECT_EQ(me->Rig().mode, game::CameraMode::Stopped);
            }
            return std::all_of(m.peers.begin(), m.peers.end(),
                               [&](SimPeer* p) { return CharOf(*p, victim)->State().combat.deathApplied; });
        },
        90.0));
    // Every copy of the T-Rex eats: the human shows in its jaws and is swallowed.
    for (SimPeer* p : m.peers) {
        const auto* meal = CharOf(*p, m.dino)->gameObject().GetComponent<game::CharMeal>();
        ASSERT_TRUE(h.RunUntil([&] { return meal->eatTriggers == 1; }, 2.0)) << p->tag;
    }
    // Past the lock: a ghost on every copy, on its own layer, its copies agreeing where it stands.
    h.RunFor(2.5);
    EXPECT_TRUE(rode);
    const CharHandler* ghostMine = CharOf(*victimPeer, victim);
    const CharHandler* rexOnVictim = CharOf(*victimPeer, m.dino);
    EXPECT_EQ(ghostMine->Rig().mode, game::CameraMode::ThirdPerson);
    EXPECT_EQ(ghostMine->Rig().cullingMask, game::culling::MaskOf(game::culling::DEAD_GHOST));
    EXPECT_EQ(ghostMine->Rig().minimapCullingMask, game::culling::MaskOf(game::culling::MINIMAP_REBIRTH));
    // Put at the stomach: inside the T-Rex's body (it stands and eats).
    EXPECT_LT(FlatDistance(ghostMine->Position(), rexOnVictim->Position()), 1.5f);
    for (SimPeer* p : m.peers) {
        const CharHandler* g = CharOf(*p, victim);
        const auto* meal = CharOf(*p, m.dino)->gameObject().GetComponent<game::CharMeal>();
        EXPECT_FALSE(meal->eatenHuman.Get()->ActiveSelf()) << p->tag;
        EXPECT_EQ(meal->eatenSkin, CharOf(*victimPeer, victim)->sendSkinidx) << p->tag;
        EXPECT_TRUE(g->IsGhost()) << p->tag;
        EXPECT_EQ(g->gameObject().layer, engine::layers::GHOST) << p->tag;
        EXPECT_EQ(g->gameObject().GetComponent<game::CharGhost>()->minimapIcon, game::ICON_MINIMAP_RIP);
    }
    ExpectKills(m, 1);

    // The ghost walks away through the island for three seconds while the match goes on.
    const engine::Vec3 from = ghostMine->Position();
    const double until = h.Now() + 3.0;
    StandStill(*m.dinoPeer);
    Drive(*victimPeer, [&h, until](SimPeer&, const CharHandler&) {
        CharCommand c;
        if (h.Now() < until) {
            // Walking: a ghost's 5 m/s, as fast as a running human, which the tolerance allows for.
            c.move = engine::Vec2(0.6f, 0.8f);
        } else {
            c.stop = true;
        }
        return c;
    });
    float worst = 0.0f;
    while (h.Now() < until) {
        h.Step();
        if (h.Now() > until - 2.0) worst = std::max(worst, Disagreement(m.peers, victim));
    }
    EXPECT_LT(worst, WALKING_TOLERANCE);
    h.RunFor(1.5);
    EXPECT_GT(FlatDistance(CharOf(*victimPeer, victim)->Position(), from), 10.0f) << "a ghost walks at 5 m/s";
    EXPECT_LT(Disagreement(m.peers, victim), STANDING_TOLERANCE);
    for (SimPeer* p : m.peers) {
        EXPECT_TRUE(p->record.ends.empty()) << p->tag;
        ASSERT_EQ(log.seen[p].size(), 1u) << p->tag;
        EXPECT_EQ(log.seen[p][0].actor, victim);
        EXPECT_EQ(log.seen[p][0].type, DeathType::Be_Hunted);
    }
}

// Nobody bites and nobody dies: the clock ends the match and every human wins.
TEST_P(DeathGhost, TheClockRunsOutWithEveryHumanAlive) {
    SimOptions o = Options();
    o.gameWaitingTime = 8;
    o.gameTime = 30;
    SimHarness h(o);
    Match m = StartSix(h);
    DeathLog log;
    log.Watch(h, m.peers);
    // The T-Rex walks its cage's far side and the humans wander about, never within its reach.
    for (SimPeer* p : m.peers)
        Drive(*p, [&h](SimPeer&, const CharHandler&) {
            CharCommand c;
            c.move = engine::Vec2(std::sin(static_cast<float>(h.Now())), 1.0f);
            c.move = glm::normalize(c.move);
            return c;
        });
    ASSERT_TRUE(RunUntilEnded(h, m.peers, 50.0));
    ExpectSameEnd(m.peers, GameEndReason::time_end, log, 0);
    for (SimPeer* p : m.humans)
        EXPECT_TRUE(p->record.rewards.at(0).isWin) << p->tag;
    EXPECT_FALSE(m.dinoPeer->record.rewards.at(0).isWin);
    // Each character is gone at the reset: its player watches with the free camera again.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(m.peers.begin(), m.peers.end(),
                               [](SimPeer* p) { return p->record.gameResets == 1; });
        },
        6.0));
    for (SimPeer* p : m.peers)
        EXPECT_TRUE(p->World().Find("MainCamera")->GetComponent<game::GhostCamCtrl>()->Enabled()) << p->tag;
}

// The T-Rex hunts all five, who walk up to it once it is out: the last bite ends the match for it.
TEST_P(DeathGhost, TheLastHumanBittenEndsTheMatchForTheTRex) {
    SimOptions o = Options();
    o.gameWaitingTime = 8;
    SimHarness h(o);
    Match m = StartSix(h);
    DeathLog log;
    log.Watch(h, m.peers);
    Hunt(h, *m.dinoPeer);
    for (SimPeer* p : m.humans) {
        Drive(*p, [](SimPeer& peer, const CharHandler& me) {
            const CharHandler* rex = peer.Rules()->DinoChar();
            if (rex == nullptr || me.IsDeath() || peer.Rules()->State().isJailActive) return CharCommand{};
            return Approach(me, rex->Position(), 0.5f);
        });
    }
    ASSERT_TRUE(RunUntilEnded(h, m.peers, 95.0)) << log.Describe(m.dinoPeer);
    h.RunFor(1.0); // the last meal's call follows the death's
    ExpectSameEnd(m.peers, GameEndReason::dino_win, log, 5);
    for (const DeathSeen& d : log.seen[m.peers[0]])
        EXPECT_EQ(d.type, DeathType::Be_Hunted);
    ExpectKills(m, 5);
    EXPECT_EQ(m.dinoPeer->record.rewards.at(0).rewardCorn, 5 * 150);
}

// The T-Rex eats one; the other four, never fed, starve, the last starving ending the match.
TEST_P(DeathGhost, TheLastHumanStarvedEndsTheMatchForTheTRex) {
    SimOptions o = Options();
    o.gameWaitingTime = 8;
    SimHarness h(o);
    Match m = StartSix(h);
    DeathLog log;
    log.Watch(h, m.peers);
    Hunt(h, *m.dinoPeer, {m.humans[0]->Actor()});
    ASSERT_TRUE(RunUntilEnded(h, m.peers, 130.0));
    h.RunFor(2.0);
    ExpectSameEnd(m.peers, GameEndReason::dino_win, log, 5);
    const auto& deaths = log.seen[m.peers[0]];
    ASSERT_EQ(deaths.size(), 5u);
    EXPECT_EQ(deaths[0].actor, m.humans[0]->Actor());
    EXPECT_EQ(deaths[0].type, DeathType::Be_Hunted);
    for (size_t i = 1; i < deaths.size(); ++i) {
        EXPECT_EQ(deaths[i].type, DeathType::Starve);
        EXPECT_LE(deaths[i].hp, HP_TOLERANCE);
    }
    ExpectKills(m, 1);
    // A starved human turns ghost where it stood, on every copy.
    for (SimPeer* p : m.peers) {
        for (size_t i = 1; i < deaths.size() - 1; ++i)
            EXPECT_TRUE(CharOf(*p, deaths[i].actor)->IsGhost()) << p->tag;
    }
}

// The five humans walk up to the T-Rex once it is out and spear it to death.
TEST_P(DeathGhost, SpearsKillTheTRexAndTheHumansWin) {
    SimOptions o = Options();
    o.gameWaitingTime = 8;
    SimHarness h(o);
    Match m = StartSix(h);
    DeathLog log;
    log.Watch(h, m.peers);
    StandStill(*m.dinoPeer);
    for (SimPeer* p : m.humans)
        Besiege(h, *p, 4.0f);
    ASSERT_TRUE(RunUntilEnded(h, m.peers, 90.0));
    h.RunFor(0.5);
    ExpectSameEnd(m.peers, GameEndReason::human_win, log, 1);
    const DeathSeen& d = log.seen[m.peers[0]].at(0);
    EXPECT_EQ(d.actor, m.dino);
    EXPECT_LE(d.hp, 0.0f);
    for (SimPeer* p : m.humans)
        EXPECT_TRUE(p->record.rewards.at(0).isWin) << p->tag;
}

// Spears take the T-Rex down to a quarter of its HP; then the humans hold grenades only, and one ends it.
TEST_P(DeathGhost, AGrenadeKillsTheTRexAndTheHumansWin) {
    SimOptions o = Options();
    o.gameWaitingTime = 8;
    SimHarness h(o);
    Match m = StartSix(h);
    DeathLog log;
    log.Watch(h, m.peers);
    StandStill(*m.dinoPeer);
    const CharHandler* rex = CharOf(*m.dinoPeer, m.dino);
    for (SimPeer* p : m.humans)
        Besiege(h, *p, 4.0f);
    ASSERT_TRUE(h.RunUntil([&] { return rex->Hp() <= 25.0f; }, 90.0));
    for (SimPeer* p : m.humans)
        StandStill(*p);
    h.RunFor(2.0); // spears in the air land
    const float before = rex->Hp();
    ASSERT_GT(before, 0.0f);
    // Each human is handed a grenade (as from an item zone) and throws it from well outside a blast's
    // reach: nearer, a grenade that skims past the T-Rex goes off among the humans on its far side.
    for (SimPeer* p : m.humans)
        CharOf(*p, p->Actor())->SetSkillType(game::ItemType::Bullet_Grenade);
    for (SimPeer* p : m.humans) {
        Besiege(h, *p, GRENADE_THROW_DISTANCE,
                [p] { return CharOf(*p, p->Actor())->SkillType() == game::ItemType::Bullet_Grenade; });
    }
    ASSERT_TRUE(RunUntilEnded(h, m.peers, 30.0));
    h.RunFor(0.5);
    ExpectSameEnd(m.peers, GameEndReason::human_win, log, 1);
    EXPECT_EQ(log.seen[m.peers[0]].at(0).actor, m.dino);
}

// Five players in a private room; the T-Rex eats one, then a sixth player arrives to watch. It has no
// character, so its free camera flies where it steers it; it learns the buffered death and sees the eaten
// human as a ghost, walking where every player sees it.
TEST_P(DeathGhost, AWatcherArrivingAfterAMealFliesItsCameraAndSeesTheGhost) {
    SimHarness h(Options());
    SimPeer& master = h.AddPeer();
    ASSERT_TRUE(master.Press("CreatePrivateRoomBtn"));
    ASSERT_TRUE(
        h.RunUntil([&] { return master.InMatchScene() && master.State() == GameState::Ready; }, 10.0));
    const std::string code = master.Net().Room().name;
    const auto joinByCode = [&] {
        SimPeer& p = h.AddPeer();
        p.TypeRoomCode(code);
        EXPECT_TRUE(p.Press("JoinPrivateRoomBtn"));
        EXPECT_TRUE(h.RunUntil([&] { return p.InMatchScene() && p.State() != GameState::Spectator; }, 10.0));
        return &p;
    };
    std::vector<SimPeer*> players{&master};
    for (int i = 0; i < 4; ++i)
        players.push_back(joinByCode());
    ASSERT_TRUE(
        h.RunUntil([&] { return AllIn(players, GameState::Ready) && master.Mgr()->StartBtnEnabled(); }, 5.0));
    ASSERT_TRUE(master.Press("StartGameBtn"));
    ASSERT_TRUE(
        h.RunUntil([&] { return AllIn(players, GameState::InGame) && AllHaveCharacters(players); }, 15.0));
    const int32_t dino = master.Rules()->State().dinoPlayerList.at(0).actorNumber;
    SimPeer* dinoPeer = PeerOf(players, dino);
    SimPeer* victimPeer = players[0] == dinoPeer ? players[1] : players[0];
    const int32_t victim = victimPeer->Actor();
    Hunt(h, *dinoPeer, {victim});
    ASSERT_TRUE(h.RunUntil([&] { return CharOf(*victimPeer, victim)->IsGhost(); }, 90.0));
    StandStill(*dinoPeer);

    SimPeer& watcher = h.AddPeer();
    watcher.TypeRoomCode(code);
    ASSERT_TRUE(watcher.Press("JoinPrivateRoomBtn"));
    ASSERT_TRUE(
        h.RunUntil([&] { return watcher.InMatchScene() && CharOf(watcher, victim) != nullptr; }, 10.0));
    auto* freeCam = watcher.World().Find("MainCamera")->GetComponent<game::GhostCamCtrl>();
    ASSERT_NE(freeCam, nullptr);
    EXPECT_TRUE(freeCam->Enabled());
    const engine::Vec3 camFrom = freeCam->Camera().position;
    watcher.World().EmplaceService<game::SpectatorCommandSource>().next = [] {
        CharCommand c;
        c.move = engine::Vec2(0.0f, 1.0f);
        c.sightYaw = 1.0f;
        return c;
    };
    // The ghost walks while the watcher flies.
    const double until = h.Now() + 3.0;
    Drive(*victimPeer, [&h, until](SimPeer&, const CharHandler&) {
        CharCommand c;
        if (h.Now() < until) {
            c.move = engine::Vec2(-0.8f, 0.6f);
        } else {
            c.stop = true;
        }
        return c;
    });
    std::vector<SimPeer*> everyone = players;
    everyone.push_back(&watcher);
    float worst = 0.0f;
    while (h.Now() < until) {
        h.Step();
        if (h.Now() > until - 2.0) worst = std::max(worst, Disagreement(everyone, victim));
    }
    EXPECT_LT(worst, WALKING_TOLERANCE);
    h.RunFor(1.5);
    EXPECT_LT(Disagreement(everyone, victim), STANDING_TOLERANCE);
    EXPECT_EQ(watcher.Rules()->MyChar(), nullptr);
    EXPECT_GT(glm::length(freeCam->Camera().position - camFrom), 20.0f) << "the free camera did not fly";
    EXPECT_GT(freeCam->Camera().yaw, 100.0f) << "one degree a frame for three seconds and more";
    const CharHandler* seen = CharOf(watcher, victim);
    EXPECT_TRUE(seen->IsDeath());
    EXPECT_TRUE(seen->IsGhost());
    EXPECT_EQ(seen->gameObject().layer, engine::layers::GHOST);
    EXPECT_TRUE(watcher.record.ends.empty());
}

struct DepartureCase {
    const char* name;
    bool dinoLeaves;
    GameEndReason reason;
};

// After one human is eaten, the T-Rex's player or every living human's player closes the app.
class DeathDeparture : public ::testing::TestWithParam<std::tuple<LinkCase, DepartureCase>> {};

TEST_P(DeathDeparture, LeavingAfterAMealEndsTheMatchForTheRest) {
    const auto& [link, c] = GetParam();
    SimOptions o;
    o.conditions = link.conditions;
    o.gameWaitingTime = 8;
    SimHarness h(o);
    Match m = StartSix(h);
    DeathLog log;
    log.Watch(h, m.peers);
    const int32_t eaten = m.humans[0]->Actor();
    Hunt(h, *m.dinoPeer, {eaten});
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(m.peers.begin(), m.peers.end(),
                               [&](SimPeer* p) { return CharOf(*p, eaten)->IsGhost(); });
        },
        90.0));
    StandStill(*m.dinoPeer);
    std::vector<SimPeer*> leaving;
    if (c.dinoLeaves) {
        leaving.push_back(m.dinoPeer);
    } else {
        leaving.assign(m.humans.begin() + 1, m.humans.end());
    }
    std::vector<SimPeer*> staying;
    for (SimPeer* p : m.peers) {
        if (std::find(leaving.begin(), leaving.end(), p) == leaving.end()) staying.push_back(p);
    }
    for (SimPeer* p : leaving) {
        log.seen.erase(p);
        h.RemovePeer(*p);
    }
    ASSERT_TRUE(RunUntilEnded(h, staying, 10.0));
    h.RunFor(0.5);
    ExpectSameEnd(staying, c.reason, log, 1);
}

const DepartureCase DEPARTURES[] = {
    {"TRexLeaves", true, GameEndReason::dino_left},
    {"EveryLivingHumanLeaves", false, GameEndReason::human_left},
};

INSTANTIATE_TEST_SUITE_P(Links, DeathDeparture,
                         ::testing::Combine(::testing::ValuesIn(LINK_CASES), ::testing::ValuesIn(DEPARTURES)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

MOORWAKE_SIM_LINKS(DeathGhost);

} // namespace
} // namespace moorwake::sim
