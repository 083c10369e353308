// The player list and the minimap in real matches: peers on a loopback room server, each with its own
// screen, following the room, the characters and the match as they happen.
#include "../../../sim/SimConditions.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewportProjection.h"
#include "game/character/CameraObstacles.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharMovement.h"
#include "game/character/CharSetting.h"
#include "game/map/MapPhysics.h"
#include "game/services/EnviromentSetting.h"
#include "game/ui/match/MinimapCam.h"
#include "game/ui/match/MinimapIcon.h"
#include "game/ui/match/NameTags.h"
#include "game/ui/match/PlayerProfileManager.h"

#include <algorithm>

using namespace moorwake;
using namespace moorwake::sim;
using game::SpriteType;

namespace {
const game::PlayerProfileManager& ListOf(SimPeer& p) {
    return *p.World().FindComponent<game::PlayerProfileManager>();
}
game::MinimapCam& MinimapOf(SimPeer& p) {
    return *p.World().FindComponent<game::MinimapCam>();
}
SpriteType IconOf(SimPeer& p, int32_t actor) {
    const game::PlayerProfile* card = ListOf(p).Cards().Find(actor);
    return card != nullptr ? card->iconImg : SpriteType::Icon_Item_None;
}
const game::MinimapIcon* IconFor(const std::vector<game::MinimapIcon>& icons, int32_t actor) {
    auto it = std::find_if(icons.begin(), icons.end(),
                           [&](const game::MinimapIcon& i) { return i.actor == actor; });
    return it != icons.end() ? &*it : nullptr;
}
std::string NicknameOf(SimPeer& p, int32_t actor) {
    for (const auto& player : p.Net().Room().players) {
        if (player.actorNumber == actor) return player.nickname;
    }
    return "";
}
// The drawn card of a player: its nickname label shows the player's name and its icon the state glyph.
bool CardDrawn(SimPeer& p, const std::string& nickname) {
    for (engine::GameObject* obj : p.World().Objects()) {
        if (obj->name != "NicknameTxt" || !obj->ActiveInHierarchy()) continue;
        if (obj->GetComponent<engine::Text>()->text == nickname) return true;
    }
    return false;
}

struct Match {
    SimHarness h;
    std::vector<SimPeer*> peers;
    SimPeer* dino = nullptr;
    std::vector<SimPeer*> humans;

    explicit Match(int count) : h(Options()) {
        peers = JoinRandom(h, count);
        if (!h.RunUntil([&] { return AllIn(peers, game::GameState::InGame); }, 40.0))
            throw std::runtime_error("the match did not start");
        // Every peer sees every character before the checks begin.
        h.RunUntil(
            [&] {
                return std::all_of(peers.begin(), peers.end(), [&](SimPeer* p) {
                    return p->Rules()->Characters().size() == peers.size() &&
                           p->Rules()->DinoChar() != nullptr;
                });
            },
            5.0);
        const int32_t dinoActor = peers[0]->Rules()->State().dinoActor;
        for (SimPeer* p : peers) {
            if (p->Actor() == dinoActor) {
                dino = p;
            } else {
                humans.push_back(p);
            }
        }
    }
    static SimOptions Options() {
        SimOptions o;
        o.gameWaitingTime = 1;
        return o;
    }
};
} // namespace

TEST(HudMapSimTest, EveryPeersListShowsTheRolesAndADeathChangesItEverywhere) {
    Match m(3);
    ASSERT_NE(m.dino, nullptr);
    ASSERT_EQ(m.humans.size(), 2U);
    for (SimPeer* p : m.peers) {
        const auto shown = ListOf(*p).Cards().Shown();
        ASSERT_EQ(shown.size(), 3U) << "one card per player in the room";
        EXPECT_EQ(shown.front()->actor, m.dino->Actor()) << "the T-Rex's card leads the list";
        EXPECT_EQ(shown.front()->iconImg, SpriteType::Icon_Profile_Dino);
        for (SimPeer* human : m.humans) {
            EXPECT_EQ(IconOf(*p, human->Actor()), SpriteType::Icon_Profile_Human);
            EXPECT_TRUE(CardDrawn(*p, NicknameOf(*p, human->Actor())));
        }
    }

    // The T-Rex eats the first human once its cage opens: that card shows the grave on every peer, and
    // keeps its place under the T-Rex.
    m.h.RunFor(11.0);
    SimPeer& victim = *m.humans[0];
    game::CharHandler* victimChar = m.dino->Rules()->CharOf(victim.Actor());
    ASSERT_NE(victimChar, nullptr);
    const std::vector<int32_t> orderBefore = [&] {
        std::vector<int32_t> o;
        for (const auto* c : ListOf(*m.peers[0]).Cards().Shown())
            o.push_back(c->actor);
        return o;
    }();
    m.dino->Rules()->MyChar()->KillAct(*victimChar);
    ASSERT_TRUE(m.h.RunUntil(
        [&] {
            return std::all_of(m.peers.begin(), m.peers.end(), [&](SimPeer* p) {
                return IconOf(*p, victim.Actor()) == SpriteType::Icon_Profile_RIP;
            });
        },
        3.0));
    EXPECT_EQ(IconOf(*m.peers[0], m.humans[1]->Actor()), SpriteType::Icon_Profile_Human);
    std::vector<int32_t> orderAfter;
    for (const auto* c : ListOf(*m.peers[0]).Cards().Shown())
        orderAfter.push_back(c->actor);
    EXPECT_EQ(orderAfter, orderBefore);

    // The eaten player leaves the room: its card goes from every list.
    const int32_t leaver = victim.Actor();
    m.h.RemovePeer(victim);
    m.peers.erase(std::find(m.peers.begin(), m.peers.end(), &victim));
    ASSERT_TRUE(m.h.RunUntil(
        [&] {
            return std::all_of(m.peers.begin(), m.peers.end(),
                               [&](SimPeer* p) { return ListOf(*p).Cards().Find(leaver) == nullptr; });
        },
        3.0));
    EXPECT_EQ(ListOf(*m.peers[0]).Cards().Shown().size(), 2U);
}

TEST(HudMapSimTest, AStartOverInAPrivateRoomShowsEveryoneWatchingAndTheNextMatchMarksTheRolesAgain) {
    SimOptions o;
    o.gameWaitingTime = 1;
    SimHarness h(o);
    SimPeer& master = h.AddPeer();
    ASSERT_TRUE(master.Press("CreatePrivateRoomBtn"));
    ASSERT_TRUE(
        h.RunUntil([&] { return master.InMatchScene() && master.State() == game::GameState::Ready; }, 10.0));
    SimPeer& guest = h.AddPeer();
    guest.TypeRoomCode(master.Net().Room().name);
    ASSERT_TRUE(guest.Press("JoinPrivateRoomBtn"));
    const std::vector<SimPeer*> peers{&master, &guest};
    auto playToTheEnd = [&] {
        EXPECT_TRUE(h.RunUntil([&] { return AllIn(peers, game::GameState::Ready); }, 10.0));
        EXPECT_TRUE(master.Press("StartGameBtn"));
        EXPECT_TRUE(h.RunUntil([&] { return AllIn(peers, game::GameState::InGame); }, 12.0));
        h.RunUntil(
            [&] { return guest.Rules()->Characters().size() == 2 && guest.Rules()->DinoChar() != nullptr; },
            3.0);
    };
    playToTheEnd();
    const int32_t dino = master.Rules()->State().dinoActor;
    EXPECT_EQ(ListOf(guest).Cards().Shown().front()->actor, dino);
    EXPECT_EQ(IconOf(guest, dino), SpriteType::Icon_Profile_Dino);

    // What the guest's list shows at the start-over, read right after the list took it.
    std::vector<SpriteType> atReset;
    auto resetSub = guest.Rules()->OnGameReset.Subscribe([&] {
        for (const auto* card : ListOf(guest).Cards().Shown())
            atReset.push_back(card->iconImg);
    });
    SimPeer* dinoPeer = PeerOf(peers, dino);
    ASSERT_TRUE(h.RunUntil(
        [&] { return dinoPeer->Rules()->MyChar() != nullptr && !dinoPeer->Rules()->MyChar()->IsHuman(); },
        2.0));
    dinoPeer->Rules()->MyChar()->Death(game::DeathType::Starve);
    ASSERT_TRUE(h.RunUntil([&] { return !atReset.empty(); }, 10.0));
    EXPECT_EQ(atReset, (std::vector<SpriteType>{SpriteType::Icon_Profile_Spectator,
                                                SpriteType::Icon_Profile_Spectator}));
    for (const auto* card : ListOf(guest).Cards().Shown())
        EXPECT_EQ(card->iconSize, game::PlayerProfile::icon_spectatorSize);

    // The next match's characters and T-Rex are marked anew.
    playToTheEnd();
    const int32_t nextDino = master.Rules()->State().dinoActor;
    for (SimPeer* p : peers) {
        EXPECT_EQ(IconOf(*p, nextDino), SpriteType::Icon_Profile_Dino);
        EXPECT_EQ(ListOf(*p).Cards().Shown().front()->actor, nextDino);
        const int32_t human = nextDino == master.Actor() ? guest.Actor() : master.Actor();
        EXPECT_EQ(IconOf(*p, human), SpriteType::Icon_Profile_Human);
    }
}

TEST(HudMapSimTest, AMovingCharacterMovesItsIconAndTheMinimapFollowsWithinItsBounds) {
    Match m(2);
    SimPeer& me = *m.humans.at(0);
    game::MinimapCam& cam = MinimapOf(me);
    const int32_t myActor = me.Actor();

    // Walk forward for two seconds.
    me.World().EmplaceService<game::CharCommandSource>().next = [](const game::CharHandler&) {
        game::CharCommand c;
        c.move = engine::Vec2(0.0f, 1.0f);
        return c;
    };
    std::vector<game::MinimapIcon> icons;
    game::CollectMinimapIcons(*me.Rules(), cam.IconSize(), icons);
    ASSERT_NE(IconFor(icons, myActor), nullptr);
    const engine::Vec3 before = IconFor(icons, myActor)->position;
    m.h.RunFor(2.0);
    game::CollectMinimapIcons(*me.Rules(), cam.IconSize(), icons);
    const game::MinimapIcon* mine = IconFor(icons, myActor);
    ASSERT_NE(mine, nullptr);
    const engine::Vec3 at = me.Rules()->MyChar()->gameObject().transform().Position();
    EXPECT_GT(glm::distance(before, mine->position), 1.0f) << "the icon went with its character";
    EXPECT_LT(glm::distance(at, mine->position), 1e-4f);
    EXPECT_EQ(mine->kind, game::MinimapIconKind::Mine);
    EXPECT_FALSE(mine->isFixedRotate) << "the own icon shows the heading";
    // The camera is above the character (the island's points lie inside its bounds).
    EXPECT_NEAR(cam.Position().x, at.x, 1e-3f);
    EXPECT_NEAR(cam.Position().z, at.z, 1e-3f);
    // Seen from the other peer the same character's icon is where that peer has it, lying fixed.
    std::vector<game::MinimapIcon> theirs;
    game::CollectMinimapIcons(*m.dino->Rules(), 9.0f, theirs);
    const game::MinimapIcon* seen = IconFor(theirs, myActor);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->kind, game::MinimapIconKind::Human);
    EXPECT_TRUE(seen->isFixedRotate);

    // Who sees whom: a human's minimap shows the humans, not the T-Rex; the T-Rex's shows itself only,
    // until the last minute shows it the humans.
    const game::MinimapIcon* dinoOnMine = IconFor(icons, m.dino->Actor());
    ASSERT_NE(dinoOnMine, nullptr);
    EXPECT_TRUE(game::ShowsOn(*mine, cam.CullingMask()));
    EXPECT_FALSE(game::ShowsOn(*dinoOnMine, cam.CullingMask()));
    game::MinimapCam& dinoCam = MinimapOf(*m.dino);
    EXPECT_FALSE(game::ShowsOn(*seen, dinoCam.CullingMask()));
    EXPECT_TRUE(game::ShowsOn(*IconFor(theirs, m.dino->Actor()), dinoCam.CullingMask()));
    m.dino->Rules()->OnTimeEvent_60.Invoke();
    EXPECT_TRUE(game::ShowsOn(*seen, dinoCam.CullingMask()));
}

TEST(HudMapSimTest, TheLargeMapOpensAndClosesWithItsButtons) {
    Match m(2);
    SimPeer& me = *m.humans.at(0);
    game::MinimapCam& cam = MinimapOf(me);
    auto shown = [&](const char* name) {
        engine::GameObject* obj = me.World().Find(name);
        return obj != nullptr && obj->ActiveInHierarchy();
    };
    EXPECT_TRUE(shown("MinimapBtn"));
    EXPECT_FALSE(shown("WideMapImg"));
    EXPECT_FALSE(me.Press("MinimapCloseBtn")) << "closed, the large map's close button is not there";

    ASSERT_TRUE(me.Press("MinimapBtn"));
    m.h.Step();
    EXPECT_TRUE(cam.IsWideView());
    EXPECT_TRUE(shown("WideMapImg"));
    EXPECT_FALSE(shown("MinimapBtn"));
    EXPECT_EQ(cam.IconSize(), game::MinimapCam::WIDE_ICON_SIZE);
    EXPECT_GT(cam.OrthoSize(), cam.orthoSize);
    EXPECT_FLOAT_EQ(cam.Position().x, cam.firstPos.x);
    EXPECT_FLOAT_EQ(cam.Position().z, cam.firstPos.z);
    EXPECT_EQ(cam.Panel(), me.World().Find("WideMapImg")->GetComponent<engine::RectTransform>());

    ASSERT_TRUE(me.Press("MinimapCloseBtn"));
    m.h.Step();
    EXPECT_FALSE(cam.IsWideView());
    EXPECT_TRUE(shown("MinimapBtn"));
    EXPECT_FALSE(shown("WideMapImg"));
    EXPECT_EQ(cam.IconSize(), game::MinimapCam::ICON_SIZE);
    const engine::Vec3 at = me.Rules()->MyChar()->gameObject().transform().Position();
    EXPECT_NEAR(cam.Position().x, at.x, 1e-3f);
}

namespace {
// The active name labels of a peer's screen, text and colour.
std::vector<std::pair<std::string, engine::Color>> NameLabels(SimPeer& p) {
    std::vector<std::pair<std::string, engine::Color>> out;
    for (engine::GameObject* obj : p.World().Objects()) {
        if (obj->name.rfind("NameTagTxt", 0) != 0 || !obj->ActiveInHierarchy()) continue;
        const auto* text = obj->GetComponent<engine::Text>();
        out.emplace_back(text->text, text->color);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}
// Every other character stands a few steps from `viewer`'s, in the open (moved on its owner's copy).
void GatherAround(Match& m, SimPeer& viewer) {
    const engine::Vec3 at = viewer.Rules()->MyChar()->Position();
    float step = 3.0f;
    for (SimPeer* p : m.peers) {
        if (p == &viewer) continue;
        p->Rules()->MyChar()->Movement()->Teleport(at + engine::Vec3(step, 0.5f, 2.0f));
        step += 3.0f;
    }
    m.h.RunFor(0.5);
}

std::vector<std::string> Names(const std::vector<std::pair<std::string, engine::Color>>& labels) {
    std::vector<std::string> out;
    for (const auto& l : labels)
        out.push_back(l.first);
    return out;
}
} // namespace

// Names stand over the characters a drawn view shows: every player's, dark by day and light at night; a
// human's goes when it dies; a peer whose view draws nothing (headless) shows none; a filler's carries the
// bot mark.
TEST(NameTagsSimTest, NamesFollowTheViewTheNightAndDeaths) {
    Match m(3);
    SimPeer& viewer = *m.humans[0];
    auto& projection = viewer.World().Service<engine::ViewportProjection>();
    bool behind = false;
    projection.toViewport = [&behind](engine::Vec3 p) -> std::optional<engine::Vec2> {
        if (behind) return std::nullopt;
        return engine::Vec2(0.5f + p.x / 400.0f, 0.5f + p.z / 400.0f);
    };
    GatherAround(m, viewer);
    std::vector<std::string> everyone;
    for (SimPeer* p : m.peers)
        everyone.push_back(NicknameOf(viewer, p->Actor()));
    std::sort(everyone.begin(), everyone.end());
    const auto day = NameLabels(viewer);
    EXPECT_EQ(Names(day), everyone);
    for (const auto& l : day)
        EXPECT_EQ(l.second, game::NICKNAME_DAY_COLOR) << l.first;
    EXPECT_TRUE(NameLabels(*m.dino).empty()) << "no drawn view, no labels";
    // Only the T-Rex's name carries the bar of its HP.
    const std::string dinoName = NicknameOf(viewer, m.dino->Actor());
    for (engine::GameObject* obj : viewer.World().Objects()) {
        if (obj->name != "NameTagHpBar" || obj->transform().Parent() == nullptr) continue;
        const engine::GameObject& label = obj->transform().Parent()->gameObject();
        if (!label.ActiveInHierarchy()) continue;
        EXPECT_EQ(obj->ActiveSelf(), label.GetComponent<engine::Text>()->text == dinoName)
            << label.GetComponent<engine::Text>()->text;
    }

    // Night as if the fever had come (the scene let go of the clock, so it stays as set).
    game::EnviromentSetting* env = game::EnviromentSetting::GetInstance(viewer.World());
    env->gameHandler = {};
    env->SetNight(true);
    m.h.RunFor(0.1);
    for (const auto& l : NameLabels(viewer))
        EXPECT_EQ(l.second, game::NICKNAME_NIGHT_COLOR) << l.first;

    ASSERT_TRUE(viewer.Press("MinimapBtn"));
    m.h.RunFor(0.1);
    EXPECT_TRUE(NameLabels(viewer).empty()) << "the large map covers the view";
    ASSERT_TRUE(viewer.Press("MinimapCloseBtn"));
    m.h.RunFor(0.1);
    EXPECT_EQ(NameLabels(viewer).size(), 3U);

    behind = true;
    m.h.RunFor(0.1);
    EXPECT_TRUE(NameLabels(viewer).empty()) << "everything behind the camera";
    behind = false;

    // The other human starves: its name goes, the T-Rex's and the viewer's stay.
    SimPeer& starved = *m.humans[1];
    starved.Rules()->MyChar()->Death(game::DeathType::Starve);
    ASSERT_TRUE(m.h.RunUntil([&] { return NameLabels(viewer).size() == 2U; }, 3.0));
    const auto left = Names(NameLabels(viewer));
    EXPECT_EQ(std::count(left.begin(), left.end(), NicknameOf(viewer, starved.Actor())), 0);

    EXPECT_EQ(game::NameTagText("Moss", false, "BOT"), "Moss");
    EXPECT_EQ(game::NameTagText("Moss", true, "BOT"), "Moss [BOT]");
}

// Who sees a name: the viewer's camera must draw it (the T-Rex's list lacks "HumanUI"), it must stand
// within the viewer's sight (measured flat from the viewer's character), and nothing may stand between the
// camera and the head; the head's own body does not count.
TEST(NameTagsSimTest, ANameShowsWithinSightInTheOpenAndAHumansNeverToTheTRex) {
    const engine::LayerMask humanView = game::culling::MaskOf(game::culling::GAME_START_HUMAN);
    const engine::LayerMask dinoView = game::culling::MaskOf(game::culling::GAME_START_DINO);
    const game::NameTagViewer viewer{{0.0f, 0.0f, 0.0f}, 30.0f, {0.0f, 2.0f, -6.0f}, humanView};
    const game::CameraRayFn clear;
    const game::CameraRayFn wallAt5 = [](engine::Vec3, engine::Vec3, float max) -> std::optional<float> {
        return max >= 5.0f ? std::optional<float>(5.0f) : std::nullopt;
    };
    struct Case {
        const char* what;
        engine::Vec3 head;
        bool human;
        engine::LayerMask mask;
        const game::CameraRayFn* ray;
        bool shown;
    };
    const Case cases[] = {
        {"near, in the open", {3.0f, 2.2f, 10.0f}, true, humanView, &clear, true},
        {"at the edge of sight", {0.0f, 2.2f, 29.9f}, true, humanView, &clear, true},
        {"past the sight", {0.0f, 2.2f, 30.5f}, true, humanView, &clear, false},
        {"high up but near", {0.0f, 40.0f, 5.0f}, true, humanView, &clear, true},
        {"behind a wall", {0.0f, 2.2f, 10.0f}, true, humanView, &wallAt5, false},
        {"just before the wall", {0.0f, 2.0f, -1.6f}, true, humanView, &wallAt5, true},
        {"a human, to the T-Rex", {3.0f, 2.2f, 10.0f}, true, dinoView, &clear, false},
        {"the T-Rex, to the T-Rex's view", {3.0f, 3.5f, 10.0f}, false, dinoView, &clear, true},
    };
    for (const Case& c : cases) {
        game::NameTagViewer v = viewer;
        v.cullingMask = c.mask;
        EXPECT_EQ(game::NameTagVisible(v, c.head, c.human, *c.ray), c.shown) << c.what;
    }

    // A real boulder of the island between the camera and a head hides it; beside it, the head shows.
    Match m(2);
    engine::World& world = m.humans[0]->World();
    const game::MapPhysics* map = world.FindComponent<game::MapPhysics>();
    ASSERT_NE(map, nullptr);
    const auto rock = std::find_if(map->Map().geometry.obstacles.begin(), map->Map().geometry.obstacles.end(),
                                   [](const engine::Obstacle& o) { return o.name == "Rock_4"; });
    ASSERT_NE(rock, map->Map().geometry.obstacles.end());
    const float ground = map->Map().geometry.terrain.HeightAt(rock->center.x, rock->center.z);
    const engine::Vec3 base(rock->center.x, ground, rock->center.z);
    game::NameTagViewer looker{base - engine::Vec3(5.0f, 0.0f, 0.0f), 30.0f,
                               base + engine::Vec3(-8.0f, 2.3f, 0.0f), humanView};
    const game::CameraRayFn island = game::CameraObstacles(world);
    EXPECT_FALSE(game::NameTagVisible(looker, base + engine::Vec3(4.0f, 2.2f, 0.0f), true, island));
    EXPECT_TRUE(game::NameTagVisible(looker, base + engine::Vec3(4.0f, 2.2f, 6.0f), true, island));
}
