// Bot mode: the switch components show and hide what they list, and the island's bots appear with it.
#include "../boot/BootFixture.h"
#include "BotWorld.h"
#include "game/boot/Enums.h"
#include "game/bots/MapBots.h"
#include "game/bots/OnActiveAIMode.h"
#include "game/bots/OnDestroyAIMode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace moorwake::game {
namespace {

// A game world with bot mode on or off, in a directory of its own that is removed with it. Tests
// that need the lobby call BootToLobby themselves; the others use the world unbooted.
struct ModeWorld {
    explicit ModeWorld(bool botMode)
        : dir(testkit::FreshDir("bots")), game(dir, [&] {
              AppConfig cfg;
              cfg.isAI = botMode;
              cfg.autoConfirmLanguage = "eng"; // the first run's language choice
              return cfg;
          }()) {}
    // The world must go before its directory. Members are destroyed only after this body has run,
    // so without the reset the files would be deleted under a living world.
    ~ModeWorld() {
        game.world.reset();
        std::filesystem::remove_all(dir);
    }
    engine::World& World() { return *game.world; }
    // Declared before the game because members are initialised in this order and the game is built
    // from the path.
    std::filesystem::path dir;
    testkit::GameWorld game;
};

// Follows one configuration flag to the three places that answer for it: the GameManager, the
// statics and the free function IsAIMode.
TEST(BotMode, TheBuildsFlagReachesTheGameManagerThroughTheBoot) {
    for (const bool botMode : {true, false}) {
        ModeWorld m(botMode);
        ASSERT_TRUE(m.game.BootToLobby());
        ASSERT_NE(GameManager::GetInstance(m.World()), nullptr);
        EXPECT_EQ(GameManager::GetInstance(m.World())->_isAI, botMode) << "the boot scene's setting";
        EXPECT_EQ(m.game.Statics().IsAIMode(), botMode);
        EXPECT_EQ(IsAIMode(m.World()), botMode);
    }
}

TEST(BotMode, TheSwitchesActOnTheirListsOnlyInBotMode) {
    for (const bool botMode : {true, false}) {
        ModeWorld m(botMode);
        engine::World& w = m.World();
        // This world is not booted, so the mode must be known without the boot scene.
        ASSERT_EQ(IsAIMode(w), botMode);
        engine::GameObject& bots = w.CreateObject("Bots");
        // Hidden first, so that only the switch can have made it visible.
        bots.SetActive(false);
        engine::GameObject& pad = w.CreateObject("MovePad");
        engine::GameObject& hud = w.CreateObject("Hud");
        engine::GameObject& label = w.CreateObject("Label");
        auto& text = label.AddComponent<engine::Text>();

        // The callback fills the list before the component acts. This switch has done its work by
        // the time the call returns, whereas OnDestroyAIMode waits for the first step.
        w.CreateObject("ShowBots").AddComponentWith<OnActiveAIMode>([&](OnActiveAIMode& s) {
            s.objs.push_back(bots.SelfRef());
        });
        EXPECT_EQ(bots.ActiveSelf(), botMode) << "shown at creation";
        w.CreateObject("HidePlayer").AddComponentWith<OnDestroyAIMode>([&](OnDestroyAIMode& s) {
            s.destroyObjs.push_back(pad.SelfRef());
            s.disableObjs.push_back(hud.SelfRef());
            s.disableComps.push_back(text.SelfRef<engine::Component>());
        });
        // The reference turns false once the object is destroyed. In bot mode pad itself must not
        // be used after the step, as its object is gone.
        auto padRef = pad.SelfRef();
        EXPECT_TRUE(hud.ActiveSelf()) << "nothing happens before the switch starts";
        w.Step(1.0 / 60.0);
        EXPECT_EQ(!padRef, botMode) << "bot mode " << botMode;
        EXPECT_EQ(hud.ActiveSelf(), !botMode);
        EXPECT_EQ(text.Enabled(), !botMode);
        EXPECT_TRUE(label.ActiveSelf()) << "a listed component's object stays";
    }
}

TEST(BotMode, TheIslandsBotsAppearAtTheirPatrolPointsWithNamesAndSkins) {
    for (const bool botMode : {true, false}) {
        ModeWorld m(botMode);
        engine::World& w = m.World();
        const MapAsset& island = testkit::Island();
        LoadMapNavigation(island, "moor_island.json", engine::Navigation(w));
        const SpawnedBots spawned = BuildMapBots(w, island, 77);
        ASSERT_EQ(spawned.bots.size(), island.bots.placements.size());
        // The bots are built in both modes and only their root's active state differs. While it is
        // inactive, no bot registers a navigation agent, hence the count of 0 after the step.
        EXPECT_EQ(spawned.root->ActiveSelf(), botMode);
        w.Step(1.0 / 60.0);
        EXPECT_EQ(engine::Navigation(w).AgentCount(), botMode ? spawned.bots.size() : 0u);
        if (!botMode) continue;
        std::set<std::string> names;
        int dinos = 0;
        for (size_t i = 0; i < spawned.bots.size(); ++i) {
            // Bots come back in the order of the placements, so one index serves both lists.
            const BotPlacement& placement = island.bots.placements[i];
            const LobbyAI* ai = spawned.bots[i]->GetComponent<LobbyAI>();
            ASSERT_NE(ai, nullptr);
            EXPECT_EQ(ai->isDino, placement.kind == BotKind::Dino);
            dinos += ai->isDino ? 1 : 0;
            const auto& zone = island.bots.patrolZones[placement.patrolZone].points;
            // Height is left out, and one step has already run, so anywhere within half a unit of
            // a zone point counts.
            const auto atPoint = std::any_of(zone.begin(), zone.end(), [&](const engine::Vec3& p) {
                return testkit::FlatDistance(p, spawned.bots[i]->transform().Position()) < 0.5f;
            });
            EXPECT_TRUE(atPoint) << placement.name << " starts at a point of " << placement.patrolZone;
            const auto* tag = spawned.bots[i]->GetComponentInChildren<engine::Text>();
            ASSERT_NE(tag, nullptr);
            // Six letters and four digits make ten characters: "Player0042" passes, "Player42" is
            // too short. The digit search starts at index 6, just after the prefix.
            const bool named = tag->text.size() == 10 && tag->text.rfind("Player", 0) == 0 &&
                               tag->text.find_first_not_of("0123456789", 6) == std::string::npos;
            EXPECT_TRUE(named) << tag->text;
            names.insert(tag->text);
            if (ai->isDino) {
                EXPECT_EQ(ai->SkinIdx(), -1) << "the T-Rex wears no human skin";
            } else {
                EXPECT_GE(ai->SkinIdx(), 0);
                EXPECT_LT(ai->SkinIdx(), SKIN_COUNT);
            }
        }
        EXPECT_EQ(dinos, 1);
        // Drawn names may repeat, so full uniqueness is not asked for. With 8 bots, at least 5
        // different names would be needed.
        EXPECT_GT(names.size(), spawned.bots.size() / 2) << "names are drawn, not shared";
    }
}

} // namespace
} // namespace moorwake::game
