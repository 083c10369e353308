// A fresh client in a real window (SDL's offscreen driver): mouse clicks choose Korean on the first run,
// confirm, reach the lobby, open the options; the choice is kept for the next start.
#include "../../window/WindowDriver.h"
#include "../boot/BootFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "game/boot/GameManager.h"
#include "game/scenes/BootChooser.h"
#include "game/services/SocialManager.h"
#include "game/ui/lobby/Popups.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace moorwake;
using testkit::IsCorn;

namespace {
class LobbyWindow : public ::testing::Test {
  protected:
    bool Open(int width, int height, game::AppConfig cfg = {}) {
        game = std::make_unique<testkit::GameWorld>(dir, std::move(cfg));
        if (!ui.Open(*game->world, width, height)) return false;
        game->world->LoadScene("Boot");
        return true;
    }
    void TearDown() override {
        ui.Close();
        game.reset();
        std::filesystem::remove_all(dir);
    }
    // A pixel of a button's face, below its label.
    testkit::Pixel FaceOf(const std::string& name) { return ui.Of(name, 0.12f); }

    std::filesystem::path dir = testkit::FreshDir("ui-window");
    std::unique_ptr<testkit::GameWorld> game;
    testkit::WindowDriver ui{[this] { game->world->Step(1.0 / 60.0); }};
};
} // namespace

TEST_F(LobbyWindow, FirstRunChoosesKoreanByMouseReachesTheLobbyAndKeepsTheChoice) {
    if (!Open(1280, 720)) GTEST_SKIP() << "no video here";
    auto* chooser = game->world->FindComponent<game::BootChooser>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(game->RunUntil([&] { return chooser->languageChooserShown; }, 600));
    ui.Frames(2);
    ASSERT_TRUE(ui.Capture("boot-chooser.png"));
    EXPECT_TRUE(IsCorn(FaceOf("LanguageConfirmBtn")));

    ASSERT_TRUE(ui.Click("Language_kor"));
    EXPECT_EQ(game->Statics().LanguageHeader(), game::LanguageCode::kor);
    EXPECT_EQ(game->world->ActiveSceneName(), "Boot"); // choosing is not confirming
    ASSERT_TRUE(ui.Click("LanguageConfirmBtn"));
    ASSERT_TRUE(game->RunUntil([&] { return game->world->ActiveSceneName() == "Lobby"; }, 600));
    ui.Frames(30); // the first frames fill the screens
    ASSERT_TRUE(ui.Capture("lobby-1280x720.png"));
    EXPECT_TRUE(IsCorn(FaceOf("RandomMatchBtn")));

    // A press on the room-code field starts the system's text input; typed text lands in the field,
    // digits only, four at most, and the connection manager reads it from there.
    ASSERT_TRUE(ui.Click("RoomCodeInput"));
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_TRUE);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "04x27", sizeof(typed.text.text));
    SDL_PushEvent(&typed);
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&enter);
    ui.Frames(2);
    EXPECT_EQ(game->world->Find("RoomCodeInput")->GetComponent<engine::Text>()->text, "0427");
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE); // enter ends the entry and puts the keyboard away

    ASSERT_TRUE(ui.Click("OptionBtn"));
    ui.Frames(20); // the popup grows in
    auto* popups = game->world->FindComponent<game::PopupMgr>();
    ASSERT_NE(popups, nullptr);
    ASSERT_NE(popups->GetPopup(game::PopupType::Option), nullptr);
    EXPECT_TRUE(popups->GetPopup(game::PopupType::Option)->IsShown());
    ASSERT_TRUE(ui.Capture("lobby-options.png"));
    ASSERT_TRUE(ui.Click("OptionCloseBtn"));
    EXPECT_FALSE(popups->GetPopup(game::PopupType::Option)->IsShown());

    // The next start reads the saved language and asks no more.
    ui.Close();
    game.reset();
    game = std::make_unique<testkit::GameWorld>(dir);
    ASSERT_TRUE(game->BootToLobby());
    EXPECT_EQ(game->Statics().LanguageHeader(), game::LanguageCode::kor);
}

TEST_F(LobbyWindow, PortraitPhoneLobbyInThai) {
    game::AppConfig cfg;
    cfg.autoConfirmLanguage = "th";
    if (!Open(540, 1170, std::move(cfg))) GTEST_SKIP() << "no video here";
    ASSERT_TRUE(game->RunUntil([&] { return game->world->ActiveSceneName() == "Lobby"; }, 900));
    ui.Frames(30);
    ASSERT_TRUE(ui.Capture("lobby-portrait-th.png"));
    EXPECT_TRUE(ui.Window().PointerCanvas().Portrait());
    EXPECT_TRUE(IsCorn(FaceOf("RandomMatchBtn")));
}

// The cloud buttons' sign-in in a window, in German: its texts fit their card and the password shows as dots.
TEST_F(LobbyWindow, TheSignInPopupInGerman) {
    game::AppConfig cfg;
    cfg.autoConfirmLanguage = "de";
    cfg.accountServerPort = 1; // asked for, never reached: the popup shows before any call
    if (!Open(1280, 720, std::move(cfg))) GTEST_SKIP() << "no video here";
    ASSERT_TRUE(game->RunUntil([&] { return game->world->ActiveSceneName() == "Lobby"; }, 900));
    ui.Frames(10);
    game::SocialManager::Instance(*game->world)->TrySocialAction(game::SocialBehavior::SaveData);
    ui.Frames(30);
    auto* password = game->world->Find("SignInPasswordInput");
    ASSERT_NE(password, nullptr) << "the sign-in popup is not shown";
    password->GetComponent<engine::InputField>()->SetText("geheim");
    ui.Frames(5);
    ASSERT_TRUE(ui.Capture("signin-de.png"));
    EXPECT_EQ(game->world->Find("SignInTitle")->GetComponent<engine::Text>()->text, "Anmelden");
    EXPECT_EQ(game->world->Find("SignInPasswordInput")->GetComponent<engine::Text>()->text,
              "\u2022\u2022\u2022\u2022\u2022\u2022");
}
