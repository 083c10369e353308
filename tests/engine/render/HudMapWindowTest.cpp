// A windowed client in a real match shows its minimap inside the match screen's minimap panel: its own
// icon in the middle, the T-Rex hidden from a human, and the large map bigger in the middle of the screen.
#include "../../sim/SimConditions.h"

#include "MatchView.h"
#include "PngFile.h"
#include "engine/core/GameObject.h"
#include "game/ui/match/MinimapCam.h"

#include <cstdlib>
#include <memory>

using namespace moorwake;

namespace {
struct Pixels {
    const std::vector<uint8_t>* rgba;
    int width, height;
    // A rectangle of the screen in fractions with the origin at the bottom left, as the renderer places it.
    template <typename F> int Count(const engine::render::ViewportRect& r, F&& match) const {
        int n = 0;
        const int x0 = static_cast<int>(r.x * static_cast<float>(width));
        const int x1 = static_cast<int>((r.x + r.width) * static_cast<float>(width));
        const int y1 = height - static_cast<int>(r.y * static_cast<float>(height));
        const int y0 = height - static_cast<int>((r.y + r.height) * static_cast<float>(height));
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
                n += match(&(*rgba)[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                                     static_cast<size_t>(x)) *
                                    4])
                         ? 1
                         : 0;
        }
        return n;
    }
};
bool Gold(const uint8_t* p) {
    return p[0] > 200 && p[1] > 160 && p[2] < 90;
}
bool Red(const uint8_t* p) {
    return p[0] > 190 && p[1] < 80 && p[2] < 70;
}
engine::render::ViewportRect Middle(const engine::render::ViewportRect& r, float part) {
    return {r.x + r.width * (0.5f - part * 0.5f), r.y + r.height * (0.5f - part * 0.5f), r.width * part,
            r.height * part};
}
void Keep(const engine::Window& window, const char* name) {
    // Screenshots for looking at the screen by eye: MOORWAKE_SHOT_DIR=/some/dir.
    const char* dir = std::getenv("MOORWAKE_SHOT_DIR");
    if (dir == nullptr) return;
    apps::WritePng(std::string(dir) + "/" + name + ".png",
                   {window.PixelWidth(), window.PixelHeight(), window.Capture()});
}
} // namespace

class HudMapWindowTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HudMapWindowTest, TheMinimapShowsTheCharactersIconsInItsPanelAndTheLargeMapOpens) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    sim::SimOptions options;
    options.gameWaitingTime = 1;
    sim::SimHarness h(options);
    auto peers = sim::JoinRandom(h, 3);
    ASSERT_TRUE(h.RunUntil([&] { return sim::AllIn(peers, game::GameState::InGame); }, 40.0));
    sim::SimPeer* human = sim::HumanPeer(peers);
    ASSERT_NE(human, nullptr);
    sim::SimPeer& me = *human;
    h.RunFor(0.5);

    engine::WindowOptions windowOptions;
    windowOptions.width = GetParam().first;
    windowOptions.height = GetParam().second;
    std::unique_ptr<engine::Window> window;
    try {
        window = std::make_unique<engine::Window>(me.World(), windowOptions);
    } catch (const std::exception& ex) {
        GTEST_SKIP() << "no video here: " << ex.what();
    }
    apps::MatchView view(me.World(), *window, MOORWAKE_ART_DIR, MOORWAKE_MAP_FILE);
    const int w = window->PixelWidth(), hgt = window->PixelHeight();
    auto capture = [&] {
        window->RequestCapture();
        h.Step();
        EXPECT_TRUE(window->HasCapture());
        return Pixels{&window->Capture(), w, hgt};
    };
    h.Step();
    Pixels shot = capture();
    Keep(*window, ("hudmap-" + std::to_string(w) + "x" + std::to_string(hgt)).c_str());

    // The corner panel holds the picture: our own gold icon in its middle (the camera is above us) and
    // nowhere else on the screen; a human's minimap never shows the T-Rex.
    game::MinimapCam& cam = *me.World().FindComponent<game::MinimapCam>();
    const auto corner = game::MatchMinimap().ScreenRect(me.World(), w, hgt);
    ASSERT_TRUE(corner.has_value());
    EXPECT_GT(corner->x, 0.5f) << "at the right of the screen";
    const int goldInMiddle = shot.Count(Middle(*corner, 0.2f), Gold);
    EXPECT_GT(goldInMiddle, 4);
    EXPECT_EQ(shot.Count(*corner, Gold), shot.Count(Middle(*corner, 0.3f), Gold)) << "one gold icon: ours";
    EXPECT_EQ(shot.Count(*corner, Red), 0);
    EXPECT_FALSE(
        game::ShowsOn(game::MinimapIcon{.layer = engine::NameToLayer("DinoIcon")}, cam.CullingMask()));

    // The large map: the picture moves to the middle of the screen and our icon grows with it.
    ASSERT_TRUE(me.Press("MinimapBtn"));
    h.Step();
    shot = capture();
    Keep(*window, ("hudmap-wide-" + std::to_string(w) + "x" + std::to_string(hgt)).c_str());
    const auto wide = game::MatchMinimap().ScreenRect(me.World(), w, hgt);
    ASSERT_TRUE(wide.has_value());
    EXPECT_GT(wide->height, corner->height * 2.0f);
    EXPECT_GT(shot.Count(*wide, Gold), goldInMiddle) << "a bigger icon on a bigger map";
    EXPECT_EQ(shot.Count(*wide, Red), 0);

    ASSERT_TRUE(me.Press("MinimapCloseBtn"));
    h.Step();
    shot = capture();
    EXPECT_GT(shot.Count(Middle(*corner, 0.2f), Gold), 4) << "back in the corner";
}

// A desktop window and a phone held sideways and upright.
INSTANTIATE_TEST_SUITE_P(Screens, HudMapWindowTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{800, 360}, std::pair{360, 760}),
                         [](const auto& param) {
                             return std::to_string(param.param.first) + "x" +
                                    std::to_string(param.param.second);
                         });
