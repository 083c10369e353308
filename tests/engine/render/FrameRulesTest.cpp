// Screen fitting, render sizes, layer masks and distances, day/night, the terrain and the island layout: no
// GL.
#include "engine/render/DayNight.h"
#include "engine/render/HeightFieldSamples.h"
#include "engine/render/IslandLayout.h"
#include "engine/render/Layers.h"
#include "engine/render/ScreenFit.h"
#include "engine/render/TerrainMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace moorwake::engine::render;
using moorwake::engine::HeightField;
using moorwake::engine::Obstacle;
using moorwake::engine::ObstacleShape;
using moorwake::engine::WaterVolume;

TEST(ScreenFitTest, SixteenByNineViewportByScreenShape) {
    struct Case {
        int w, h;
        ViewportRect expected;
    };
    // The bars go on whichever side has room to spare. At 2000x1000 the picture is 1000 * 16 / 9 =
    // 1778 wide, a share of 0.8889, and half of the rest is the 0.0556 offset. At 1024x768 it is
    // 576 high, a share of 0.75 with 0.125 below it. The expected values are rounded to four
    // places, hence the tolerance.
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
    // The size scales by the smaller of width / 1920 and height / 1080. Here those are 0.5 and
    // 0.667, so 10 becomes 5; in the case above they are 1.125 and 1, so 10 stays 10.
    EXPECT_FLOAT_EQ(OrthographicSize(10.0f, 960, 720), 5.0f);    // narrower: by width
    EXPECT_FLOAT_EQ(OrthographicSize(10.0f, 3840, 2160), 20.0f);
}

TEST(ScreenFitTest, RenderSizeByQuality) {
    struct Case {
        QualityLevel level;
        int w, h;
    };
    // The levels take the full 1920x1080, then a half, a third and a quarter of each side, so the
    // 16:9 shape is kept throughout.
    for (const Case& c : {Case{QualityLevel::Ultra, 1920, 1080}, Case{QualityLevel::High, 960, 540},
                          Case{QualityLevel::Medium, 640, 360}, Case{QualityLevel::Low, 480, 270}}) {
        EXPECT_EQ(RenderSizeFor(c.level).width, c.w);
        EXPECT_EQ(RenderSizeFor(c.level).height, c.h);
    }
}

TEST(ScreenFitTest, RenderSizeNeverExceedsWhatTheScreenShows) {
    struct Case {
        QualityLevel level;
        int screenW, screenH, w, h;
    };
    for (const Case& c : {Case{QualityLevel::Ultra, 1920, 1080, 1920, 1080}, // the reference screen
                          Case{QualityLevel::Ultra, 1280, 720, 1280, 720},
                          Case{QualityLevel::High, 1280, 720, 960, 540},     // already smaller
                          Case{QualityLevel::Ultra, 2400, 1080, 1920, 1080}, // wide: bars left and right
                          Case{QualityLevel::Ultra, 1440, 1080, 1440, 810},  // 4:3: bars above and below
                          Case{QualityLevel::Medium, 320, 240, 320, 180},
                          Case{QualityLevel::Low, 0, 0, 480, 270}}) { // no screen yet
        const RenderSize size = RenderSizeFor(c.level, c.screenW, c.screenH);
        EXPECT_EQ(size.width, c.w) << c.screenW << "x" << c.screenH;
        EXPECT_EQ(size.height, c.h) << c.screenW << "x" << c.screenH;
    }
}

TEST(LayersTest, MasksFromNamesSkipUnknownNames) {
    EXPECT_EQ(LayerMask({"Default"}), 1U);
    // A name given twice must set its bit once, which holds if bits are combined with OR; adding
    // them would carry into the next layer's bit.
    EXPECT_EQ(LayerMask({"Ghost", "NoSuchLayer", "Ghost"}), 1U << LayerIndex("Ghost"));
    EXPECT_EQ(LayerMask({}), 0U);
    // An empty name gives -1, which can be used neither as a shift count nor as an array index, so
    // callers have to check for it first.
    EXPECT_EQ(LayerIndex(""), -1);
    EXPECT_EQ(LayerName(LayerIndex("MinimapOnly")), "MinimapOnly");
}

TEST(LayersTest, CullDistancesIgnoreUnknownLayersAndTheLaterRecordWins) {
    // "Item" appears twice with another record between, so the 25 must replace the 40 wherever the
    // repeat stands. "Nowhere" has no slot to write to and is dropped.
    const auto d = LayerCullDistances({{"Item", 40}, {"Nowhere", 10}, {"Item", 25}, {"Default", 90}});
    EXPECT_EQ(d[static_cast<size_t>(LayerIndex("Item"))], 25.0f);
    EXPECT_EQ(d[static_cast<size_t>(LayerIndex("Default"))], 90.0f);
    // A layer without a record stays at zero.
    EXPECT_EQ(d[static_cast<size_t>(LayerIndex("Terrain"))], 0.0f);
}

TEST(DayNightTest, NightAndBackRestoresTheDay) {
    // The same list takes the night look and then the day look, so any night value the day look
    // failed to overwrite would still be there at the end.
    DrawList list;
    list.cameras.resize(2);
    list.cameras[1].target = CameraTarget::Minimap;
    // An arbitrary colour that neither look uses, set before both so that a change by either would
    // be noticed.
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
    // Runs from -4 at x 0 to 6 at x 40 and crosses zero at x 16, so the mesh has ground on both
    // sides of that level. Height does not depend on z.
    float HeightAt(float x, float) const override { return -4.0f + x * 0.25f; }
    // Packed as least x, least z, greatest x, greatest z.
    glm::vec4 Bounds() const override { return {0.0f, 0.0f, 40.0f, 40.0f}; }
};
} // namespace

TEST(TerrainMeshTest, ChunksCoverTheSamplesFacingUpAndFollowTheHeights) {
    TerrainOptions options;
    // Two chunks of five cells per side divide the 40-unit square into cells 4 units wide.
    options.chunksPerSide = 2;
    options.cellsPerChunk = 5;
    const auto chunks = BuildTerrain(Ramp(), options);
    ASSERT_EQ(chunks.size(), 4U);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& chunk : chunks) {
        // Each cell is two triangles, so six indices: 5 * 5 * 6 = 150 per chunk.
        EXPECT_EQ(chunk.indices.size(), 5U * 5U * 6U);
        for (size_t i = 0; i < chunk.positions.size(); ++i) {
            // The slope is 0.25 everywhere, so the true normal has a y of 1 / sqrt(1 + 0.0625),
            // about 0.97. A triangle wound the other way would give a negative value.
            EXPECT_GT(chunk.normals[i].y, 0.9f) << "faces are wound to face the sky";
            EXPECT_NEAR(chunk.positions[i].y, Ramp().HeightAt(chunk.positions[i].x, 0.0f), 1e-4f);
            lo = glm::min(lo, chunk.positions[i]);
            hi = glm::max(hi, chunk.positions[i]);
        }
    }
    // The corners are compared exactly, so the outermost vertices must sit right on the bounds,
    // with no gap at the rim.
    EXPECT_EQ(glm::vec2(lo.x, lo.z), glm::vec2(0.0f));
    EXPECT_EQ(glm::vec2(hi.x, hi.z), glm::vec2(40.0f));
    // The sea floor and the hill top are coloured differently (sand-grey below the water, grass above).
    const auto& low = chunks[0].colours.front();
    const auto& high = chunks[1].colours.back();
    EXPECT_GT(glm::length(glm::vec3(low) - glm::vec3(high)), 0.1f);
    EXPECT_GT(high.g, high.b);
}

TEST(HeightFieldSamplesTest, TheMeshFollowsTheMapsOwnGround) {
    HeightField field;
    field.origin = {-10.0f, 4.0f};
    field.cellSize = 2.0f;
    field.columns = 6;
    field.rows = 4;
    // The pattern repeats every 5 samples while a row has 6, so each row starts one step further
    // on: -1.5, then -0.5. A mix-up of rows and columns would therefore change the heights.
    for (int i = 0; i < field.columns * field.rows; ++i)
        field.heights.push_back(static_cast<float>(i % 5) - 1.5f);
    const HeightFieldSamples samples(field);
    // Samples sit on the cell corners, so 6 columns span 5 cells: -10 + 5 * 2 = 0. Likewise 4 rows
    // span 3 cells: 4 + 3 * 2 = 10.
    EXPECT_EQ(samples.Bounds(), glm::vec4(-10.0f, 4.0f, 0.0f, 10.0f));
    TerrainOptions options;
    options.chunksPerSide = 1;
    // Five cells over 10 units of x land on the samples, but five over 6 units of z step by 1.2
    // and fall between them. The mesh has to match the field's own interpolation there too.
    options.cellsPerChunk = 5;
    const auto chunks = BuildTerrain(samples, options);
    for (const glm::vec3& p : chunks.front().positions)
        EXPECT_FLOAT_EQ(p.y, field.HeightAt(p.x, p.z)) << p.x << ", " << p.z;
}

namespace {
// Takes the foot of the capsule, while an Obstacle stores its centre, so half the height is added.
// A base at y 1 with height 7 gives a centre at 4.5.
Obstacle Capsule(const char* name, const char* group, glm::vec3 base, float radius, float height) {
    Obstacle o;
    o.name = name;
    o.group = group;
    o.shape = ObstacleShape::Capsule;
    o.center = base + glm::vec3(0, height * 0.5f, 0);
    o.radius = radius;
    o.height = height;
    return o;
}
// The world-space extent of a model's unit axes.
glm::vec3 AxisLengths(const glm::mat4& m) {
    // GLM matrices are stored by column, and the first three columns are the transformed axes, so
    // their lengths are the scale along each axis.
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}
} // namespace

TEST(IslandLayoutTest, PropsTakeTheirCollidersPlacesAndSizes) {
    std::vector<Obstacle> obstacles{Capsule("Tree_0", "tree", {5, 1, 7}, 0.45f, 7.0f),
                                    Capsule("Tree_1", "tree", {9, 2, 7}, 0.45f, 8.7f),
                                    Capsule("Post", "fence", {0, 0, 0}, 0.2f, 2.0f)};
    Obstacle rock;
    rock.name = "Rock_0";
    rock.group = "rock";
    rock.shape = ObstacleShape::Sphere;
    rock.center = {-3, 1.2f, 4};
    rock.radius = 1.8f;
    obstacles.push_back(rock);
    // A copy of the rock, so it shares the group and centre and differs in shape, size and turn.
    // Both should end up at x -3 and z 4.
    Obstacle boulder = rock;
    boulder.name = "Boulder_0";
    boulder.shape = ObstacleShape::Box;
    boulder.halfExtents = {1.1f, 0.75f, 1.4f};
    boulder.yawDegrees = 90.0f;
    obstacles.push_back(boulder);
    for (int i = 0; i < 12; ++i) {
        // Twelve bars 30 degrees apart on a ring of radius 3 around (20, -6). They are separate
        // obstacles, yet they must come out as a single cage.
        const float a = glm::radians(30.0f * static_cast<float>(i));
        obstacles.push_back(
            Capsule("Bar", "cage", {20 + 3 * std::sin(a), 0.5f, -6 + 3 * std::cos(a)}, 0.15f, 4));
    }

    const auto placed = PlaceObstacles(obstacles);
    // Results follow the order of the obstacles with the post left out, so the indexes below are 0
    // and 1 for trees, 2 and 3 for rocks and 4 for the cage.
    ASSERT_EQ(placed.size(), 5U) << "two trees, two rocks, one cage; the fence post has no model";
    for (int i = 0; i < 2; ++i) {
        const PropPlacement& tree = placed[static_cast<size_t>(i)];
        EXPECT_TRUE(tree.prop == "tree_pine" || tree.prop == "tree_round") << tree.prop;
        // Undoes the shift made in Capsule to get back to the point on the ground.
        const glm::vec3 base = glm::vec3(obstacles[static_cast<size_t>(i)].center) -
                               glm::vec3(0, obstacles[static_cast<size_t>(i)].height * 0.5f, 0);
        EXPECT_NEAR(glm::distance(glm::vec3(tree.model[3]), base), 0.1f, 1e-4f)
            << "stands on its capsule's foot";
        // Height of each tree model before scaling. A 7-unit capsule with the 4.6 model needs a y
        // scale of about 1.52, and multiplying back must return the capsule's height.
        const float artTop = tree.prop == "tree_pine" ? 4.6f : 3.9f;
        EXPECT_NEAR(AxisLengths(tree.model).y * artTop, obstacles[static_cast<size_t>(i)].height, 1e-3f);
    }
    for (size_t i = 2; i < 4; ++i) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(placed[i].prop.rfind("rock_", 0), 0U) << placed[i].prop;
        EXPECT_NEAR(placed[i].model[3].x, -3.0f, 1e-4f);
        EXPECT_NEAR(placed[i].model[3].z, 4.0f, 1e-4f);
    }
    // The boulder's box turned a quarter: its model's x axis now runs along the world's z.
    const glm::mat4& b = placed[3].model;
    // Normalising takes the box's scale out and leaves the direction. The absolute value accepts a
    // quarter turn either way.
    EXPECT_NEAR(std::abs(glm::normalize(glm::vec3(b[0])).z), 1.0f, 1e-4f);
    const PropPlacement& cage = placed[4];
    EXPECT_EQ(cage.prop, "cage");
    EXPECT_NEAR(cage.model[3].x, 20.0f, 1e-3f);
    EXPECT_NEAR(cage.model[3].y, 0.5f, 1e-3f) << "the cage stands where its bars do";
    EXPECT_NEAR(cage.model[3].z, -6.0f, 1e-3f);
    // The cage model's ring has a radius of 2.2 at scale 1, so bars 3 units from the middle need a
    // scale of about 1.36.
    EXPECT_NEAR(AxisLengths(cage.model).x * 2.2f, 3.0f, 1e-3f) << "its ring is the bars' ring";
}

TEST(IslandLayoutTest, EachWaterVolumeIsASurfaceAndTheSeaReachesPastTheMap) {
    // Each volume is a box from its lowest to its highest corner. The surface lies at the upper
    // corner's y: 0 for the sea and 2.2 for the pond.
    const std::vector<WaterVolume> volumes{{"Sea", {-100, -6, -50}, {40, 0, 10}},
                                           {"Pond", {-20, 0.4f, -10}, {-8, 2.2f, 2}}};
    const auto surfaces = WaterSurfaces(volumes, 200.0f);
    ASSERT_EQ(surfaces.size(), 6U) << "the sea, its four-strip ring, the pond";
    EXPECT_EQ(surfaces[0].bounds, glm::vec4(-100, -50, 40, 10));
    EXPECT_FALSE(surfaces[0].opaque) << "over the map the sea floor shows through";
    float ringArea = 0.0f;
    for (size_t i = 1; i < 5; ++i) {
        const glm::vec4 b = surfaces[i].bounds;
        EXPECT_TRUE(surfaces[i].opaque);
        EXPECT_EQ(surfaces[i].height, 0.0f);
        // The ring may reach 200 beyond the sea on each side: x from -100 - 200 to 40 + 200, and z
        // from -50 - 200 to 10 + 200.
        EXPECT_GE(b.x, -300.0f);
        EXPECT_LE(b.z, 240.0f);
        EXPECT_GE(b.y, -250.0f);
        EXPECT_LE(b.w, 210.0f);
        ringArea += (b.z - b.x) * (b.w - b.y);
    }
    // The outer rectangle less the sea itself: 248400 - 8400 = 240000. Strips that overlapped at
    // the corners would count those areas twice and raise the sum.
    EXPECT_FLOAT_EQ(ringArea, 540.0f * 460.0f - 140.0f * 60.0f) << "the strips tile the ring without overlap";
    EXPECT_EQ(surfaces[5].height, 2.2f);
    EXPECT_EQ(surfaces[5].bounds, glm::vec4(-20, -10, -8, 2));
    EXPECT_FALSE(surfaces[5].opaque);
    // The pond's surface is higher, so this also shows that the level is not just the highest
    // water.
    EXPECT_EQ(SeaLevel(volumes), 0.0f);
    // Without volumes there must be no ring either, since it is built around the sea.
    EXPECT_TRUE(WaterSurfaces({}, 200.0f).empty());
}
