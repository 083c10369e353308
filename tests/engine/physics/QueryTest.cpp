// Rays and overlap spheres: what they hit on the terrain and which layers and triggers they see.
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moorwake::engine {
namespace {

// Rays and overlap spheres are sent into small scenes, and the bodies they return are compared
// with the handles kept when the scene was built. The terrain test uses this uneven field, x -20
// to 12 and z -10 to 12, both as a height field and as triangles, and takes the field's own height
// and normal as the truth. The other tests place bodies so that layer mask, trigger option and
// enabled state each change the answer. The queries need no physics step first.
HeightField Bumps() {
    HeightField f;
    f.origin = {-20.0f, -10.0f};
    f.cellSize = 2.0f;
    f.columns = 17;
    f.rows = 12;
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.columns; ++c)
            f.heights.push_back(3.0f * std::sin(0.7f * static_cast<float>(c)) *
                                    std::cos(0.5f * static_cast<float>(r)) +
                                1.0f);
    }
    return f;
}

TEST(QueryTest, RaysDownOntoTerrainLandOnItsSurfaceAsHeightFieldOrAsMesh) {
    const HeightField f = Bumps();
    for (const bool asMesh : {false, true}) {
        PhysicsWorld physics;
        const BodyId terrain = asMesh
                                   ? physics.AddTriangleMesh(TerrainTriangles(f), {layers::TERRAIN, "", {}})
                                   : physics.AddHeightField(f, {layers::TERRAIN, "", {}});
        ASSERT_TRUE(terrain.Valid());
        // The points lie between grid lines, since the normal can change abruptly where cells
        // meet.
        const float points[][2] = {{-19.5f, -9.5f}, {-7.3f, 2.2f},  {0.1f, 0.1f},
                                   {3.9f, 11.7f},   {11.0f, -3.3f}, {5.5f, 5.5f}};
        for (const auto& p : points) {
            // The heights stay between -2 and 4, so a ray from y 50 to -50 passes through the
            // whole range.
            const auto hit = physics.Raycast({p[0], 50.0f, p[1]}, {0, -1, 0}, 100.0f, ALL_LAYERS);
            ASSERT_TRUE(hit) << asMesh << " at " << p[0] << ", " << p[1];
            EXPECT_EQ(hit->body, terrain);
            // Within a millimetre, the shape and HeightAt must split each cell into the same two
            // triangles; the other diagonal would give other heights.
            EXPECT_NEAR(hit->point.y, f.HeightAt(p[0], p[1]), 1e-3f)
                << asMesh << " at " << p[0] << ", " << p[1];
            // The dot product of two unit normals is 1 only when they point the same way, so a
            // flipped normal fails too.
            EXPECT_NEAR(glm::dot(hit->normal, f.NormalAt(p[0], p[1])), 1.0f, 1e-3f) << asMesh;
        }
        EXPECT_FALSE(physics.Raycast({30.0f, 50.0f, 0.0f}, {0, -1, 0}, 100.0f, ALL_LAYERS))
            << "beyond the field";
    }
}

TEST(QueryTest, MasksAndTriggersDecideWhatARaySees) {
    PhysicsWorld physics;
    const BodyId item =
        physics.AddStatic(CollisionShape::Box(Vec3(1)), {{0, 0, 5}, {}}, {layers::ITEM, "", {}});
    const BodyId wall =
        physics.AddStatic(CollisionShape::Box(Vec3(1)), {{0, 0, 10}, {}}, {layers::DEFAULT, "", {}});
    const BodyId zone =
        physics.AddTrigger(CollisionShape::Sphere(1.0f), {{0, 0, 2}, {}}, {layers::DEFAULT, "", {}}, {});
    const Vec3 from(0, 0, 0), ahead(0, 0, 1);

    // Along the ray lie the zone at z 1 to 3, the item at 4 to 6 and the wall at 9 to 11. The zone
    // is nearest but triggers are left out by default, so the item comes first, 4 m away.
    auto first = physics.Raycast(from, ahead, 50.0f, ALL_LAYERS);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, item);
    EXPECT_NEAR(first->distance, 4.0f, 1e-3f);
    first = physics.Raycast(from, ahead, 50.0f, LayerBit(layers::DEFAULT));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, wall);
    first = physics.Raycast(from, ahead, 50.0f, ALL_LAYERS, QueryTriggers::Collide);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, zone);
    // The ray does cross the zone, which is on this layer, but a trigger still does not count.
    EXPECT_FALSE(physics.Raycast(from, ahead, 3.5f, LayerBit(layers::DEFAULT))) << "too short";

    physics.SetEnabled(item, false);
    first = physics.Raycast(from, ahead, 50.0f, ALL_LAYERS);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, wall) << "a disabled body is not hit";
}

TEST(QueryTest, OverlapSphereListsEachBodyOnceInHandleOrder) {
    PhysicsWorld physics;
    std::vector<BodyId> humans;
    for (int i = 0; i < 3; ++i) {
        ControllerDesc d;
        d.footPosition = {static_cast<float>(i) * 2.0f, 0.0f, 0.0f};
        d.info.layer = layers::HUMAN_CHAR;
        humans.push_back(physics.AddController(d));
    }
    // 28 m from the query's centre, well outside its radius of 6, so only distance keeps this one
    // out.
    ControllerDesc far;
    far.footPosition = {30.0f, 0.0f, 0.0f};
    far.info.layer = layers::HUMAN_CHAR;
    physics.AddController(far);
    physics.AddStatic(CollisionShape::Box(Vec3(1)), {{2, 0, 2}, {}}, {layers::DEFAULT, "", {}});
    physics.AddTrigger(CollisionShape::Sphere(1.0f), {{0, 1, 0}, {}}, {layers::HUMAN_CHAR, "", {}}, {});

    std::vector<OverlapHit> hits;
    EXPECT_EQ(physics.OverlapSphere({2.0f, 1.0f, 0.0f}, 6.0f, LayerBit(layers::HUMAN_CHAR), hits), 3u);
    ASSERT_EQ(hits.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The handles here were given out in creation order, so the hits must line up with humans
        // one to one.
        EXPECT_EQ(hits[i].body, humans[i]);
        EXPECT_EQ(hits[i].layer, layers::HUMAN_CHAR);
    }
    hits.clear();
    EXPECT_EQ(physics.OverlapSphere({2.0f, 1.0f, 0.0f}, 6.0f, LayerBit(layers::HUMAN_CHAR), hits,
                                    QueryTriggers::Collide),
              4u);
    hits.clear();
    // Also four, but a different four: the box joins the three humans, and the trigger is left out
    // again.
    EXPECT_EQ(physics.OverlapSphere({2.0f, 1.0f, 0.0f}, 6.0f, MaskOf({"Default", "HumanChar"}), hits), 4u);
}

} // namespace
} // namespace moorwake::engine
