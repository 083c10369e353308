// The skin shop's 3-D previews in a real window (SDL's offscreen driver): each card shows the human model
// rendered in its skin, two skins look different, and a sideways drag turns the model in its card.
#include "../../window/WindowDriver.h"
#include "../boot/BootFixture.h"
#include "SkinPreviewPass.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/lobby/SkinPreviewCard.h"
#include "game/ui/lobby/SkinPreviewMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace moorwake;

namespace {
// The previews' backdrop as drawn (a little lighter than the card).
bool IsBackdrop(testkit::Pixel p) {
    return std::abs(p.r - 59) < 10 && std::abs(p.g - 79) < 10 && std::abs(p.b - 94) < 10;
}

class SkinPreviewWindow : public ::testing::Test {
  protected:
    bool Open() {
        game::AppConfig cfg;
        cfg.autoConfirmLanguage = "eng";
        game = std::make_unique<testkit::GameWorld>(dir, std::move(cfg));
        if (!ui.Open(*game->world, 1280, 720)) return false;
        previews = std::make_unique<apps::SkinPreviewPass>(*game->world, ui.Window(), MOORWAKE_ART_DIR);
        return game->BootToLobby(900);
    }
    void TearDown() override {
        previews.reset();
        ui.Close();
        game.reset();
        std::filesystem::remove_all(dir);
    }
    // The picture of a card as a grid of samples across it.
    std::vector<testkit::Pixel> Samples(const std::string& card) {
        std::vector<testkit::Pixel> out;
        for (int row = 1; row < 24; ++row) {
            for (int col = 1; col < 40; ++col)
                out.push_back(ui.Of(card + "Picture", static_cast<float>(row) / 24.0f,
                                    static_cast<float>(col) / 40.0f));
        }
        return out;
    }
    // The mean colour of what is not backdrop, and how much of the picture that is.
    static testkit::Pixel Figure(const std::vector<testkit::Pixel>& samples, float& share) {
        long r = 0, g = 0, b = 0, n = 0;
        for (const auto& p : samples) {
            if (IsBackdrop(p)) continue;
            r += p.r;
            g += p.g;
            b += p.b;
            ++n;
        }
        share = static_cast<float>(n) / static_cast<float>(samples.size());
        return n == 0 ? testkit::Pixel{}
                      : testkit::Pixel{static_cast<int>(r / n), static_cast<int>(g / n),
                                       static_cast<int>(b / n)};
    }
    // Height over width of the model in a card's picture, in window points.
    float Stance(const std::string& card) {
        int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
        for (int row = 1; row < 60; ++row) {
            for (int col = 1; col < 80; ++col) {
                const float up = static_cast<float>(row) / 60.0f, across = static_cast<float>(col) / 80.0f;
                if (IsBackdrop(ui.Of(card + "Picture", up, across))) continue;
                int x = 0, y = 0;
                ui.Point(card + "Picture", x, y, up, across);
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
        }
        return right > left ? static_cast<float>(top - bottom) / static_cast<float>(right - left) : 0.0f;
    }
    static int Difference(const std::vector<testkit::Pixel>& a, const std::vector<testkit::Pixel>& b) {
        int changed = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            changed += std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 60;
        return changed;
    }

    std::filesystem::path dir = testkit::FreshDir("ui-skin-preview-window");
    std::unique_ptr<testkit::GameWorld> game;
    testkit::WindowDriver ui{[this] { game->world->Step(1.0 / 60.0); }};
    std::unique_ptr<apps::SkinPreviewPass> previews;
};
} // namespace

// Runs well inside the first 3 s after the lobby loads, before any preview character's first emote, so
// between two captures only the drag turns a model (the idle clip barely moves it).
TEST_F(SkinPreviewWindow, TwoSkinsLookDifferentInTheirCardsAndADragTurnsTheModel) {
    if (!Open()) GTEST_SKIP() << "no video here";
    EXPECT_EQ(previews->FramesRendered(), 0U) << "nothing is rendered while the shop is closed";
    ASSERT_TRUE(ui.Click("SkinBtn"));
    ui.Frames(20); // the popup grows in
    ASSERT_GT(previews->FramesRendered(), 0U);
    ASSERT_TRUE(ui.Capture("skin-previews.png"));

    // Skin 0 (worn, first) and skin 2 (for sale, third): both drawn, and in clearly different colours.
    float share0 = 0, share2 = 0;
    const auto worn = Samples("SkinSlot0Preview");
    const auto forSale = Samples("SkinSlot2Preview");
    const testkit::Pixel a = Figure(worn, share0);
    const testkit::Pixel b = Figure(forSale, share2);
    EXPECT_GT(share0, 0.015f) << "a model stands in the card";
    EXPECT_LT(share0, 0.6f) << "on the previews' backdrop";
    EXPECT_GT(share2, 0.015f);
    EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 40)
        << "(" << a.r << "," << a.g << "," << a.b << ") vs (" << b.r << "," << b.g << "," << b.b << ")";

    // A drag across the middle card turns its model; its neighbour stays as it was.
    const auto middleBefore = Samples("SkinSlot1Preview");
    ASSERT_TRUE(ui.Drag("SkinSlot1Preview", 100));
    auto* motion = game->world->Find("SkinSlot1Preview")->GetComponent<game::SkinPreviewCard>()->Followed();
    ASSERT_NE(motion, nullptr);
    const float canvasPerPoint = 1.0f / ui.Window().PointerCanvas().scale;
    EXPECT_NEAR(motion->yaw, 100.0f * canvasPerPoint, 2.0f * canvasPerPoint);
    EXPECT_FALSE(motion->Emoting());
    ASSERT_TRUE(ui.Capture("skin-previews-turned.png"));
    const int turned = Difference(middleBefore, Samples("SkinSlot1Preview"));
    const int still = Difference(forSale, Samples("SkinSlot2Preview"));
    EXPECT_GT(turned, 20) << "the turned model looks different";
    EXPECT_LT(still * 4, turned) << "more than the idle clip moves the other";

    // The buy confirmation shows the same model in a card of another shape, undistorted.
    const float inList = Stance("SkinSlot2Preview");
    ASSERT_TRUE(ui.Click("SkinSlot2Btn"));
    ui.Frames(20);
    ASSERT_TRUE(ui.Capture("skin-preview-purchase.png"));
    const float inPanel = Stance("SkinPurchasePreview");
    ASSERT_GT(inList, 0.0f);
    EXPECT_NEAR(inPanel / inList, 1.0f, 0.25f) << inPanel << " vs " << inList;
}
