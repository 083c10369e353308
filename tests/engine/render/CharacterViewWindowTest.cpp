// What a player sees of the characters in a real match window: every copy plays what its owner does
// (emotes, throws, bites, meals, roars, deaths) in poses of their own, the sight pad and the pinch move the
// view, the fog and the names keep to each role's sight and to what stands in the way, and the caged
// T-Rex looks out from inside its bars.
#include "../../sim/SimConditions.h"
#include "../../window/WindowDriver.h"

#include "MatchView.h"
#include "engine/core/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Layers.h"
#include "engine/ui/Text.h"
#include "game/boot/GameManagerStatics.h"
#include "game/character/CameraObstacles.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharMovement.h"
#include "game/character/CharSim.h"
#include "game/character/CombatCalls.h"
#include "game/map/MapPhysics.h"
#include "game/net/NetworkIdentity.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace moorwake;

namespace {

// One window on one peer of a running match.
struct Screen {
    testkit::WindowDriver ui;
    std::unique_ptr<apps::MatchView> view;

    Screen(sim::SimHarness& h) : ui([&h] { h.Step(); }) {}
    bool Open(sim::SimPeer& peer, std::string* why) {
        if (!ui.Open(peer.World(), 320, 180, why)) return false;
        view =
            std::make_unique<apps::MatchView>(peer.World(), ui.Window(), MOORWAKE_ART_DIR, MOORWAKE_MAP_FILE);
        return true;
    }
    const engine::render::DrawList& Frame() const { return view->LastFrame(); }
    const engine::render::CameraView& Camera() const { return Frame().cameras.at(1); }
    std::string_view Clip(const game::CharHandler& c) const {
        const auto* animator = view->Frame()->AnimatorOf(c.gameObject());
        return animator != nullptr ? animator->Player().Current() : std::string_view();
    }
    // The bone palette the frame drew the character's body with (empty when it was not drawn).
    std::vector<glm::mat4> Pose(const game::CharHandler& c) const {
        const glm::vec3 at = c.Position();
        for (const engine::render::DrawItem& d : Frame().items) {
            if (d.paletteCount == 0 ||
                glm::distance(glm::vec2(d.model[3].x, d.model[3].z), glm::vec2(at.x, at.z)) > 1e-3f)
                continue;
            return {Frame().palettes.begin() + d.paletteOffset,
                    Frame().palettes.begin() + d.paletteOffset + d.paletteCount};
        }
        return {};
    }
};

// How far the pose's bones stand from another pose's, at most (units).
float PoseDistance(const std::vector<glm::mat4>& a, const std::vector<glm::mat4>& b) {
    float most = 0.0f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        most = std::max(most, glm::distance(glm::vec3(a[i][3]), glm::vec3(b[i][3])));
    return most;
}

sim::SimPeer* DinoPeer(const std::vector<sim::SimPeer*>& peers) {
    const int32_t dino = peers[0]->Rules()->State().dinoActor;
    return sim::PeerOf(peers, dino);
}

std::vector<sim::SimPeer*> StartMatch(sim::SimHarness& h, int players) {
    auto peers = sim::JoinRandom(h, players);
    const bool started = h.RunUntil(
        [&] {
            if (!sim::AllIn(peers, game::GameState::InGame)) return false;
            return std::all_of(peers.begin(), peers.end(), [&](sim::SimPeer* p) {
                return p->Rules()->DinoChar() != nullptr && p->Rules()->Characters().size() == peers.size();
            });
        },
        40.0);
    if (!started) throw std::runtime_error("the match did not start");
    h.RunFor(0.5);
    return peers;
}

void Drive(sim::SimPeer& p, std::function<game::CharCommand()> next) {
    p.World().EmplaceService<game::CharCommandSource>().next = [next](const game::CharHandler&) {
        return next();
    };
}

bool NameShown(sim::SimPeer& p, const std::string& name) {
    for (engine::GameObject* obj : p.World().Objects()) {
        if (obj->name.rfind("NameTagTxt", 0) != 0 || !obj->ActiveInHierarchy()) continue;
        if (obj->GetComponent<engine::Text>()->text == name) return true;
    }
    return false;
}

} // namespace

// A human's screen watches another human and the T-Rex, whose owners are other peers: each action arrives
// as its call and the copy on this screen strikes the action's own pose, far from its idle.
TEST(CharacterViewWindowTest, RemoteCopiesPlayWhatTheirOwnersDo) {
    sim::SimOptions options;
    options.gameWaitingTime = 1;
    sim::SimHarness h(options);
    auto peers = StartMatch(h, 3);
    sim::SimPeer& dinoPeer = *DinoPeer(peers);
    sim::SimPeer* watcherPeer = nullptr;
    sim::SimPeer* actorPeer = nullptr;
    for (sim::SimPeer* p : peers) {
        if (p == &dinoPeer) continue;
        (watcherPeer == nullptr ? watcherPeer : actorPeer) = p;
    }
    ASSERT_TRUE(watcherPeer != nullptr && actorPeer != nullptr);
    Screen screen(h);
    std::string why;
    if (!screen.Open(*watcherPeer, &why)) GTEST_SKIP() << "no video here: " << why;
    // Out of the cage, where the T-Rex bites and eats.
    ASSERT_TRUE(h.RunUntil([&] { return !watcherPeer->Rules()->State().isJailActive; }, 20.0));
    h.RunFor(1.0);

    game::CharHandler& actor = *sim::CharOf(*watcherPeer, actorPeer->Actor());
    game::CharHandler& rex = *watcherPeer->Rules()->DinoChar();
    ASSERT_FALSE(actor.isMine);
    ASSERT_FALSE(rex.isMine);
    const auto idleHuman = screen.Pose(actor);
    const auto idleRex = screen.Pose(rex);
    ASSERT_FALSE(idleHuman.empty());
    ASSERT_FALSE(idleRex.empty());

    struct Act {
        const char* what;
        game::CharHandler& body;
        const std::vector<glm::mat4>& idle;
        std::function<void()> start;
        const char* clip;
        double after; // seconds into the action when its pose is looked at
    };
    game::CharHandler& actorOwn = *actorPeer->Rules()->MyChar();
    game::CharHandler& rexOwn = *dinoPeer.Rules()->MyChar();
    const Act acts[] = {
        // The smile button on the actor's own peer: RPCEmote reaches this copy through the server.
        {"Emote_Hi", actor, idleHuman,
         [&] {
             bool pressed = false;
             Drive(*actorPeer, [pressed]() mutable {
                 game::CharCommand c;
                 if (!pressed) c.emote = game::EmoteType::Smile;
                 pressed = true;
                 return c;
             });
         },
         "emote_hi", 0.6},
        {"the spear's throw", actor, idleHuman,
         [&] {
             const engine::Vec3 at = actorOwn.Position();
             actorOwn.Identity().Send(game::AttackCall{game::ThrowArgs::Of(
                 game::ItemType::Bullet_Spear, at, at + engine::Vec3(0, 0, 10), engine::Vec3(0, 0, 1))});
         },
         "throw", 0.3},
        {"the bite", rex, idleRex,
         [&] {
             const engine::Vec3 at = rexOwn.Position();
             rexOwn.Identity().Send(
                 game::AttackCall{game::ThrowArgs::Of(game::ItemType::None, at, at, engine::Vec3(0, 0, 1))});
         },
         "attack", 0.5},
        {"the meal", rex, idleRex, [&] { rexOwn.KillAct(*sim::CharOf(dinoPeer, actorPeer->Actor())); }, "eat",
         1.6},
    };
    for (const Act& act : acts) {
        act.start();
        ASSERT_TRUE(h.RunUntil([&] { return screen.Clip(act.body) == act.clip; }, 3.0)) << act.what;
        h.RunFor(act.after);
        EXPECT_GT(PoseDistance(screen.Pose(act.body), act.idle), 0.15f) << act.what;
        h.RunFor(2.5); // back to standing
    }

    // The roar, pressed on the T-Rex's own peer.
    bool pressed = false;
    Drive(dinoPeer, [&pressed] {
        game::CharCommand c;
        c.skill = !pressed;
        pressed = true;
        return c;
    });
    ASSERT_TRUE(h.RunUntil([&] { return screen.Clip(rex) == "roar"; }, 3.0));
    h.RunFor(0.8);
    EXPECT_GT(PoseDistance(screen.Pose(rex), idleRex), 0.15f) << "the roar";

    // The T-Rex starves: it falls on every screen and stays down.
    h.RunFor(2.0);
    rexOwn.Death(game::DeathType::Starve);
    ASSERT_TRUE(h.RunUntil([&] { return screen.Clip(rex) == "death"; }, 3.0));
    h.RunFor(2.0);
    EXPECT_EQ(screen.Clip(rex), "death");
    EXPECT_GT(PoseDistance(screen.Pose(rex), idleRex), 0.5f) << "the death";
}

// The sight pad's drag tips the camera down around the character and the pinch brings it nearer; the
// pinch is kept for the next character, and the picture changes with each.
TEST(CharacterViewWindowTest, PitchAndPinchMoveTheView) {
    sim::SimOptions options;
    options.gameWaitingTime = 1;
    sim::SimHarness h(options);
    auto peers = StartMatch(h, 2);
    sim::SimPeer& me = *sim::HumanPeer(peers);
    Screen screen(h);
    std::string why;
    if (!screen.Open(me, &why)) GTEST_SKIP() << "no video here: " << why;
    game::CharHandler& mine = *me.Rules()->MyChar();
    game::CharCommand next;
    Drive(me, [&next] { return std::exchange(next, game::CharCommand{}); });
    h.RunFor(0.5);
    const auto picture = [&] {
        EXPECT_TRUE(screen.ui.Capture(""));
        return screen.ui.Window().Capture();
    };
    const auto changed = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t differ = 0;
        for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
            differ += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) > 40 ? 1 : 0;
        return static_cast<float>(differ) / static_cast<float>(a.size() / 4);
    };
    const glm::vec3 head =
        mine.Position() + engine::Vec3(0, game::CameraLookHeight(game::CharType::Human), 0);
    const engine::render::CameraView level = screen.Camera();
    const auto levelPicture = picture();

    next.sightPitch = 30.0f;
    h.RunFor(0.3);
    const engine::render::CameraView down = screen.Camera();
    EXPECT_GT(down.position.y, level.position.y + 2.0f) << "the camera swings up behind the character";
    EXPECT_LT(glm::vec3(down.rotation * glm::vec3(0, 0, 1)).y, -0.3f) << "and looks down at it";
    const auto downPicture = picture();
    EXPECT_GT(changed(levelPicture, downPicture), 0.2f);

    const float before = glm::distance(down.position, head);
    next.pinch = 1.0f;
    h.RunFor(0.3);
    const float nearer = glm::distance(screen.Camera().position, head);
    EXPECT_NEAR(before - nearer, game::PINCH_RANGE, 0.2f) << "at most two units nearer";
    EXPECT_GT(changed(downPicture, picture()), 0.05f);
    EXPECT_FLOAT_EQ(me.Statics().WideOffset(), game::PINCH_RANGE) << "kept for the next character";
}

// The T-Rex's screen: fog at its sight, a human past it not drawn and a human's name never shown to it;
// a human's screen: a name behind a rock is hidden, one in the open shows.
TEST(CharacterViewWindowTest, EachRoleSeesOnlyWhatItsSightAndTheIslandAllow) {
    sim::SimOptions options;
    options.gameWaitingTime = 1;
    sim::SimHarness h(options);
    auto peers = StartMatch(h, 3);
    sim::SimPeer& dinoPeer = *DinoPeer(peers);
    std::vector<sim::SimPeer*> humans;
    for (sim::SimPeer* p : peers)
        if (p != &dinoPeer) humans.push_back(p);
    ASSERT_TRUE(h.RunUntil([&] { return !dinoPeer.Rules()->State().isJailActive; }, 20.0));
    Screen rexScreen(h);
    std::string why;
    if (!rexScreen.Open(dinoPeer, &why)) GTEST_SKIP() << "no video here: " << why;

    // Out in the open, one human near the T-Rex and one far past its sight.
    const game::MapPhysics* map = dinoPeer.World().FindComponent<game::MapPhysics>();
    ASSERT_NE(map, nullptr);
    game::CharHandler& rex = *dinoPeer.Rules()->MyChar();
    const engine::Vec3 rexAt = rex.Position();
    const engine::Vec3 ahead = glm::normalize(
        engine::Vec3(rex.Rig().camera.rotation * engine::Vec3(0, 0, 1)) * engine::Vec3(1, 0, 1));
    humans[0]->Rules()->MyChar()->Movement()->Teleport(rexAt + ahead * 8.0f + engine::Vec3(0, 0.5f, 0));
    humans[1]->Rules()->MyChar()->Movement()->Teleport(
        rexAt + ahead * (game::CharData::TRex().sight + 12.0f) + engine::Vec3(0, 0.5f, 0));
    h.RunFor(1.0);
    const engine::render::CameraView& cam = rexScreen.Camera();
    EXPECT_FLOAT_EQ(cam.fog.end, game::CharData::TRex().sight);
    const auto drawnAt = [&](const game::CharHandler& c) {
        // Drawn when the frame holds it on a layer the camera draws, nearer than that layer's cut-off.
        const glm::vec3 at = c.Position();
        return std::any_of(
            rexScreen.Frame().items.begin(), rexScreen.Frame().items.end(), [&](const auto& d) {
                if (d.paletteCount == 0 ||
                    glm::distance(glm::vec2(d.model[3].x, d.model[3].z), glm::vec2(at.x, at.z)) > 1e-3f)
                    return false;
                const float cut = cam.layerCullDistances[static_cast<size_t>(d.layer)];
                return (cam.cullingMask & (1U << static_cast<unsigned>(d.layer))) != 0 &&
                       (cut == 0.0f || glm::distance(glm::vec3(d.model[3]), cam.position) <= cut);
            });
    };
    game::CharHandler& nearHuman = *sim::CharOf(dinoPeer, humans[0]->Actor());
    game::CharHandler& farHuman = *sim::CharOf(dinoPeer, humans[1]->Actor());
    EXPECT_TRUE(drawnAt(nearHuman)) << "within its sight";
    EXPECT_FALSE(drawnAt(farHuman)) << "lost in the fog";
    EXPECT_FALSE(NameShown(dinoPeer, nearHuman.nickname)) << "the T-Rex never sees a human's name";
    EXPECT_FALSE(NameShown(dinoPeer, farHuman.nickname));
    rexScreen.view.reset();
    rexScreen.ui.Close();

    // A human's screen: the other human behind a rock from the camera, then beside it.
    sim::SimPeer& viewerPeer = *humans[0];
    Screen humanScreen(h);
    ASSERT_TRUE(humanScreen.Open(viewerPeer, &why)) << why;
    const auto rock = std::find_if(map->Map().geometry.obstacles.begin(), map->Map().geometry.obstacles.end(),
                                   [](const engine::Obstacle& o) { return o.name == "Rock_4"; });
    ASSERT_NE(rock, map->Map().geometry.obstacles.end());
    game::CharHandler& viewer = *viewerPeer.Rules()->MyChar();
    game::CharHandler& other = *humans[1]->Rules()->MyChar();
    const engine::Vec3 rockAt(rock->center.x, 0.0f, rock->center.z);
    const auto ground = [&](engine::Vec3 p) {
        return engine::Vec3(p.x, map->Map().geometry.terrain.HeightAt(p.x, p.z) + 0.5f, p.z);
    };
    // The viewer faces +x toward the rock, its camera behind it; the other stands past the rock.
    viewer.Movement()->Teleport(ground(rockAt + engine::Vec3(-5.0f, 0.0f, 0.0f)));
    game::CameraRigState& rig = viewer.Sim().Change().rig;
    rig.yaw = 90.0f;
    rig.pitch = 0.0f;
    other.Movement()->Teleport(ground(rockAt + engine::Vec3(4.0f, 0.0f, 0.0f)));
    h.RunFor(1.0);
    const std::string otherName = sim::CharOf(viewerPeer, humans[1]->Actor())->nickname;
    EXPECT_FALSE(NameShown(viewerPeer, otherName)) << "behind the rock";
    other.Movement()->Teleport(ground(rockAt + engine::Vec3(4.0f, 0.0f, 6.0f)));
    h.RunFor(1.0);
    EXPECT_TRUE(NameShown(viewerPeer, otherName)) << "beside it, in the open";
}

// The T-Rex's first frame in its cage: the camera stands inside the bars, clear of every one, and sees
// the T-Rex and the island around it rather than a bar across the picture.
TEST(CharacterViewWindowTest, TheCagedTRexsFirstFrameShowsTheWorld) {
    sim::SimOptions options;
    options.gameWaitingTime = 1;
    sim::SimHarness h(options);
    auto peers = sim::JoinRandom(h, 2);
    ASSERT_TRUE(h.RunUntil([&] { return sim::AllIn(peers, game::GameState::InGame); }, 30.0));
    sim::SimPeer* dinoPeer = nullptr;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            dinoPeer = DinoPeer(peers);
            const game::CharHandler* mine = dinoPeer != nullptr ? dinoPeer->Rules()->MyChar() : nullptr;
            return mine != nullptr && !mine->IsHuman() && dinoPeer->Rules()->State().isJailActive;
        },
        10.0));
    Screen screen(h);
    std::string why;
    if (!screen.Open(*dinoPeer, &why)) GTEST_SKIP() << "no video here: " << why;
    h.Step();
    ASSERT_TRUE(screen.ui.Capture("caged-trex-first-frame.png"));

    const game::CharHandler& rex = *dinoPeer->Rules()->MyChar();
    const glm::vec3 eye = screen.Camera().position;
    const game::MapPhysics* map = dinoPeer->World().FindComponent<game::MapPhysics>();
    for (const engine::Obstacle& o : map->Map().geometry.obstacles) {
        if (o.group != "cage") continue;
        EXPECT_GT(glm::distance(glm::vec2(eye.x, eye.z), glm::vec2(o.center.x, o.center.z)), o.radius + 0.2f)
            << o.name;
    }
    const glm::vec3 head = rex.Position() + engine::Vec3(0, game::CameraLookHeight(game::CharType::T_Rex), 0);
    const glm::vec3 toHead = head - eye;
    EXPECT_FALSE(
        game::CameraObstacles(dinoPeer->World())(eye, glm::normalize(toHead), glm::length(toHead) - 0.5f))
        << "nothing between the camera and the T-Rex";

    // The picture: many colours over its middle, not one bar's.
    const auto& rgba = screen.ui.Window().Capture();
    const int w = screen.ui.Window().PixelWidth(), hgt = screen.ui.Window().PixelHeight();
    std::vector<uint32_t> colours;
    for (int y = hgt / 4; y < hgt * 3 / 4; y += 2) {
        for (int x = w / 4; x < w * 3 / 4; x += 2) {
            const uint8_t* p =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            colours.push_back((p[0] >> 4U) << 8U | (p[1] >> 4U) << 4U | (p[2] >> 4U));
        }
    }
    std::sort(colours.begin(), colours.end());
    size_t most = 0;
    for (size_t i = 0, j = 0; i < colours.size(); i = j) {
        for (j = i; j < colours.size() && colours[j] == colours[i]; ++j) {
        }
        most = std::max(most, j - i);
    }
    EXPECT_LT(static_cast<float>(most) / static_cast<float>(colours.size()), 0.5f)
        << "no single colour fills the middle of the picture";
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    EXPECT_GT(colours.size(), 20U);
}
