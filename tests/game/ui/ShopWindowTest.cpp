// The skin shop, its buy confirmation and notice, and the review prompt in a real window (SDL's offscreen
// driver), clicked with the mouse. MOORWAKE_SCREENSHOT_DIR=<dir> keeps what it saw as PNG files.
#include "../../window/WindowDriver.h"
#include "../boot/BootFixture.h"
#include "engine/ui/Button.h"
#include "game/boot/GameManager.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/lobby/ReviewPanel.h"

#include <gtest/gtest.h>

using namespace moorwake;
using testkit::IsCorn;

namespace {
class ShopWindow : public ::testing::Test {
  protected:
    bool Open(int width, int height) {
        game::AppConfig cfg;
        cfg.autoConfirmLanguage = "eng";
        game = std::make_unique<testkit::GameWorld>(dir, std::move(cfg));
        if (!ui.Open(*game->world, width, height)) return false;
        return game->BootToLobby(900) && (ui.Frames(30), true);
    }
    void TearDown() override {
        ui.Close();
        game.reset();
        std::filesystem::remove_all(dir);
    }
    // The captured colour a little above the bottom edge of an object's box.
    testkit::Pixel ColourOf(const std::string& name, float up = 0.12f) { return ui.Of(name, up); }
    bool Shown(game::PopupType type) {
        auto* popups = game->world->FindComponent<game::PopupMgr>();
        return popups != nullptr && popups->GetPopup(type)->IsShown();
    }

    std::filesystem::path dir = testkit::FreshDir("ui-shop-window");
    std::unique_ptr<testkit::GameWorld> game;
    testkit::WindowDriver ui{[this] { game->world->Step(1.0 / 60.0); }};
};

bool IsTeal(testkit::Pixel p) {
    return p.g > p.r + 40 && p.b > p.r;
}
} // namespace

TEST_F(ShopWindow, BuyingASkinByMouse) {
    if (!Open(1280, 720)) GTEST_SKIP() << "no video here";
    game->Statics().SetCorn(2500);
    ASSERT_TRUE(ui.Click("SkinBtn"));
    ui.Frames(20); // the popup grows in
    ASSERT_TRUE(Shown(game::PopupType::Skin));
    ASSERT_TRUE(ui.Capture("skins-1280x720.png"));
    // The first row: the worn skin's quiet button, then the owned skin's teal one, then a price in corn.
    EXPECT_TRUE(IsTeal(ColourOf("SkinSlot1Btn")));
    EXPECT_TRUE(IsCorn(ColourOf("SkinSlot2Btn")));

    ASSERT_TRUE(ui.Click("SkinSlot2Btn")); // skin 2, for 300
    ui.Frames(20);
    ASSERT_NE(game->world->Find("SkinPurchasePanel"), nullptr);
    ASSERT_TRUE(ui.Capture("skin-purchase.png"));
    EXPECT_TRUE(IsCorn(ColourOf("SkinPurchaseBtn")));
    ASSERT_TRUE(ui.Click("SkinPurchaseBtn"));
    ui.Frames(10);
    EXPECT_EQ(game->Statics().SkinIdx(), 2);
    EXPECT_EQ(game->Statics().Corn(), 2200);
    ASSERT_NE(game->world->Find("SkinPurchaseNotice"), nullptr);
    ASSERT_TRUE(ui.Capture("skin-purchased.png"));
    ASSERT_TRUE(ui.Click("SkinPurchaseNoticeOkBtn"));
    EXPECT_EQ(game->world->Find("SkinPurchaseNotice"), nullptr);
    ASSERT_TRUE(ui.Click("SkinCloseBtn"));
    EXPECT_FALSE(Shown(game::PopupType::Skin));
}

TEST_F(ShopWindow, UprightSkinsAndTheReviewPrompt) {
    if (!Open(540, 1170)) GTEST_SKIP() << "no video here";
    ASSERT_TRUE(ui.Click("SkinBtn"));
    ui.Frames(20);
    ASSERT_TRUE(ui.Capture("skins-portrait.png"));
    EXPECT_TRUE(IsCorn(ColourOf("SkinSlot2Btn")));
    ASSERT_TRUE(ui.Click("SkinCloseBtn"));

    auto* review = game->world->Find("ReviewPopup")->GetComponent<game::ReviewPanel>();
    review->ActiveReviewPanel(game::ReviewPanel::REVIEW_LV_1);
    ui.Frames(20);
    ASSERT_TRUE(ui.Capture("review-portrait.png"));
    EXPECT_TRUE(IsCorn(ColourOf("ReviewRateBtn")));
    ASSERT_TRUE(ui.Click("ReviewLaterBtn"));
    EXPECT_FALSE(review->IsShown());
}

TEST_F(ShopWindow, TheReviewPromptAndTheTimedRewardWide) {
    if (!Open(1280, 720)) GTEST_SKIP() << "no video here";
    auto* review = game->world->Find("ReviewPopup")->GetComponent<game::ReviewPanel>();
    review->ActiveReviewPanel(game::ReviewPanel::REVIEW_LV_1);
    ui.Frames(20);
    ASSERT_TRUE(ui.Capture("review-1280x720.png"));
    ASSERT_TRUE(ui.Click("ReviewRateBtn"));
    EXPECT_FALSE(review->IsShown());

    // A new profile's bonus is ready: a click claims it, the reward popup counts it up, the wait begins.
    const int32_t bonus = game->Statics().RewardCorn();
    ASSERT_TRUE(ui.Click("RewardBtn"));
    ui.Frames(60);
    ASSERT_TRUE(Shown(game::PopupType::Lobby_Reward));
    EXPECT_EQ(game->world->Find("RewardContentTxt")->GetComponent<engine::Text>()->text,
              "+" + std::to_string(bonus));
    ASSERT_TRUE(ui.Capture("reward-claimed.png"));
    ASSERT_TRUE(ui.Click("RewardOkBtn"));
    ui.Frames(5);
    EXPECT_EQ(game->Statics().Corn(), bonus);
    // The wall clock of this window has hardly moved: the wait shows in full.
    const std::string wait = game->world->Find("TimerAndRewardTxt")->GetComponent<engine::Text>()->text;
    EXPECT_TRUE(wait == "5:00" || wait.rfind("4:5", 0) == 0) << wait;
    EXPECT_FALSE(game->world->Find("RewardBtn")->GetComponent<engine::Button>()->Interactable());
    ASSERT_TRUE(ui.Capture("lobby-reward-wait.png"));
}
