// A windowed client in a real match: once its World is in the "Game" scene the window draws the island
// behind its character, between the clear and the UI.
#include "../../sim/SimConditions.h"
#include "../../window/WindowDriver.h"

#include "MatchView.h"
#include "engine/core/GameObject.h"
#include "engine/render/Layers.h"
#include "game/character/CharItemOffset.h"
#include "game/character/CharMeal.h"
#include "game/match/Item.h"
#include "game/match/ObjectPooler.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

using namespace moorwake;

namespace {
int Dominant(const uint8_t* p) {
    return p[0] >= p[1] && p[0] >= p[2] ? 0 : (p[1] >= p[2] ? 1 : 2);
}
} // namespace

TEST(MatchWindowTest, AClientInTheGameSceneDrawsTheIslandAroundItsCharacter) {
    sim::SimOptions options;
    options.gameWaitingTime = 1;
    sim::SimHarness h(options);
    auto peers = sim::JoinRandom(h, 2);
    ASSERT_TRUE(h.RunUntil([&] { return sim::AllIn(peers, game::GameState::InGame); }, 30.0));
    // The window shows the human's view.
    sim::SimPeer* human = sim::HumanPeer(peers);
    ASSERT_NE(human, nullptr);
    sim::SimPeer& me = *human;

    testkit::WindowDriver ui([&] { h.Step(); });
    std::string why;
    if (!ui.Open(me.World(), 480, 270, &why)) GTEST_SKIP() << "no video here: " << why;
    engine::Window* window = &ui.Window();
    apps::MatchView view(me.World(), *window, MOORWAKE_ART_DIR, MOORWAKE_MAP_FILE);
    h.Step();
    ASSERT_TRUE(ui.Capture("match-480x270.png"));
    EXPECT_GE(view.FramesRendered(), 2U);

    // Not one flat colour: sky, ground, props and the HUD; and the lower half of the picture is ground.
    const auto& rgba = window->Capture();
    const int w = window->PixelWidth(), hgt = window->PixelHeight();
    std::set<uint32_t> colours;
    int ground = 0, lower = 0;
    for (int y = 0; y < hgt; y += 3) {
        for (int x = 0; x < w; x += 3) {
            const uint8_t* p =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            colours.insert((p[0] >> 3U) << 10U | (p[1] >> 3U) << 5U | (p[2] >> 3U));
            if (y > hgt * 6 / 10) {
                ++lower;
                ground += Dominant(p) == 1 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(colours.size(), 40U);
    EXPECT_GT(static_cast<float>(ground) / static_cast<float>(lower), 0.5f);

    // The frame holds every character where its transform is, and every pick-up lying in the world.
    const engine::render::DrawList& frame = view.LastFrame();
    const auto onLayer = [&](const char* layer, glm::vec2 at) {
        return std::any_of(frame.items.begin(), frame.items.end(), [&](const engine::render::DrawItem& d) {
            return d.layer == engine::render::LayerIndex(layer) &&
                   glm::distance(glm::vec2(d.model[3].x, d.model[3].z), at) < 1e-3f;
        });
    };
    int characters = 0, items = 0;
    for (engine::GameObject* object : me.World().Objects()) {
        if (!object->ActiveInHierarchy()) continue;
        const glm::vec3 p = object->transform().Position();
        if (object->GetComponent<game::CharHandler>() != nullptr) {
            ++characters;
            EXPECT_TRUE(onLayer("Default", {p.x, p.z})) << object->name;
        }
        const auto* item = object->GetComponent<game::Item>();
        if (item != nullptr && item->GetItemType() != game::ItemType::None) {
            ++items;
            EXPECT_TRUE(onLayer("Item", {p.x, p.z})) << object->name;
        }
    }
    EXPECT_EQ(characters, 2);
    EXPECT_GT(items, 0) << "the match hands out its opening items";

    // A speed-up's spray follows the character, and a human's held item is drawn in its hand.
    game::CharHandler* mine = me.Rules()->MyChar();
    mine->ImproveSpeed(50, 10.0f);
    mine->SetSkillType(game::ItemType::Active_Potion_Stamina);
    for (int i = 0; i < 5; ++i)
        h.Step();
    EXPECT_FALSE(frame.particles.empty()) << "the speed-up's spray";
    const auto* offset = mine->gameObject().GetComponent<game::CharItemOffset>();
    ASSERT_TRUE(offset != nullptr && offset->Model() != nullptr);
    const glm::vec3 hand = offset->Model()->transform().Position();
    EXPECT_TRUE(onLayer("Bullet", {hand.x, hand.z})) << "the held potion";

    // The T-Rex bites once its cage opens: the eaten human shows in its jaws on this screen.
    sim::SimPeer& dinoPeer = &me == peers[0] ? *peers[1] : *peers[0];
    ASSERT_TRUE(h.RunUntil([&] { return !me.Rules()->State().isJailActive; }, 20.0));
    game::CharHandler* victim = dinoPeer.Rules()->CharOf(me.Actor());
    ASSERT_NE(victim, nullptr);
    dinoPeer.Rules()->MyChar()->KillAct(*victim);
    const game::CharMeal* meal = nullptr;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            const game::CharHandler* dino = me.Rules()->DinoChar();
            meal = dino != nullptr ? dino->gameObject().GetComponent<game::CharMeal>() : nullptr;
            return meal != nullptr && meal->eatenHuman && meal->eatenHuman->ActiveInHierarchy();
        },
        2.0));
    h.Step();
    const glm::vec3 jaws = meal->eatenHuman->transform().Position();
    EXPECT_TRUE(onLayer("Default", {jaws.x, jaws.z})) << "the human in the jaws";

    // The graphics option picks the render size from the next frame on.
    for (const game::PerfomanceLevel level : {game::PerfomanceLevel::Low, game::PerfomanceLevel::Ultra}) {
        me.Statics().SetPerformLv(level);
        h.Step();
        EXPECT_EQ(static_cast<int>(view.RenderQuality()), static_cast<int>(level));
    }
}
