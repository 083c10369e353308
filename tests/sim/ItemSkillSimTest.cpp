// Held items and the roar in a six-player match on every peer: the steampack's boost and its effect show
// on every copy and its cost is paid once, the stamina potion refills its user, the locator points its
// user's arrow and minimap at the T-Rex for ten seconds, the roar slows only the humans within the T-Rex's
// sight and waits its cool-down, the T-Rex's marker follows its target, a hit by a human drops the held
// item alike everywhere, and the warm pools make nothing while all of this plays.
#include "SimConditions.h"

#include "game/character/CharArrow.h"
#include "game/character/CharCombat.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharEffects.h"
#include "game/character/CharItemOffset.h"
#include "game/character/CharMovement.h"
#include "game/character/CharSkill.h"
#include "game/character/CharTargetMarker.h"
#include "game/character/CombatCalls.h"
#include "game/character/Target.h"
#include "game/match/ObjectPooler.h"
#include "game/net/NetworkIdentity.h"

#include <glm/geometric.hpp>

#include <map>
#include <memory>

namespace moorwake::sim {
namespace {

using game::CharHandler;
using game::ItemType;

class ItemSkills : public SimTest {};

// Skill presses waiting for each actor's own character; every peer's character takes its own.
using Presses = std::map<int32_t, int>;

struct Match {
    std::vector<SimPeer*> peers;
    int32_t dino = 0;
    std::vector<SimPeer*> humans; // peers playing a human
    std::shared_ptr<Presses> presses = std::make_shared<Presses>();
};

Match StartSixPlayerMatch(SimHarness& h) {
    Match m;
    m.peers = JoinRandom(h, 6);
    EXPECT_TRUE(h.RunUntil(
        [&] {
            if (!AllIn(m.peers, GameState::InGame)) return false;
            const int32_t dino = m.peers[0]->Rules()->State().dinoActor;
            return dino != 0 && std::all_of(m.peers.begin(), m.peers.end(), [&](SimPeer* p) {
                       if (p->Rules()->Characters().size() != m.peers.size()) return false;
                       CharHandler* rex = CharOf(*p, dino);
                       return rex != nullptr && !rex->IsHuman();
                   });
        },
        40.0));
    // The starting items are given as the roles are set; the tests give their own after that.
    h.RunFor(1.0);
    m.dino = m.peers[0]->Rules()->State().dinoActor;
    for (SimPeer* p : m.peers) {
        if (p->Actor() != m.dino) m.humans.push_back(p);
        p->World().EmplaceService<game::CharCommandSource>().next = [presses =
                                                                         m.presses](const CharHandler& me) {
            game::CharCommand c;
            if (int& n = (*presses)[me.ownerActor]; n > 0) {
                c.skill = true;
                --n;
            }
            return c;
        };
    }
    return m;
}

bool OnEveryPeer(const std::vector<SimPeer*>& peers, int32_t actor,
                 const std::function<bool(CharHandler&)>& f) {
    return std::all_of(peers.begin(), peers.end(), [&](SimPeer* p) {
        CharHandler* c = CharOf(*p, actor);
        return c != nullptr && f(*c);
    });
}

// The owner puts an item in its slot (as a pick-up does) and every peer learns it.
void Give(SimHarness& h, const Match& m, SimPeer& owner, ItemType type) {
    CharOf(owner, owner.Actor())->SetSkillType(type);
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return OnEveryPeer(m.peers, owner.Actor(), [&](CharHandler& c) { return c.SkillType() == type; });
        },
        3.0));
}

struct Warmth {
    std::map<SimPeer*, uint64_t> created;
    std::map<SimPeer*, int> poolGrowth;
    explicit Warmth(const std::vector<SimPeer*>& peers) {
        for (SimPeer* p : peers) {
            created[p] = p->World().ObjectsCreated();
            poolGrowth[p] = game::ObjectPooler::GetInstance(p->World())->MadeBeyondStart();
        }
    }
    void ExpectNothingMade() const {
        for (const auto& [p, n] : created) {
            EXPECT_EQ(p->World().ObjectsCreated(), n) << p->tag << " made objects during play";
            EXPECT_EQ(game::ObjectPooler::GetInstance(p->World())->MadeBeyondStart(), poolGrowth.at(p))
                << p->tag;
        }
    }
};

TEST_P(ItemSkills, PotionsAndTheLocatorWorkAlikeOnEveryPeerAndTheWarmPoolsMakeNothing) {
    SimOptions o = Options();
    o.gameWaitingTime = 8;
    SimHarness h(o);
    Match m = StartSixPlayerMatch(h);
    ASSERT_EQ(m.humans.size(), 5u);
    SimPeer& speedy = *m.humans[0];
    SimPeer& tired = *m.humans[1];
    SimPeer& seeker = *m.humans[2];
    std::map<SimPeer*, int> notices;
    std::vector<engine::Subscription> subs;
    for (SimPeer* p : m.peers)
        subs.push_back(
            p->Rules()->OnShowMDNotice.Subscribe([&notices, p](const std::string&) { ++notices[p]; }));
    Give(h, m, speedy, ItemType::Active_Potion_SteamPack);
    Give(h, m, tired, ItemType::Active_Potion_Stamina);
    Give(h, m, seeker, ItemType::Active_GPS);
    h.RunFor(0.1);
    const Warmth warm(m.peers);
    // Each holds its item in its hand, on every peer.
    for (SimPeer* p : m.peers) {
        for (const auto& [user, type] :
             {std::pair{&speedy, ItemType::Active_Potion_SteamPack},
              std::pair{&tired, ItemType::Active_Potion_Stamina}, std::pair{&seeker, ItemType::Active_GPS}}) {
            const auto* hand = CharOf(*p, user->Actor())->gameObject().GetComponent<game::CharItemOffset>();
            ASSERT_NE(hand->Model(), nullptr) << p->tag << " " << user->tag;
            EXPECT_EQ(hand->Model()->itemType, type) << p->tag << " " << user->tag;
        }
    }

    CharOf(tired, tired.Actor())->SetStamina(35.0f);
    const float speedyHp = CharOf(speedy, speedy.Actor())->Hp();
    for (SimPeer* p : {&speedy, &tired, &seeker})
        (*m.presses)[p->Actor()] = 1;
    const double pressedAt = h.Now();
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return OnEveryPeer(m.peers, speedy.Actor(),
                               [](CharHandler& c) { return c.State().vitals.improveSpeedValue == 1.5f; });
        },
        3.0));
    h.RunFor(0.5);

    for (SimPeer* p : m.peers) {
        // Every slot used up, on every copy.
        for (SimPeer* user : {&speedy, &tired, &seeker}) {
            CharHandler& c = *CharOf(*p, user->Actor());
            EXPECT_EQ(c.SkillType(), ItemType::None) << p->tag << " " << user->tag;
            EXPECT_EQ(c.gameObject().GetComponent<game::CharItemOffset>()->Model(), nullptr) << p->tag;
        }
        CharHandler& s = *CharOf(*p, speedy.Actor());
        EXPECT_FLOAT_EQ(s.State().vitals.improveSpeedValue, 1.5f) << p->tag;
        EXPECT_TRUE(s.gameObject().GetComponent<game::CharEffects>()->Shows(game::CFXType::SpeedUp))
            << p->tag;
        // The locator is its user's alone.
        CharHandler& g = *CharOf(*p, seeker.Actor());
        const bool mine = p == &seeker;
        EXPECT_EQ(g.gameObject().GetComponent<game::CharArrow>()->IsShown(), mine) << p->tag;
        EXPECT_EQ(g.gameObject().GetComponent<game::CharSkill>()->ShowsDinoOnMinimap(), mine) << p->tag;
        // A notice for each use on its user's peer, none elsewhere.
        const bool user = p == &speedy || p == &tired || p == &seeker;
        EXPECT_EQ(notices[p], user ? 1 : 0) << p->tag;
    }
    // The steampack's HP is paid once, by its user (hunger may have taken a little more meanwhile).
    const float paid = speedyHp - CharOf(speedy, speedy.Actor())->Hp();
    EXPECT_GE(paid, game::STEAMPACK_HP_COST);
    EXPECT_LT(paid, game::STEAMPACK_HP_COST + 4.0f);
    EXPECT_FLOAT_EQ(CharOf(tired, tired.Actor())->Stamina(), 100.0f);
    // The arrow points from above the seeker toward a point above the T-Rex.
    CharHandler& me = *CharOf(seeker, seeker.Actor());
    const auto* arrow = me.gameObject().GetComponent<game::CharArrow>();
    const engine::Vec3 toDino = CharOf(seeker, m.dino)->Position() +
                                engine::Vec3(0.0f, game::ARROW_TARGET_LIFT, 0.0f) - arrow->Position();
    EXPECT_GT(glm::dot(arrow->Direction(), glm::normalize(toDino)), 0.99f);
    EXPECT_EQ(arrow->TargetObject(), &CharOf(seeker, m.dino)->gameObject());

    // Ten seconds after its use the boost, its effect, the arrow and the T-Rex on the minimap are gone.
    h.RunFor(pressedAt + 10.8 - h.Now());
    for (SimPeer* p : m.peers) {
        CharHandler& s = *CharOf(*p, speedy.Actor());
        EXPECT_FLOAT_EQ(s.State().vitals.improveSpeedValue, 1.0f) << p->tag;
        EXPECT_FALSE(s.gameObject().GetComponent<game::CharEffects>()->Shows(game::CFXType::SpeedUp))
            << p->tag;
    }
    EXPECT_FALSE(arrow->IsShown());
    EXPECT_FALSE(me.gameObject().GetComponent<game::CharSkill>()->ShowsDinoOnMinimap());
    warm.ExpectNothingMade();
    EXPECT_AGREE(m.peers);
}

TEST_P(ItemSkills, TheRoarSlowsOnlyTheHumansWithinTheTRexsSightOnEveryPeerAndWaitsItsCoolDown) {
    SimOptions o = Options();
    o.gameWaitingTime = 8;
    SimHarness h(o);
    Match m = StartSixPlayerMatch(h);
    ASSERT_EQ(m.humans.size(), 5u);
    SimPeer& dinoPeer = *PeerOf(m.peers, m.dino);
    CharHandler& rex = *CharOf(dinoPeer, m.dino);
    // Out of its cage: its attack area looks for targets from now on.
    h.RunFor(10.5);
    const engine::Vec3 at = rex.Position();
    const engine::Vec3 ahead = rex.transform().Forward();
    const engine::Vec3 side = glm::normalize(glm::cross(ahead, engine::Vec3(0.0f, 1.0f, 0.0f)));
    const float sight = rex.charData.sight;
    // Two within its sight (one just ahead, where its jaws look, one beside it), three past it.
    const engine::Vec3 places[] = {at + ahead * 3.6f, at + side * (sight * 0.6f), at + ahead * (sight * 1.3f),
                                   at - ahead * (sight * 1.3f), at + side * (sight * 1.3f)};
    for (size_t i = 0; i < m.humans.size(); ++i)
        CharOf(*m.humans[i], m.humans[i]->Actor())
            ->Movement()
            ->Teleport(places[i] + engine::Vec3(0.0f, 0.5f, 0.0f));
    h.RunFor(2.0);
    const Warmth warm(m.peers);

    // The T-Rex's own peer marks the human ahead of it; the others show no marker.
    auto* marker = rex.gameObject().GetComponent<game::CharTargetMarker>()->NowTarget();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->TargetObject(), &CharOf(dinoPeer, m.humans[0]->Actor())->gameObject());
    for (SimPeer* p : m.peers) {
        if (p == &dinoPeer) continue;
        EXPECT_EQ(CharOf(*p, m.dino)->gameObject().GetComponent<game::CharTargetMarker>()->NowTarget(),
                  nullptr);
    }

    std::map<SimPeer*, int> notices;
    std::vector<engine::Subscription> subs;
    for (SimPeer* p : m.peers)
        subs.push_back(
            p->Rules()->OnShowMDNotice.Subscribe([&notices, p](const std::string&) { ++notices[p]; }));
    (*m.presses)[m.dino] = 1;
    const double pressedAt = h.Now();
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(m.peers.begin(), m.peers.end(), [&](SimPeer* p) {
                return CharOf(*p, m.dino)->gameObject().GetComponent<game::CharSkill>()->RoarCount() == 1;
            });
        },
        3.0));
    h.RunFor(0.3);
    EXPECT_TRUE(rex.IsStatic()) << "the T-Rex stands while it roars";
    for (SimPeer* p : m.peers) {
        for (size_t i = 0; i < m.humans.size(); ++i) {
            CharHandler& human = *CharOf(*p, m.humans[i]->Actor());
            const bool near = i < 2;
            EXPECT_FLOAT_EQ(human.State().vitals.slowValue, near ? 0.5f : 1.0f)
                << p->tag << " sees " << m.humans[i]->tag;
            EXPECT_EQ(human.gameObject().GetComponent<game::CharEffects>()->Shows(game::CFXType::Slow), near)
                << p->tag << " sees " << m.humans[i]->tag;
        }
        EXPECT_FLOAT_EQ(CharOf(*p, m.dino)->State().vitals.slowValue, 1.0f) << p->tag;
        // The T-Rex's player and each slowed human's player are told; nobody else.
        const bool told = p == &dinoPeer || p == m.humans[0] || p == m.humans[1];
        EXPECT_EQ(notices[p], told ? 1 : 0) << p->tag;
    }
    // Pressed again at once: the cool-down refuses it on the T-Rex's own peer, so nobody hears a second.
    (*m.presses)[m.dino] = 1;
    // And a roar sent around the button, as a tampered client would: no copy acts on it.
    rex.Identity().Send(game::ActiveSkillCall{static_cast<int32_t>(ItemType::TrexSkill)});
    h.RunFor(2.0);
    EXPECT_FALSE(rex.IsStatic());
    for (SimPeer* p : m.peers)
        EXPECT_EQ(CharOf(*p, m.dino)->gameObject().GetComponent<game::CharSkill>()->RoarCount(), 1) << p->tag;
    EXPECT_GT(rex.gameObject().GetComponent<game::CharSkill>()->RoarCoolTimeLeft(), 25.0f);

    // Six seconds on, every slow has ended and its effect with it.
    h.RunFor(pressedAt + 6.8 - h.Now());
    for (SimPeer* p : m.peers) {
        for (SimPeer* q : m.humans) {
            CharHandler& human = *CharOf(*p, q->Actor());
            EXPECT_FLOAT_EQ(human.State().vitals.slowValue, 1.0f) << p->tag << " sees " << q->tag;
            EXPECT_FALSE(human.gameObject().GetComponent<game::CharEffects>()->Shows(game::CFXType::Slow));
        }
    }
    warm.ExpectNothingMade();
    EXPECT_AGREE(m.peers);
}

TEST_P(ItemSkills, AHitByAHumanDropsTheHeldItemAlikeOnEveryPeer) {
    SimOptions o = Options();
    o.gameWaitingTime = 8;
    SimHarness h(o);
    Match m = StartSixPlayerMatch(h);
    ASSERT_EQ(m.humans.size(), 5u);
    SimPeer& holder = *m.humans[0];
    SimPeer& hitter = *m.humans[1];
    Give(h, m, holder, ItemType::Bullet_Grenade);
    const auto before = m.peers[0]->Rules()->State().droppedItems;
    // The hitter's peer tells the holder's character it was hit by a human.
    CharOf(hitter, holder.Actor())->Identity().Send(game::CommandCall{0});
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(m.peers.begin(), m.peers.end(), [&](SimPeer* p) {
                return p->Rules()->State().droppedItems.size() == before.size() + 1;
            });
        },
        3.0));
    // Long enough for any further answer to the one command to have arrived too.
    h.RunFor(0.6);
    const auto dropped = m.peers[0]->Rules()->State().droppedItems;
    EXPECT_EQ(dropped.size(), before.size() + 1);
    for (SimPeer* p : m.peers) {
        // One drop, under the same key, everywhere; the slot is empty and the holder reels.
        EXPECT_EQ(p->Rules()->State().droppedItems, dropped) << p->tag;
        CharHandler& c = *CharOf(*p, holder.Actor());
        EXPECT_EQ(c.SkillType(), ItemType::None) << p->tag;
        EXPECT_TRUE(c.Combat()->State().combat.isStun) << p->tag;
    }
    bool grenade = false;
    for (const auto& [key, type] : dropped)
        grenade = grenade || (!before.contains(key) && type == ItemType::Bullet_Grenade);
    EXPECT_TRUE(grenade);
    EXPECT_AGREE(m.peers);
}

MOORWAKE_SIM_LINKS(ItemSkills);

} // namespace
} // namespace moorwake::sim
