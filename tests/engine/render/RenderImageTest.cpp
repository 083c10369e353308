// What must be seen: the island, skins where their transforms put them, layers by camera, minimap icons,
// night against day, per-layer distances, and the render size of each quality.
#include "RenderFixture.h"

#include "game/view/MatchSceneScript.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace moorwake::engine::render;
using moorwake::engine::render::testing::RenderFixture;

namespace {
// Weighted brightness averaged over the pixels, from 0 for black to 1 for white. The weights add
// up to 1, alpha is skipped, and dividing the byte count by 4 gives the number of pixels.
float MeanLuminance(const Image& image) {
    double sum = 0.0;
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        sum += 0.299 * image.rgba[i] + 0.587 * image.rgba[i + 1] + 0.114 * image.rgba[i + 2];
    return static_cast<float>(sum / (static_cast<double>(image.rgba.size()) / 4.0) / 255.0);
}

// Index of the strongest channel: 0 red, 1 green, 2 blue. A tie goes to the lower index, so grey
// gives 0 and (0.2, 0.5, 0.5) gives 1.
int Dominant(glm::vec3 c) {
    return c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2);
}

// Offset from a human's origin to the point the tests probe. It lies on the y axis, so turning the
// body about y does not move it.
const glm::vec3 CHEST{0.0f, 1.25f, 0.0f};
} // namespace

// gtest sets the fixture's context, renderer and art up once for this suite, and the tests share
// them. A test may change the quality or the refresh interval, because SetUp puts both back before
// the next one.
class RenderImageTest : public RenderFixture {};

TEST_F(RenderImageTest, TheIslandFillsTheMatchView) {
    moorwake::game::MatchSceneScript script(renderer->Meshes(), MOORWAKE_ART_DIR);
    DrawList list;
    script.Build(moorwake::game::ScriptedView::Match, 3.0f, list);
    renderer->Render(list, 3.0f);
    const Image image = renderer->ReadScene();
    // Below the horizon every pixel is ground, a prop or a character: grass and sand have no more blue than
    // green, while sky, sea and an empty clear colour do.
    int land = 0, total = 0;
    for (int y = image.height * 45 / 100; y < image.height; y += 2) {
        for (int x = 0; x < image.width; x += 2) {
            const glm::vec3 c = Pixel(image, {x, y});
            land += c.g >= c.b && !IsBackground(c);
            ++total;
        }
    }
    EXPECT_GT(static_cast<float>(land) / static_cast<float>(total), 0.85f);
}

TEST_F(RenderImageTest, ASkinnedHumanShowsItsSkinColourWhereItsTransformPutsIt) {
    struct Case {
        int skin;
        int shirtChannel; // the strongest channel of the shirt: man_casual blue, woman_casual pink,
                          // man_swimsuit skin
    };
    // The camera stands at z = -4 and looks along +z. The half turn given to each human below
    // points its +z side back at the camera.
    const CameraView camera = LookAt({0.0f, 1.2f, -4.0f}, {0.0f, 1.2f, 0.0f});
    const glm::vec3 left(1.0f, 0.0f, 0.0f), right(-1.0f, 0.0f, 0.0f);
    for (const Case& c : {Case{2, 2}, Case{6, 0}, Case{5, 0}}) {
        // Each skin is drawn once on either side, and the opposite side must stay black. That
        // catches a body at the wrong place as well as one drawn twice.
        for (const auto& [at, empty] : {std::pair{left, right}, std::pair{right, left}}) {
            // A new list for each picture drops the previous human and starts its palettes at
            // offset 0 again.
            DrawList list;
            list.cameras = {camera};
            list.items.push_back(Human(list, c.skin, at, glm::pi<float>(), LayerIndex("Default")));
            renderer->Render(list, 0.0f);
            const Image image = renderer->ReadScene();
            const glm::vec3 chest = Pixel(image, Project(camera, at + CHEST, image.width, image.height));
            EXPECT_FALSE(IsBackground(chest)) << "skin " << c.skin << " missing at x=" << at.x;
            EXPECT_EQ(Dominant(chest), c.shirtChannel)
                << "skin " << c.skin << " shows " << chest.r << "," << chest.g << "," << chest.b;
            EXPECT_TRUE(IsBackground(Pixel(image, Project(camera, empty + CHEST, image.width, image.height))))
                << "skin " << c.skin << " also drawn at x=" << empty.x;
        }
    }
}

TEST_F(RenderImageTest, TheGhostLayerShowsOnlyToAGhostsCamera) {
    CameraView camera = LookAt({0.0f, 1.2f, -4.0f}, {0.0f, 1.2f, 0.0f});
    struct Case {
        const char* who;
        uint32_t mask;
        bool seen;
    };
    // The two masks differ only in "Ghost", so a change in the picture comes from that layer
    // alone.
    const uint32_t living = LayerMask(
        {"Default", "UI", "ResqueZone", "MinimapInvinsible", "Item", "Bullet", "HumanUI", "Terrain"});
    const uint32_t ghost = LayerMask({"Default", "UI", "ResqueZone", "MinimapInvinsible", "Item", "Bullet",
                                      "HumanUI", "Ghost", "Terrain"});
    for (const Case& c : {Case{"living human", living, false}, Case{"ghost", ghost, true}}) {
        camera.cullingMask = c.mask;
        DrawList list;
        list.cameras = {camera};
        DrawItem spirit = Human(list, 2, glm::vec3(0.0f), glm::pi<float>(), LayerIndex("Ghost"));
        spirit.tint = glm::vec4(0.8f, 0.9f, 1.0f, 0.5f);
        list.items.push_back(spirit);
        renderer->Render(list, 0.0f);
        const Image image = renderer->ReadScene();
        EXPECT_EQ(!IsBackground(Pixel(image, Project(camera, CHEST, image.width, image.height))), c.seen)
            << c.who;
    }
}

namespace {
// The quarter turn about x swings the camera's forward axis from +z to -y, so from height 30 it
// looks straight down. The mask holds "HumanIcon" but not "DinoIcon", which is what the icon test
// relies on.
CameraView TopDownMinimap() {
    CameraView minimap;
    minimap.target = CameraTarget::Minimap;
    minimap.orthographic = true;
    minimap.orthoSize = 10.0f;
    minimap.position = {0.0f, 30.0f, 0.0f};
    minimap.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    minimap.drawSky = false;
    minimap.cullingMask = LayerMask({"MinimapOnly", "HumanIcon", "Icon"});
    return minimap;
}
} // namespace

TEST_F(RenderImageTest, TheMinimapTextureShowsTheIconsItsMaskAllows) {
    const CameraView minimap = TopDownMinimap();
    DrawList list;
    list.cameras = {minimap};
    auto icon = [&](glm::vec3 at, const char* layer, glm::vec4 tint) {
        DrawItem d;
        d.mesh = art->Prop("icon_disc");
        d.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(1.5f));
        d.layer = LayerIndex(layer);
        d.tint = tint;
        // Unlit, so that the scene's lighting does not decide whether the red and green limits
        // below hold.
        d.unlit = true;
        list.items.push_back(d);
    };
    const glm::vec3 human(4.0f, 0.0f, 2.0f), dino(-4.0f, 0.0f, -3.0f);
    icon(human, "HumanIcon", {1.0f, 0.1f, 0.1f, 1.0f});
    icon(dino, "DinoIcon", {0.1f, 1.0f, 0.1f, 1.0f});
    // The main scene is drawn in the same frame and must not spill into the minimap.
    list.cameras.push_back(LookAt({0, 2, -5}, {0, 0, 0}));
    renderer->Render(list, 0.0f);
    const Image image = renderer->ReadMinimap();
    ASSERT_EQ(image.width, Renderer::MINIMAP_SIZE);
    const glm::vec3 h = Pixel(image, Project(minimap, human, image.width, image.height));
    EXPECT_GT(h.r, 0.8f);
    EXPECT_LT(h.g, 0.3f);
    EXPECT_TRUE(IsBackground(Pixel(image, Project(minimap, dino, image.width, image.height))))
        << "a human's minimap does not show the T-Rex";
}

TEST_F(RenderImageTest, BetweenRefreshesTheMinimapKeepsItsLastPicture) {
    const CameraView minimap = TopDownMinimap();
    renderer->SetRefreshInterval(2);
    const glm::vec3 a(4.0f, 0.0f, 0.0f), b(-4.0f, 0.0f, 0.0f);
    // Draws one frame with the icon at the given point, then tells whether the minimap shows it at
    // a and at b. The list is new each time, so an icon still seen at the old place can only come
    // from the kept picture.
    auto frame = [&](glm::vec3 at) {
        DrawList list;
        list.cameras = {minimap, LookAt({0, 2, -5}, {0, 0, 0})};
        DrawItem d;
        d.mesh = art->Prop("icon_disc");
        d.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(1.5f));
        d.layer = LayerIndex("HumanIcon");
        d.unlit = true;
        list.items.push_back(d);
        renderer->Render(list, 0.0f);
        const Image image = renderer->ReadMinimap();
        return std::pair{!IsBackground(Pixel(image, Project(minimap, a, image.width, image.height))),
                         !IsBackground(Pixel(image, Project(minimap, b, image.width, image.height)))};
    };
    EXPECT_EQ(frame(a), std::pair(true, false)) << "the first frame after the setting redraws";
    // The icon is already at b in the list, yet the texture still shows a: with an interval of 2
    // this frame leaves the minimap alone.
    EXPECT_EQ(frame(b), std::pair(true, false)) << "a skipped frame keeps the icon where it was";
    EXPECT_EQ(frame(b), std::pair(false, true)) << "the next redraw moves it";
}

// The minimap's ground comes from one picture of the island while its camera follows the player; it matches
// what drawing the ground each time shows, and is drawn again only when the ground's look changes.
TEST_F(RenderImageTest, TheMinimapGroundIsDrawnOnceAndShowsWhatADirectDrawingShows) {
    moorwake::game::MatchSceneScript script(renderer->Meshes(), MOORWAKE_ART_DIR);
    renderer->SetRefreshInterval(1);
    DrawList list;
    auto minimapAt = [&](moorwake::game::ScriptedView view, float seconds) {
        script.Build(view, seconds, list);
        renderer->Render(list, seconds);
        return renderer->ReadMinimap();
    };
    // The player walks, so each of these frames shows another part of the island.
    const float times[] = {1.0f, 3.0f, 6.0f};
    std::vector<Image> direct;
    const uint64_t before = renderer->MinimapGroundDraws(); // the fixture's renderer serves every test
    renderer->SetMinimapGroundCache(false);
    for (float t : times)
        direct.push_back(minimapAt(moorwake::game::ScriptedView::Match, t));
    EXPECT_EQ(renderer->MinimapGroundDraws(), before);
    renderer->SetMinimapGroundCache(true);
    for (size_t i = 0; i < direct.size(); ++i) {
        const Image cached = minimapAt(moorwake::game::ScriptedView::Match, times[i]);
        ASSERT_EQ(cached.rgba.size(), direct[i].rgba.size());
        int differ = 0;
        for (size_t p = 0; p < cached.rgba.size(); p += 4) {
            int worst = 0;
            for (size_t c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(cached.rgba[p + c]) - int(direct[i].rgba[p + c])));
            differ += worst > 48 ? 1 : 0;
        }
        EXPECT_LT(differ, static_cast<int>(cached.rgba.size() / 4 / 50)) << "frame at " << times[i] << " s";
    }
    EXPECT_EQ(renderer->MinimapGroundDraws(), before + 1) << "one picture for a walking player";
    // Night tints the ground: a new picture, darker than the day's.
    const Image night = minimapAt(moorwake::game::ScriptedView::Night, times[2]);
    EXPECT_EQ(renderer->MinimapGroundDraws(), before + 2);
    EXPECT_LT(MeanLuminance(night), MeanLuminance(direct[2]));
}

TEST_F(RenderImageTest, NightIsDarkerThanDay) {
    moorwake::game::MatchSceneScript script(renderer->Meshes(), MOORWAKE_ART_DIR);
    DrawList list;
    script.Build(moorwake::game::ScriptedView::Match, 2.0f, list);
    renderer->Render(list, 2.0f);
    const float day = MeanLuminance(renderer->ReadScene());
    script.Build(moorwake::game::ScriptedView::Night, 2.0f, list);
    renderer->Render(list, 2.0f);
    const float night = MeanLuminance(renderer->ReadScene());
    EXPECT_LT(night, day * 0.6f) << "day " << day << ", night " << night;
    EXPECT_GT(night, 0.02f) << "the night still shows the island";
}

TEST_F(RenderImageTest, ALayersDistanceHidesWhatIsFartherThanIt) {
    CameraView camera = LookAt({0.0f, 1.2f, -4.0f}, {0.0f, 1.2f, 0.0f});
    struct Case {
        int32_t distance;
        bool seen;
    };
    // The eye is at (0, 1.2, -4) and the crate at (0, 0.6, 0), about 4.04 apart. A distance of 3
    // therefore hides it and 5 keeps it, while 0 means no limit.
    for (const Case& c : {Case{0, true}, Case{3, false}, Case{5, true}}) {
        camera.layerCullDistances = LayerCullDistances({{"Item", c.distance}});
        DrawList list;
        list.cameras = {camera};
        DrawItem crate;
        crate.mesh = art->Prop("item_crate");
        // The view's centre line passes 0.6 above the crate's origin, so the crate is scaled by 3
        // to cover the centre pixel that is read.
        crate.model =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.6f, 0.0f)), glm::vec3(3.0f));
        crate.layer = LayerIndex("Item");
        list.items.push_back(crate);
        renderer->Render(list, 0.0f);
        const Image image = renderer->ReadScene();
        EXPECT_EQ(!IsBackground(Pixel(image, {image.width / 2, image.height / 2})), c.seen)
            << "distance " << c.distance;
    }
}

TEST_F(RenderImageTest, EachQualityRendersAtItsSizeAndIsShownFittedWithBars) {
    DrawList list;
    CameraView camera = LookAt({0, 2, -5}, {0, 0, 0});
    camera.clearColour = glm::vec3(1.0f, 1.0f, 1.0f);
    list.cameras = {camera};
    struct Case {
        int screenW, screenH; // the screen the scene is shown on
        QualityLevel level;
        int w, h;
    };
    // A screen of 1920 × 1080 or more shows each level at its own size; a smaller one never gets a scene
    // larger than the part of it the scene fills (1280 × 720 on a 1280 × 720 window, 1280 × 720 again on a
    // 1280 × 960 one with its bars).
    for (const Case& c :
         {Case{2560, 1440, QualityLevel::Ultra, 1920, 1080}, Case{2560, 1440, QualityLevel::High, 960, 540},
          Case{2560, 1440, QualityLevel::Medium, 640, 360}, Case{2560, 1440, QualityLevel::Low, 480, 270},
          Case{1280, 720, QualityLevel::Ultra, 1280, 720}, Case{1280, 720, QualityLevel::High, 960, 540},
          Case{1280, 720, QualityLevel::Medium, 640, 360}, Case{1280, 720, QualityLevel::Low, 480, 270},
          Case{1280, 960, QualityLevel::Ultra, 1280, 720}, Case{800, 450, QualityLevel::High, 800, 450}}) {
        renderer->SetScreenSize(c.screenW, c.screenH);
        renderer->SetQuality(c.level);
        renderer->Render(list, 0.0f);
        const Image scene = renderer->ReadScene();
        EXPECT_EQ(scene.width, c.w) << c.screenW << "x" << c.screenH << " level "
                                    << static_cast<int>(c.level);
        EXPECT_EQ(scene.height, c.h) << c.screenW << "x" << c.screenH << " level "
                                     << static_cast<int>(c.level);
        EXPECT_GT(Pixel(scene, {scene.width / 2, scene.height / 2}).r, 0.9f);
    }
    for (const QualityLevel level : {QualityLevel::Ultra, QualityLevel::Low}) {
        renderer->SetQuality(level);
        renderer->Render(list, 0.0f);
        renderer->Present(SCREEN_W, SCREEN_H);
        const Image screen{SCREEN_W, SCREEN_H, ReadRgba(context->Gl(), SCREEN_W, SCREEN_H)};
        // 4:3 screen: the 16:9 picture is 180 rows high, with 30 black rows above and below.
        EXPECT_TRUE(IsBackground(Pixel(screen, {SCREEN_W / 2, 10})));
        EXPECT_TRUE(IsBackground(Pixel(screen, {SCREEN_W / 2, SCREEN_H - 10})));
        EXPECT_GT(Pixel(screen, {SCREEN_W / 2, SCREEN_H / 2}).r, 0.9f);
    }
    EXPECT_EQ(renderer->SceneSize().width, SCREEN_W) << "the scene follows the screen it was shown on";
    EXPECT_EQ(renderer->SceneSize().height, 180);
}
