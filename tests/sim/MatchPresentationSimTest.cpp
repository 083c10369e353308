// What a running match sounds and looks like on each peer: every character is heard, a player hears its
// own pick-ups and potions and nobody else's, grenades are heard where they burst, and night falls with
// the match clock's last minute on every peer alike.
#include "SimConditions.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharMovement.h"
#include "game/services/CharSFXCtrl.h"
#include "game/services/EnviromentSetting.h"

#include <string>

namespace moorwake::sim {
namespace {

using game::CharCommand;
using game::CharHandler;
using game::ItemType;

engine::NullAudioBackend& Backend(SimPeer& p) {
    return dynamic_cast<engine::NullAudioBackend&>(engine::Audio(p.World()).Backend());
}

// Plays on this peer since the history was last cleared whose clip name starts with `stem`.
int Heard(SimPeer& p, const std::string& stem) {
    int n = 0;
    for (const auto& played : Backend(p).History())
        n += played.clip.rfind(stem, 0) == 0 ? 1 : 0;
    return n;
}

struct Match {
    SimHarness h;
    std::vector<SimPeer*> peers;
    SimPeer* human = nullptr;
    SimPeer* dino = nullptr;

    explicit Match(SimOptions o) : h(std::move(o)) {
        peers = JoinRandom(h, 2);
        EXPECT_TRUE(h.RunUntil(
            [&] {
                if (!AllIn(peers, GameState::InGame)) return false;
                for (SimPeer* p : peers) {
                    if (p->Rules()->Characters().size() != peers.size()) return false;
                    for (const auto& [actor, ref] : p->Rules()->Characters()) {
                        const bool isDino = actor == p->Rules()->State().dinoPlayerList.at(0).actorNumber;
                        if (!ref || ref->IsHuman() == isDino) return false; // the T-Rex trade not in yet
                    }
                }
                return true;
            },
            30.0));
        const int32_t rex = peers[0]->Rules()->State().dinoPlayerList.at(0).actorNumber;
        dino = PeerOf(peers, rex);
        human = dino == peers[0] ? peers[1] : peers[0];
    }
    CharHandler& Mine(SimPeer& p) { return *CharOf(p, p.Actor()); }
    // Every peer listens from its copy of the human (a window puts the ears on the camera), so what is
    // heard depends on what happens, not on how far the players stand apart.
    void ListenAtTheHuman() {
        for (SimPeer* p : peers) {
            auto& ears = p->World().CreateObject("Ears");
            ears.transform().SetParent(&CharOf(*p, human->Actor())->transform(), false);
            ears.AddComponent<engine::AudioListener>();
        }
    }
    // The peer's own character takes `next` each fixed step.
    void Drive(SimPeer& p, std::function<CharCommand()> next) {
        p.World().EmplaceService<game::CharCommandSource>().next = [next](const CharHandler&) {
            return next();
        };
    }
    void ClearHistories() {
        for (SimPeer* p : peers)
            Backend(*p).ClearHistory();
    }
};

TEST(MatchPresentation, EachPeerHearsTheMatchFromItsCharactersAndItsOwnItems) {
    SimOptions o;
    o.gameWaitingTime = 2;
    Match m(o);
    ASSERT_NE(m.human, nullptr);
    m.ListenAtTheHuman();
    m.h.RunFor(0.2);
    for (SimPeer* p : m.peers) {
        for (const auto& [actor, ref] : p->Rules()->Characters())
            EXPECT_NE(ref->gameObject().GetComponent<game::CharSFXCtrl>(), nullptr) << p->tag << " " << actor;
    }

    // A held item set on the human: its own player hears the pick-up, the T-Rex's player does not.
    CharHandler& me = m.Mine(*m.human);
    m.ClearHistories();
    me.SetSkillType(ItemType::Active_Potion_Stamina);
    m.h.RunFor(0.5);
    EXPECT_EQ(Heard(*m.human, "getItem"), 1);
    EXPECT_EQ(Heard(*m.dino, "getItem"), 0);

    // Drinking it: the potion sound, again only for its drinker; an item used up is no pick-up.
    bool used = false;
    m.Drive(*m.human, [&used] {
        CharCommand c;
        c.skill = !used;
        used = true;
        return c;
    });
    m.ClearHistories();
    m.h.RunFor(0.5);
    ASSERT_EQ(me.SkillType(), ItemType::None);
    EXPECT_EQ(Heard(*m.human, "usedPotion"), 1);
    EXPECT_EQ(Heard(*m.human, "getItem"), 0);
    EXPECT_EQ(Heard(*m.dino, "usedPotion"), 0);

    // Running on the ground: footsteps on the runner's peer, in the two ground clips by turns.
    m.h.RunFor(1.2); // the item's and the attack's cool-downs
    m.Drive(*m.human, [] {
        CharCommand c;
        c.move = engine::Vec2(0.0f, 1.0f);
        c.run = true;
        return c;
    });
    m.ClearHistories();
    m.h.RunFor(1.5);
    EXPECT_GE(Heard(*m.human, "human_walk_ground_0"), 1);
    EXPECT_GE(Heard(*m.human, "human_walk_ground_1"), 1);
    EXPECT_EQ(Heard(*m.human, "trex_walk"), 0) << "the caged T-Rex stands still";

    // A spear throw is the human's attack: a man's or a woman's cry on every peer.
    bool thrown = false;
    m.Drive(*m.human, [&thrown] {
        CharCommand c;
        c.attack = !thrown;
        thrown = true;
        return c;
    });
    m.ClearHistories();
    m.h.RunFor(1.0);
    for (SimPeer* p : m.peers)
        EXPECT_EQ(Heard(*p, "man_attack") + Heard(*p, "woman_attack"), 1) << p->tag;

    // A grenade bursts where it lands, heard on every peer.
    me.SetSkillType(ItemType::Bullet_Grenade);
    m.h.RunFor(1.2);
    bool lobbed = false;
    m.Drive(*m.human, [&lobbed] {
        CharCommand c;
        c.skill = !lobbed;
        lobbed = true;
        return c;
    });
    m.ClearHistories();
    ASSERT_TRUE(m.h.RunUntil(
        [&] { return Heard(*m.human, "explosion_0") > 0 && Heard(*m.dino, "explosion_0") > 0; }, 8.0));
}

TEST(MatchPresentation, NightFallsWithTheLastMinuteOnEveryPeerAndDayReturnsAfterTheMatch) {
    SimOptions o;
    o.gameWaitingTime = 2;
    o.gameTime = 63;
    Match m(o);
    auto night = [&](SimPeer& p) { return game::EnviromentSetting::GetInstance(p.World())->IsNight(); };
    for (SimPeer* p : m.peers)
        EXPECT_FALSE(night(*p)) << p->tag << ": the match opens by day";
    int switches = 0;
    auto sub = game::EnviromentSetting::GetInstance(m.human->World())->OnSetNight.Subscribe([&](bool) {
        ++switches;
    });
    ASSERT_TRUE(m.h.RunUntil([&] { return night(*m.peers[0]) && night(*m.peers[1]); }, 6.0));
    for (SimPeer* p : m.peers)
        EXPECT_LE(p->Rules()->NowGameTime(), game::NIGHT_FALLS_AT) << p->tag;
    EXPECT_EQ(switches, 1);
    // The night holds to the end of the match, then the next one opens by day.
    ASSERT_TRUE(RunUntilEnded(m.h, m.peers, 70.0));
    m.h.RunFor(1.0);
    for (SimPeer* p : m.peers)
        EXPECT_FALSE(night(*p)) << p->tag;
    EXPECT_EQ(switches, 2);
}

TEST(MatchPresentation, NightFollowsOnlyARunningClock) {
    struct Case {
        bool running;
        int32_t left;
        bool night;
    };
    for (const Case c : {Case{false, 30, false}, Case{true, 190, false}, Case{true, 61, false},
                         Case{true, 60, true}, Case{true, 0, true}, Case{false, 0, false}})
        EXPECT_EQ(game::NightFor(c.running, c.left), c.night) << c.running << " " << c.left;
}

} // namespace
} // namespace moorwake::sim
