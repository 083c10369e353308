// A fresh client in a real window (SDL's offscreen driver): mouse clicks choose Korean on the first run,
// confirm, reach the lobby, open the options; the choice is kept for the next start.
#include "../boot/BootFixture.h"
#include "engine/platform/Window.h"
#include "engine/ui/UiTree.h"
#include "game/boot/GameManager.h"
#include "game/scenes/BootChooser.h"
#include "game/ui/lobby/Popups.h"

#include <SDL.h>
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdlib>

using namespace moorwake;

namespace {
struct Pixel {
    int r, g, b;
};

class LobbyWindow : public ::testing::Test {
  protected:
    void Open(int width, int height, game::AppConfig cfg = {}) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        game = std::make_unique<testkit::GameWorld>(dir, std::move(cfg));
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        try {
            window = std::make_unique<engine::Window>(*game->world, options);
        } catch (const std::exception& ex) {
            GTEST_SKIP() << "no video here: " << ex.what();
        }
        game->world->LoadScene("Boot");
    }
    void TearDown() override {
        window.reset();
        game.reset();
        std::filesystem::remove_all(dir);
    }
    // Where a named object is drawn, as a window point (canvas y points up, the window's down); `up` is
    // the height above its bottom edge as a part of its height.
    bool Centre(const std::string& name, int& x, int& y, float up = 0.5f) {
        engine::GameObject* object = game->world->Find(name);
        if (object == nullptr) return false;
        const engine::UiElement* e = window->Tree().Find(*object);
        if (e == nullptr) return false;
        const engine::CanvasSpace space = window->PointerCanvas();
        x = static_cast<int>((e->area.x + e->area.width * 0.5f) * space.scale);
        y = static_cast<int>(space.screenHeight - (e->area.y + e->area.height * up) * space.scale);
        return true;
    }
    bool Click(const std::string& name) {
        int x = 0, y = 0;
        if (!Centre(name, x, y)) return false;
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            event.button.windowID = 0;
            SDL_PushEvent(&event);
        }
        Frames(3);
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            game->world->Step(1.0 / 60.0);
    }
    // Reads the next frame back; saves it as a PNG when a directory is given for that.
    void Capture(const char* file) {
        window->RequestCapture();
        Frames(1);
        ASSERT_TRUE(window->HasCapture());
        if (const char* out = std::getenv("MOORWAKE_SCREENSHOT_DIR")) {
            const std::string path = std::string(out) + "/" + file;
            stbi_write_png(path.c_str(), window->PixelWidth(), window->PixelHeight(), 4,
                           window->Capture().data(), window->PixelWidth() * 4);
        }
    }
    // A pixel of a button's face, below its label.
    Pixel FaceOf(const std::string& name) {
        int x = 0, y = 0;
        EXPECT_TRUE(Centre(name, x, y, 0.12f)) << name;
        const float ratio = static_cast<float>(window->PixelWidth()) / window->PointerCanvas().canvasSize.x /
                            window->PointerCanvas().scale;
        const size_t at =
            (static_cast<size_t>(static_cast<float>(y) * ratio) * static_cast<size_t>(window->PixelWidth()) +
             static_cast<size_t>(static_cast<float>(x) * ratio)) *
            4;
        const auto& c = window->Capture();
        return Pixel{c[at], c[at + 1], c[at + 2]};
    }

    std::filesystem::path dir = testkit::FreshDir("ui-window");
    std::unique_ptr<testkit::GameWorld> game;
    std::unique_ptr<engine::Window> window;
};

bool IsCorn(Pixel p) {
    return p.r > 200 && p.g > 120 && p.b < 90; // the gold of the buttons the player acts on
}
} // namespace

TEST_F(LobbyWindow, FirstRunChoosesKoreanByMouseReachesTheLobbyAndKeepsTheChoice) {
    Open(1280, 720);
    if (!window) return;
    auto* chooser = game->world->FindComponent<game::BootChooser>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(game->RunUntil([&] { return chooser->languageChooserShown; }, 600));
    Frames(2);
    Capture("boot-chooser.png");
    EXPECT_TRUE(IsCorn(FaceOf("LanguageConfirmBtn")));

    ASSERT_TRUE(Click("Language_kor"));
    EXPECT_EQ(game->Statics().LanguageHeader(), game::LanguageCode::kor);
    EXPECT_EQ(game->world->ActiveSceneName(), "Boot"); // choosing is not confirming
    ASSERT_TRUE(Click("LanguageConfirmBtn"));
    ASSERT_TRUE(game->RunUntil([&] { return game->world->ActiveSceneName() == "Lobby"; }, 600));
    Frames(30); // the first frames fill the screens
    Capture("lobby-1280x720.png");
    EXPECT_TRUE(IsCorn(FaceOf("RandomMatchBtn")));

    // A press on the room-code field starts the system's text input; typed text lands in the field,
    // digits only, four at most, and the connection manager reads it from there.
    ASSERT_TRUE(Click("RoomCodeInput"));
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_TRUE);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "04x27", sizeof(typed.text.text));
    SDL_PushEvent(&typed);
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&enter);
    Frames(2);
    EXPECT_EQ(game->world->Find("RoomCodeInput")->GetComponent<engine::Text>()->text, "0427");
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE); // enter ends the entry and puts the keyboard away

    ASSERT_TRUE(Click("OptionBtn"));
    Frames(20); // the popup grows in
    auto* popups = game->world->FindComponent<game::PopupMgr>();
    ASSERT_NE(popups, nullptr);
    ASSERT_NE(popups->GetPopup(game::PopupType::Option), nullptr);
    EXPECT_TRUE(popups->GetPopup(game::PopupType::Option)->IsShown());
    Capture("lobby-options.png");
    ASSERT_TRUE(Click("OptionCloseBtn"));
    EXPECT_FALSE(popups->GetPopup(game::PopupType::Option)->IsShown());

    // The next start reads the saved language and asks no more.
    window.reset();
    game.reset();
    game = std::make_unique<testkit::GameWorld>(dir);
    ASSERT_TRUE(game->BootToLobby());
    EXPECT_EQ(game->Statics().LanguageHeader(), game::LanguageCode::kor);
}

TEST_F(LobbyWindow, PortraitPhoneLobbyInThai) {
    game::AppConfig cfg;
    cfg.autoConfirmLanguage = "th";
    Open(540, 1170, std::move(cfg));
    if (!window) return;
    ASSERT_TRUE(game->RunUntil([&] { return game->world->ActiveSceneName() == "Lobby"; }, 900));
    Frames(30);
    Capture("lobby-portrait-th.png");
    EXPECT_TRUE(window->PointerCanvas().Portrait());
    EXPECT_TRUE(IsCorn(FaceOf("RandomMatchBtn")));
}
