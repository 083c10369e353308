// Screen fitting, render sizes, layer masks and distances, and the day/night switch: the rules without GL.
#include "engine/render/DayNight.h"
#include "engine/render/IslandShape.h"
#include "engine/render/Layers.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/TerrainMesh.h"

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

namespace {
// A slope rising along x from the sea floor to a hill top, over a 40 × 40 square.
class Ramp : public HeightSamples {
  public:
    float HeightAt(float x, float) const override { return -4.0f + x * 0.25f; }
    glm::vec4 Bounds() const override { return {0.0f, 0.0f, 40.0f, 40.0f}; }
};
} // namespace

TEST(TerrainMeshTest, ChunksCoverTheSamplesFacingUpAndFollowTheHeights) {
    TerrainOptions options;
    options.chunksPerSide = 2;
    options.cellsPerChunk = 5;
    const auto chunks = BuildTerrain(Ramp(), options);
    ASSERT_EQ(chunks.size(), 4U);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& chunk : chunks) {
        EXPECT_EQ(chunk.indices.size(), 5U * 5U * 6U);
        for (size_t i = 0; i < chunk.positions.size(); ++i) {
            EXPECT_GT(chunk.normals[i].y, 0.9f) << "faces are wound to face the sky";
            EXPECT_NEAR(chunk.positions[i].y, Ramp().HeightAt(chunk.positions[i].x, 0.0f), 1e-4f);
            lo = glm::min(lo, chunk.positions[i]);
            hi = glm::max(hi, chunk.positions[i]);
        }
    }
    EXPECT_EQ(glm::vec2(lo.x, lo.z), glm::vec2(0.0f));
    EXPECT_EQ(glm::vec2(hi.x, hi.z), glm::vec2(40.0f));
    // The sea floor and the hill top are coloured differently (sand-grey below the water, grass above).
    const auto& low = chunks[0].colours.front();
    const auto& high = chunks[1].colours.back();
    EXPECT_GT(glm::length(glm::vec3(low) - glm::vec3(high)), 0.1f);
    EXPECT_GT(high.g, high.b);
}

TEST(IslandShapeTest, FlatInTheMiddleAndUnderWaterAtTheEdges) {
    const IslandShape island({-100.0f, -50.0f, 100.0f, 50.0f});
    EXPECT_NEAR(island.HeightAt(0.0f, 0.0f), 0.0f, 0.2f);
    const glm::vec4 b = island.Bounds();
    EXPECT_LT(b.x, -100.0f);
    EXPECT_GT(b.w, 50.0f);
    for (const glm::vec2 corner :
         {glm::vec2(b.x, b.y), glm::vec2(b.z, b.w), glm::vec2(b.x, b.w), glm::vec2(b.z, b.y)})
        EXPECT_LT(island.HeightAt(corner.x, corner.y), -2.0f);
}
