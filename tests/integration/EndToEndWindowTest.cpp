// The whole loop in a real window, clicked with the mouse as a player would: a fresh client chooses its
// language, reaches the lobby, buys a skin, sets the options, opens a private room that a friend joins by
// its code, plays a short match there with the HUD, goes back to the lobby, plays a listed match with the
// same friend, reads the result panel and closes it back into the lobby. The friend is a second, headless
// client World in this process; both talk to a room server over the loopback transport, all on one manual
// clock, so nothing here depends on the machine's speed. MOORWAKE_SCREENSHOT_DIR=<dir> keeps the frames.
#include "../game/boot/BootFixture.h"
#include "../window/WindowDriver.h"

#include "MatchView.h"
#include "SkinPreviewPass.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/scenes/BootChooser.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/match/GameUICtrl.h"
#include "game/view/MatchControls.h"
#include "netsvc/server/RoomServer.h"
#include "netsvc/transport/LoopbackNetwork.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>
#include <string>

using namespace moorwake;
using testkit::IsCorn;

namespace {
constexpr double FRAME_SECONDS = 1.0 / 30.0;
constexpr int MATCH_SECONDS = 3; // the match clock, on both clients
// Generous bounds in frames of the shared clock; a slow machine takes longer per frame, never more frames.
constexpr int BOOT_FRAMES = 3000;
constexpr int MATCH_FRAMES = 60 * 30; // a minute of the clock: countdowns, cage and the short match

class EndToEndWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        netsvc::ServerSettings settings;
        settings.regions = {"eu", "asia", "ru", "kr", "usw"};
        settings.seed = 7;
        server = std::make_unique<netsvc::RoomServer>(
            network.Server(), settings, [this] { return NowMs(); }, [](const std::string&) {});
        game::AppConfig mine = Config();
        player = std::make_unique<testkit::GameWorld>(playerDir, std::move(mine), 4096, 3);
        game::AppConfig theirs = Config();
        theirs.autoConfirmLanguage = "eng";
        buddy = std::make_unique<testkit::GameWorld>(buddyDir, std::move(theirs), 4096, 5);
    }
    void TearDown() override {
        skinPreviews.reset();
        view.reset();
        controls.reset();
        ui.Close();
        player.reset();
        buddy.reset();
        server.reset();
        std::filesystem::remove_all(playerDir);
        std::filesystem::remove_all(buddyDir);
    }
    game::AppConfig Config() {
        game::AppConfig cfg;
        cfg.netTransportFactory = [this] { return network.CreateClient(); };
        cfg.netBackgroundThread = false;
        cfg.minPlayerCntOverride = 2;
        cfg.gameTimeOverride = MATCH_SECONDS;
        cfg.gameWaitingTimeOverride = 1;
        return cfg;
    }
    // The windowed client as the program builds it: window, match view, controls and skin previews.
    bool OpenWindow() {
        if (!ui.Open(*player->world, 640, 360)) return false;
        controls = std::make_unique<game::MatchControls>(*player->world, ui.Window().Tree());
        view = std::make_unique<apps::MatchView>(*player->world, ui.Window(), MOORWAKE_ART_DIR,
                                                 MOORWAKE_MAP_FILE);
        skinPreviews = std::make_unique<apps::SkinPreviewPass>(*player->world, ui.Window(), MOORWAKE_ART_DIR);
        return true;
    }
    int64_t NowMs() const { return static_cast<int64_t>(now * 1000.0); }
    void Step() {
        server->Poll(0);
        player->world->Step(FRAME_SECONDS);
        buddy->world->Step(FRAME_SECONDS);
        server->Poll(0);
        now += FRAME_SECONDS;
    }
    static bool InScene(testkit::GameWorld& w, const char* scene) {
        return w.world->ActiveSceneName() == scene;
    }
    static game::GameState StateOf(testkit::GameWorld& w) {
        auto* mgr = game::GameNetworkMgr::GetInstance(*w.world);
        return mgr != nullptr && InScene(w, "Game") ? mgr->GetGameState() : game::GameState::None;
    }
    static bool Press(testkit::GameWorld& w, const std::string& name) {
        engine::GameObject* object = w.world->Find(name);
        auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        return button != nullptr && button->Press();
    }
    std::string TextOf(const std::string& name) {
        engine::GameObject* object = player->world->Find(name);
        auto* text = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        return text != nullptr ? text->text : "<none>";
    }
    bool Shown(game::PopupType type) {
        auto* popups = player->world->FindComponent<game::PopupMgr>();
        game::Popup* popup = popups != nullptr ? popups->GetPopup(type) : nullptr;
        return popup != nullptr && popup->IsShown();
    }
    bool ResultShown() {
        auto* hud = player->world->FindComponent<game::GameUICtrl>();
        return hud != nullptr && hud->resultPopup && hud->resultPopup->IsShown();
    }
    // Plays from the waiting countdown to the end of the clock; checks the HUD and the 3-D view on the way.
    void PlayTheMatch(const std::string& shot) {
        ASSERT_TRUE(ui.RunUntil([&] { return StateOf(*player) == game::GameState::InGame; }, MATCH_FRAMES));
        ui.Frames(5);
        ASSERT_TRUE(ui.Capture(shot));
        EXPECT_FALSE(TextOf("TimerTxt").empty()) << "the HUD shows the match clock";
        EXPECT_EQ(TextOf("UserNumTxt"), "2");
        ASSERT_NE(player->world->FindComponent<game::GameHandler>()->MyChar(), nullptr);
        // The island fills the picture behind the HUD: many colours, and the lower part mostly ground.
        std::set<int> colours;
        for (int y = 10; y < 360; y += 12) {
            for (int x = 10; x < 640; x += 12) {
                const testkit::Pixel p = ui.At(x, y);
                colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
            }
        }
        EXPECT_GT(colours.size(), 30U);
        EXPECT_GT(view->FramesRendered(), 0U);
        ASSERT_TRUE(ui.RunUntil([&] { return StateOf(*player) != game::GameState::InGame; }, MATCH_FRAMES));
    }

    double now = 0.0;
    netsvc::LoopbackNetwork network{[this] { return NowMs(); }};
    std::unique_ptr<netsvc::RoomServer> server;
    std::filesystem::path playerDir = testkit::FreshDir("e2e-player");
    std::filesystem::path buddyDir = testkit::FreshDir("e2e-buddy");
    std::unique_ptr<testkit::GameWorld> player, buddy;
    testkit::WindowDriver ui{[this] { Step(); }};
    std::unique_ptr<game::MatchControls> controls;
    std::unique_ptr<apps::MatchView> view;
    std::unique_ptr<apps::SkinPreviewPass> skinPreviews;
};
} // namespace

TEST_F(EndToEndWindow, FromTheFirstRunThroughAPrivateAndAListedMatchBackToTheLobby) {
    if (!OpenWindow()) GTEST_SKIP() << "no video here";
    player->world->LoadScene("Boot");
    buddy->world->LoadScene("Boot");

    // First run: the language chooser waits for the player.
    auto* chooser = player->world->FindComponent<game::BootChooser>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(ui.RunUntil([&] { return chooser->languageChooserShown; }, BOOT_FRAMES));
    ui.Frames(2);
    ASSERT_TRUE(ui.Capture("e2e-1-language.png"));
    EXPECT_TRUE(IsCorn(ui.Of("LanguageConfirmBtn", 0.12f)));
    ASSERT_TRUE(ui.Click("Language_eng"));
    ASSERT_TRUE(ui.Click("LanguageConfirmBtn"));
    ASSERT_TRUE(
        ui.RunUntil([&] { return InScene(*player, "Lobby") && InScene(*buddy, "Lobby"); }, BOOT_FRAMES));
    player->Statics().SetNickname("Wren");
    buddy->Statics().SetNickname("Moss");
    player->Statics().SetCorn(1000);
    ui.Frames(20);
    ASSERT_TRUE(ui.Capture("e2e-2-lobby.png"));
    EXPECT_EQ(TextOf("CornTxt"), "1000");
    EXPECT_TRUE(IsCorn(ui.Of("RandomMatchBtn", 0.12f)));

    // The shop: skin 2 for 300 corn, bought and worn; its 3-D preview is drawn into the card.
    ASSERT_TRUE(ui.Click("SkinBtn"));
    ui.Frames(20);
    ASSERT_TRUE(Shown(game::PopupType::Skin));
    ASSERT_TRUE(ui.Capture("e2e-3-shop.png"));
    EXPECT_GT(skinPreviews->FramesRendered(), 0U);
    ASSERT_TRUE(ui.Click("SkinSlot2Btn"));
    ui.Frames(10);
    ASSERT_TRUE(ui.Click("SkinPurchaseBtn"));
    ui.Frames(10);
    EXPECT_EQ(player->Statics().SkinIdx(), 2);
    EXPECT_EQ(player->Statics().Corn(), 700);
    ASSERT_TRUE(ui.Click("SkinPurchaseNoticeOkBtn"));
    ASSERT_TRUE(ui.Click("SkinCloseBtn"));
    EXPECT_FALSE(Shown(game::PopupType::Skin));
    EXPECT_EQ(TextOf("CornTxt"), "700");

    // The options open over the lobby and close again.
    ASSERT_TRUE(ui.Click("OptionBtn"));
    ui.Frames(20);
    ASSERT_TRUE(Shown(game::PopupType::Option));
    ASSERT_TRUE(ui.Capture("e2e-4-options.png"));
    ASSERT_TRUE(ui.Click("OptionCloseBtn"));
    EXPECT_FALSE(Shown(game::PopupType::Option));

    // A private room: its code on the HUD, a friend joins with it, the master starts the match.
    ASSERT_TRUE(ui.Click("CreatePrivateRoomBtn"));
    ASSERT_TRUE(ui.RunUntil([&] { return StateOf(*player) == game::GameState::Ready; }, MATCH_FRAMES));
    // The master is shown the code to pass on; it stays on the room card once the popup is closed.
    const std::string code = TextOf("RoomCodePanelTxt");
    ASSERT_EQ(code.size(), 4U) << code;
    EXPECT_EQ(TextOf("RoomCodeTxt"), code);
    ui.Frames(3);
    ASSERT_TRUE(ui.Click("PrivateRoomOkBtn"));
    buddy->world->Find("RoomCodeInput")->GetComponent<engine::Text>()->text = code;
    ASSERT_TRUE(Press(*buddy, "JoinPrivateRoomBtn"));
    ASSERT_TRUE(
        ui.RunUntil([&] { return TextOf("UserNumTxt") == "2" && StateOf(*buddy) != game::GameState::None; },
                    MATCH_FRAMES));
    ui.Frames(5);
    ASSERT_TRUE(ui.Capture("e2e-5-private-room.png"));
    EXPECT_TRUE(IsCorn(ui.Of("StartGameBtn", 0.12f))) << "the master's start button is lit";
    ASSERT_TRUE(ui.Click("StartGameBtn"));
    PlayTheMatch("e2e-6-private-match.png");
    // A private room starts over for the next match: no result panel, the waiting line again.
    ASSERT_TRUE(ui.RunUntil([&] { return StateOf(*player) == game::GameState::Ready; }, MATCH_FRAMES));
    ui.Frames(5);
    EXPECT_FALSE(ResultShown());
    EXPECT_FALSE(TextOf("WaitNoticeTxt").empty());
    ASSERT_TRUE(ui.Click("ExitRoomBtn"));
    ASSERT_TRUE(ui.RunUntil([&] { return InScene(*player, "Lobby"); }, MATCH_FRAMES));
    ASSERT_TRUE(Press(*buddy, "ExitRoomBtn"));
    ASSERT_TRUE(ui.RunUntil([&] { return InScene(*buddy, "Lobby"); }, MATCH_FRAMES));
    ui.Frames(10);

    // A listed match with the same friend; the result panel, then the lobby with the reward paid.
    const int32_t cornBefore = player->Statics().Corn();
    ASSERT_TRUE(ui.Click("RandomMatchBtn"));
    ASSERT_TRUE(ui.RunUntil([&] { return InScene(*player, "Game"); }, MATCH_FRAMES));
    ASSERT_TRUE(Press(*buddy, "RandomMatchBtn"));
    PlayTheMatch("e2e-7-listed-match.png");
    ASSERT_TRUE(ui.RunUntil([&] { return ResultShown(); }, MATCH_FRAMES));
    ui.Frames(20);
    ASSERT_TRUE(ui.Capture("e2e-8-result.png"));
    const std::string reward = TextOf("ResultCornTxt");
    EXPECT_EQ(reward, std::to_string(player->Statics().Corn() - cornBefore))
        << "the panel shows what was paid";
    // The panel reads from the top: the banner, the T-Rex's line, the rows, the rewards, then the buttons.
    const char* topDown[] = {"WinResultTxt", "DinoResultNicknameTxt", "ResultHumanPanel0", "ResultCornTxt",
                             "ResultCloseBtn"};
    for (size_t i = 0; i + 1 < std::size(topDown); ++i) {
        const engine::UiElement* upper = ui.Element(topDown[i]);
        const engine::UiElement* lower = ui.Element(topDown[i + 1]);
        ASSERT_TRUE(upper != nullptr && lower != nullptr) << topDown[i] << " / " << topDown[i + 1];
        EXPECT_GE(upper->area.y, lower->area.y + lower->area.height)
            << topDown[i] << " over " << topDown[i + 1];
    }
    ASSERT_TRUE(ui.Click("ResultCloseBtn"));
    ASSERT_TRUE(ui.RunUntil([&] { return InScene(*player, "Lobby"); }, MATCH_FRAMES));
    ui.Frames(20);
    ASSERT_TRUE(ui.Capture("e2e-9-lobby-again.png"));
    EXPECT_EQ(TextOf("CornTxt"), std::to_string(player->Statics().Corn()));
    EXPECT_TRUE(IsCorn(ui.Of("RandomMatchBtn", 0.12f)));
}
