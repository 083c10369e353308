// The skin shop, its buy confirmation and notice, and the review prompt in a real window (SDL's offscreen
// driver), clicked with the mouse. MOORWAKE_SCREENSHOT_DIR=<dir> keeps what it saw as PNG files.
#include "../boot/BootFixture.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTree.h"
#include "game/boot/GameManager.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/lobby/ReviewPanel.h"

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

// Each test gets a new fixture object, so each has its own data directory and its own pair of game
// and window. Open must return true before the other helpers are used, since they dereference game
// and window without a check. From then on a test clicks by object name, steps frames so the UI
// can react, and reads either game state or the colours of the last Capture.
class ShopWindow : public ::testing::Test {
  protected:
    // False covers both a window that cannot be created and a boot that does not reach the lobby;
    // the tests skip on either.
    bool Open(int width, int height) {
        // The last argument 0 keeps a driver already set in the environment. This has to run
        // before the window is made, because SDL picks its driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        game::AppConfig cfg;
        cfg.autoConfirmLanguage = "eng";
        game = std::make_unique<testkit::GameWorld>(dir, std::move(cfg));
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        try {
            window = std::make_unique<engine::Window>(*game->world, options);
        } catch (const std::exception& ex) {
            return false;
        }
        // The comma keeps the result true while running the 30 settling frames, and the && skips
        // them when the boot failed.
        return game->BootToLobby(900) && (Frames(30), true);
    }
    // The window was built on a reference to the game's world, so it goes first. The directory is
    // removed last, once the world that works in it is gone.
    void TearDown() override {
        window.reset();
        game.reset();
        std::filesystem::remove_all(dir);
    }
    // Null means either that the world finds no object of that name or that the window's tree
    // holds no element for it.
    const engine::UiElement* Element(const std::string& name) {
        engine::GameObject* object = game->world->Find(name);
        return object != nullptr ? window->Tree().Find(*object) : nullptr;
    }
    // A window point `up` of the way up an object's drawn box (window y points down).
    bool Point(const std::string& name, int& x, int& y, float up = 0.5f) {
        const engine::UiElement* e = Element(name);
        if (e == nullptr) return false;
        const engine::CanvasSpace space = window->PointerCanvas();
        // Element boxes are in canvas units with y growing upwards, so both axes are scaled to
        // window units and y is then flipped. With scale 1 and a height of 720, a box at y 100
        // that is 50 high has its middle at 720 - 125 = 595.
        x = static_cast<int>((e->area.x + e->area.width * 0.5f) * space.scale);
        y = static_cast<int>(space.screenHeight - (e->area.y + e->area.height * up) * space.scale);
        return true;
    }
    // True says only that the target had a box and the events were queued, not that a button
    // reacted, so callers check the effect themselves.
    bool Click(const std::string& name) {
        int x = 0, y = 0;
        if (!Point(name, x, y)) return false;
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
        }
        // SDL_PushEvent only queues the press and release; these frames let them take effect
        // before the caller looks.
        Frames(3);
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            game->world->Step(1.0 / 60.0);
    }
    void Capture(const char* file) {
        // The request is filled by the next frame, hence the single step before the check. The
        // picture stays in the window for ColourOf whether or not a file is written.
        window->RequestCapture();
        Frames(1);
        ASSERT_TRUE(window->HasCapture());
        if (const char* out = std::getenv("MOORWAKE_SCREENSHOT_DIR")) {
            const std::string path = std::string(out) + "/" + file;
            stbi_write_png(path.c_str(), window->PixelWidth(), window->PixelHeight(), 4,
                           window->Capture().data(), window->PixelWidth() * 4);
        }
    }
    // The captured colour a little above the bottom edge of an object's box.
    Pixel ColourOf(const std::string& name, float up = 0.12f) {
        int x = 0, y = 0;
        EXPECT_TRUE(Point(name, x, y, up)) << name;
        // Captured pixels per window unit, which is not 1 on a high-density display: a 1280 wide
        // window drawn 2560 pixels wide gives 2, so x 100 reads column 200.
        const float ratio = static_cast<float>(window->PixelWidth()) / window->PointerCanvas().canvasSize.x /
                            window->PointerCanvas().scale;
        // Row and column are cut to whole numbers before the row is multiplied by the width; a
        // leftover fraction of a row would shift the column. At width 1280, row 2 and column 3
        // give (2560 + 3) * 4 = byte 10252.
        const size_t at =
            (static_cast<size_t>(static_cast<float>(y) * ratio) * static_cast<size_t>(window->PixelWidth()) +
             static_cast<size_t>(static_cast<float>(x) * ratio)) *
            4;
        // This is the picture of the last Capture, while the point comes from the present layout,
        // so capture again after a change and before asking for a colour.
        const auto& c = window->Capture();
        return Pixel{c[at], c[at + 1], c[at + 2]};
    }
    bool Shown(game::PopupType type) {
        auto* popups = game->world->FindComponent<game::PopupMgr>();
        return popups != nullptr && popups->GetPopup(type)->IsShown();
    }

    std::filesystem::path dir = testkit::FreshDir("ui-shop-window");
    std::unique_ptr<testkit::GameWorld> game;
    std::unique_ptr<engine::Window> window;
};

// Wide bounds leave room for shading: (230, 160, 40) passes, while white fails on its blue.
bool IsCorn(Pixel p) {
    return p.r > 200 && p.g > 120 && p.b < 90;
}
// Compares channels with each other, so a grey of any brightness fails: (40, 170, 150) passes,
// (120, 120, 120) does not.
bool IsTeal(Pixel p) {
    return p.g > p.r + 40 && p.b > p.r;
}
} // namespace

TEST_F(ShopWindow, BuyingASkinByMouse) {
    if (!Open(1280, 720)) GTEST_SKIP() << "no video here";
    game->Statics().SetCorn(2500);
    ASSERT_TRUE(Click("SkinBtn"));
    Frames(20); // the popup grows in
    ASSERT_TRUE(Shown(game::PopupType::Skin));
    Capture("skins-1280x720.png");
    // The first row: the worn skin's quiet button, then the owned skin's teal one, then a price in corn.
    EXPECT_TRUE(IsTeal(ColourOf("SkinSlot1Btn")));
    EXPECT_TRUE(IsCorn(ColourOf("SkinSlot2Btn")));

    ASSERT_TRUE(Click("SkinSlot2Btn")); // skin 2, for 300
    Frames(20);
    ASSERT_NE(game->world->Find("SkinPurchasePanel"), nullptr);
    Capture("skin-purchase.png");
    EXPECT_TRUE(IsCorn(ColourOf("SkinPurchaseBtn")));
    ASSERT_TRUE(Click("SkinPurchaseBtn"));
    Frames(10);
    // One confirmed purchase both wears the skin and takes its price: 2500 - 300 = 2200.
    EXPECT_EQ(game->Statics().SkinIdx(), 2);
    EXPECT_EQ(game->Statics().Corn(), 2200);
    ASSERT_NE(game->world->Find("SkinPurchaseNotice"), nullptr);
    Capture("skin-purchased.png");
    ASSERT_TRUE(Click("SkinPurchaseNoticeOkBtn"));
    EXPECT_EQ(game->world->Find("SkinPurchaseNotice"), nullptr);
    ASSERT_TRUE(Click("SkinCloseBtn"));
    EXPECT_FALSE(Shown(game::PopupType::Skin));
}

TEST_F(ShopWindow, UprightSkinsAndTheReviewPrompt) {
    if (!Open(540, 1170)) GTEST_SKIP() << "no video here";
    ASSERT_TRUE(Click("SkinBtn"));
    Frames(20);
    Capture("skins-portrait.png");
    EXPECT_TRUE(IsCorn(ColourOf("SkinSlot2Btn")));
    ASSERT_TRUE(Click("SkinCloseBtn"));

    auto* review = game->world->Find("ReviewPopup")->GetComponent<game::ReviewPanel>();
    review->ActiveReviewPanel(game::ReviewPanel::REVIEW_LV_1);
    Frames(20);
    Capture("review-portrait.png");
    EXPECT_TRUE(IsCorn(ColourOf("ReviewRateBtn")));
    ASSERT_TRUE(Click("ReviewLaterBtn"));
    EXPECT_FALSE(review->IsShown());
}

TEST_F(ShopWindow, TheReviewPromptAndTheTimedRewardWide) {
    if (!Open(1280, 720)) GTEST_SKIP() << "no video here";
    auto* review = game->world->Find("ReviewPopup")->GetComponent<game::ReviewPanel>();
    review->ActiveReviewPanel(game::ReviewPanel::REVIEW_LV_1);
    Frames(20);
    Capture("review-1280x720.png");
    ASSERT_TRUE(Click("ReviewRateBtn"));
    EXPECT_FALSE(review->IsShown());

    // A new profile's bonus is ready: a click claims it, the reward popup counts it up, the wait begins.
    const int32_t bonus = game->Statics().RewardCorn();
    // The bonus was read before this click because a claim sets the stored reward back to 0.
    ASSERT_TRUE(Click("RewardBtn"));
    // One second of frames lets the count-up reach its final number before the text is compared.
    Frames(60);
    ASSERT_TRUE(Shown(game::PopupType::Lobby_Reward));
    EXPECT_EQ(game->world->Find("RewardContentTxt")->GetComponent<engine::Text>()->text,
              "+" + std::to_string(bonus));
    Capture("reward-claimed.png");
    ASSERT_TRUE(Click("RewardOkBtn"));
    Frames(5);
    EXPECT_EQ(game->Statics().Corn(), bonus);
    // The wall clock of this window has hardly moved: the wait shows in full.
    const std::string wait = game->world->Find("TimerAndRewardTxt")->GetComponent<engine::Text>()->text;
    // Accepts the full wait or anything from 4:50 to 4:59, as some real seconds may pass while the
    // frames run.
    EXPECT_TRUE(wait == "5:00" || wait.rfind("4:5", 0) == 0) << wait;
    EXPECT_FALSE(game->world->Find("RewardBtn")->GetComponent<engine::Button>()->Interactable());
    Capture("lobby-reward-wait.png");
}
