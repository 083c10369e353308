// Screen fitting, render sizes, layer masks and distances, and the day/night switch: the rules without GL.
#include "engine/render/DayNight.h"
#include "engine/render/Layers.h"
#include "engine/render/ScreenFit.h"

#include <gtest/gtest.h>

using namespace moorwake::engine::render;

TEST(ScreenFitTest, SixteenByNineViewportByScreenShape) {
    struct Case {
        int w, h;
        ViewportRect expected;
    };
    for (const Case& c :
         {Case{2000, 1000, {0.0556f, 0.0f, 0.8889f, 1.0f}}, Case{1024, 768, {0.0f, 0.125f, 1.0f, 0.75f}},
          Case{1920, 1080, {0.0f, 0.0f, 1.0f, 1.0f}}, Case{1080, 1920, {0.0f, 0.3418f, 1.0f, 0.3164f}}}) {
        const ViewportRect v = FitSixteenByNine(c.w, c.h);
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(v.width, c.expected.width, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(v.height, c.expected.height, 1e-3f) << c.w << "x" << c.h;
    }
}

TEST(ScreenFitTest, OrthographicSizeScalesByTheLimitingSide) {
    EXPECT_FLOAT_EQ(OrthographicSize(10.0f, 2160, 1080), 10.0f); // wider than 16:9: by height
    EXPECT_FLOAT_EQ(OrthographicSize(10.0f, 960, 720), 5.0f);    // narrower: by width
    EXPECT_FLOAT_EQ(OrthographicSize(10.0f, 3840, 2160), 20.0f);
}

TEST(ScreenFitTest, RenderSizeByQuality) {
    struct Case {
        QualityLevel level;
        int w, h;
    };
    for (const Case& c : {Case{QualityLevel::Ultra, 1920, 1080}, Case{QualityLevel::High, 960, 540},
                          Case{QualityLevel::Medium, 640, 360}, Case{QualityLevel::Low, 480, 270}}) {
        EXPECT_EQ(RenderSizeFor(c.level).width, c.w);
        EXPECT_EQ(RenderSizeFor(c.level).height, c.h);
    }
}

TEST(LayersTest, MasksFromNamesSkipUnknownNames) {
    EXPECT_EQ(LayerMask({"Default"}), 1U);
    EXPECT_EQ(LayerMask({"Ghost", "NoSuchLayer", "Ghost"}), 1U << LayerIndex("Ghost"));
    EXPECT_EQ(LayerMask({}), 0U);
    EXPECT_EQ(LayerIndex(""), -1);
    EXPECT_EQ(LayerName(LayerIndex("MinimapOnly")), "MinimapOnly");
}

TEST(LayersTest, CullDistancesIgnoreUnknownLayersAndTheLaterRecordWins) {
    const auto d = LayerCullDistances({{"Item", 40}, {"Nowhere", 10}, {"Item", 25}, {"Default", 90}});
    EXPECT_EQ(d[static_cast<size_t>(LayerIndex("Item"))], 25.0f);
    EXPECT_EQ(d[static_cast<size_t>(LayerIndex("Default"))], 90.0f);
    EXPECT_EQ(d[static_cast<size_t>(LayerIndex("Terrain"))], 0.0f);
}

TEST(DayNightTest, NightAndBackRestoresTheDay) {
    DrawList list;
    list.cameras.resize(2);
    list.cameras[1].target = CameraTarget::Minimap;
    list.cameras[1].clearColour = glm::vec3(0.1f, 0.2f, 0.3f);
    ApplyLook(LookFor(true), list);
    EXPECT_FALSE(list.cameras[0].drawSky);
    EXPECT_FLOAT_EQ(list.light.intensity, 0.8f);
    EXPECT_NEAR(list.cameras[0].fog.colour.r, 30.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(list.light.ambient.g, 30.0f / 255.0f, 1e-6f);
    ApplyLook(LookFor(false), list);
    EXPECT_TRUE(list.cameras[0].drawSky);
    EXPECT_FLOAT_EQ(list.light.intensity, 1.0f);
    EXPECT_EQ(list.light.ambient, glm::vec3(1.0f));
    EXPECT_NEAR(list.cameras[0].fog.colour.b, 212.0f / 255.0f, 1e-6f);
    EXPECT_EQ(list.cameras[1].clearColour, glm::vec3(0.1f, 0.2f, 0.3f))
        << "the minimap keeps its own background";
}
