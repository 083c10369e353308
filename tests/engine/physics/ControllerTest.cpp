// Character controllers: walking on terrain, sliding along walls, stepping up ledges, slope limits,
// gravity, other characters and getting out of a penetration.
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moorwake::engine {
namespace {

// Characters are walked through small scenes frame by frame, and the tests check where their feet
// end up, what they touched and whether they stand on ground. Floor, Ramp and Character build the
// scenes, and Walk makes one frame's move. The physics is never stepped here: Move and SimpleMove
// act at once, so pose and grounded state can be read right after the call. Many expected
// positions rest on the default capsule radius of 0.4.
constexpr float DT = 1.0f / 60.0f;
constexpr float SPEED = 4.0f;

// The way the game walks: horizontal speed plus a constant push down, every frame.
CollisionFlags Walk(PhysicsWorld& p, BodyId c, Vec3 direction) {
    // Normalizing keeps diagonal walks at the same speed: {1, 0, 1} becomes 0.707 on each axis.
    // The direction needs a horizontal part, as a zero vector cannot be normalized.
    const Vec3 flat = glm::normalize(Vec3(direction.x, 0.0f, direction.z));
    return p.Move(c, flat * SPEED * DT + Vec3(0.0f, -12.0f * DT, 0.0f));
}

// The box reaches 0.5 each way from its centre at y -0.5, so its top is y 0 and a foot height
// reads directly as height above the floor.
BodyId Floor(PhysicsWorld& p) {
    return p.AddStatic(CollisionShape::Box({50.0f, 0.5f, 50.0f}), {{0.0f, -0.5f, 0.0f}, {}},
                       {layers::TERRAIN, "", {}});
}

BodyId Character(PhysicsWorld& p, Vec3 feet, std::function<void(const ControllerHit&)> onHit = {}) {
    ControllerDesc d;
    d.footPosition = feet;
    d.info.layer = layers::HUMAN_CHAR;
    d.onHit = std::move(onHit);
    return p.AddController(d);
}

// Flat up to x 1, then rising by tan(degrees) for each metre: at 35 degrees the height at x 2 is
// 0.70. Heights are stored row by row along z, with x running fastest; the field spans x -10 to
// 20.
HeightField Ramp(float degrees) {
    HeightField f;
    f.origin = {-10.0f, -10.0f};
    f.cellSize = 0.5f;
    f.columns = 61;
    f.rows = 41;
    const float slope = std::tan(degrees * 3.14159265f / 180.0f);
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.columns; ++c)
            f.heights.push_back(std::max(0.0f, f.origin.x + static_cast<float>(c) * f.cellSize - 1.0f) *
                                slope);
    }
    return f;
}

TEST(ControllerTest, WalksOverRollingTerrainOnItsSurface) {
    PhysicsWorld p;
    HeightField f;
    f.origin = {-20.0f, -6.0f};
    f.cellSize = 1.0f;
    f.columns = 41;
    f.rows = 13;
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.columns; ++c)
            f.heights.push_back(std::sin(0.35f * static_cast<float>(c)) +
                                0.3f * std::cos(0.5f * static_cast<float>(r)));
    }
    p.AddHeightField(f, {layers::TERRAIN, "", {}});
    const BodyId c = Character(p, {-15.0f, f.HeightAt(-15.0f, 0.0f) + 0.5f, 0.0f});
    // 30 moves of 0.2 m can cover far more than the 0.5 m drop, so the character has landed before
    // the walk begins.
    for (int i = 0; i < 30; ++i)
        p.Move(c, {0.0f, -12.0f * DT, 0.0f});
    ASSERT_TRUE(p.IsGrounded(c));
    // 28 m in seven seconds, from x -15 to about 13, which stays inside the field's end at x 20.
    // Downhill the ground drops by under 0.03 m a frame, so the 0.2 m push keeps contact.
    for (int i = 0; i < 7 * 60; ++i) {
        Walk(p, c, {1, 0, 0});
        const Vec3 feet = p.BodyPose(c).position;
        // A capsule rests on the nearest surface point, which on a slope is beside the feet: allow for it.
        ASSERT_NEAR(feet.y, f.HeightAt(feet.x, feet.z), 0.12f) << "at x " << feet.x;
        ASSERT_TRUE(p.IsGrounded(c)) << "at x " << feet.x;
    }
    EXPECT_NEAR(p.BodyPose(c).position.x, -15.0f + 7.0f * SPEED, 0.5f) << "slopes barely slow it";
}

TEST(ControllerTest, SlidesAlongAWallAndReportsIt) {
    PhysicsWorld p;
    Floor(p);
    const BodyId wall = p.AddStatic(CollisionShape::Box({0.5f, 2.0f, 20.0f}), {{2.5f, 2.0f, 0.0f}, {}},
                                    {layers::DEFAULT, "", {}});
    int wallHits = 0;
    Vec3 wallNormal(0.0f);
    const BodyId c = Character(p, {0.0f, 0.0f, 0.0f}, [&](const ControllerHit& h) {
        // Hits on other bodies, such as the floor, must not overwrite the wall's normal.
        if (h.other == wall) {
            ++wallHits;
            wallNormal = h.normal;
        }
    });
    bool sides = false;
    for (int i = 0; i < 120; ++i)
        sides |= Has(Walk(p, c, {1, 0, 1}), CollisionFlags::Sides);
    const Vec3 feet = p.BodyPose(c).position;
    EXPECT_TRUE(sides);
    EXPECT_GT(wallHits, 0);
    EXPECT_NEAR(wallNormal.x, -1.0f, 1e-3f);
    // The wall's near face is at x 2, and the capsule's centre stays a radius of 0.4 short of it.
    EXPECT_LE(feet.x, 2.0f - 0.4f + 1e-3f) << "never inside the wall";
    EXPECT_GT(feet.x, 2.0f - 0.4f - 0.05f) << "stays against it";
    // Along the wall it keeps the part of its speed that the wall does not stop.
    EXPECT_GT(feet.z, 2.0f * SPEED * std::sqrt(0.5f) * 0.9f);
}

TEST(ControllerTest, StepsUpLedgesLowerThanItsStepOffsetOnly) {
    struct Case {
        float ledge;
        bool climbs;
    };
    // The default step offset therefore lies from 0.3 up to below 0.5.
    for (const Case k : {Case{0.15f, true}, Case{0.3f, true}, Case{0.5f, false}, Case{1.0f, false}}) {
        PhysicsWorld p;
        Floor(p);
        p.AddStatic(CollisionShape::Box({2.0f, k.ledge * 0.5f, 5.0f}), {{4.0f, k.ledge * 0.5f, 0.0f}, {}},
                    {layers::DEFAULT, "", {}});
        const BodyId c = Character(p, {0.0f, 0.0f, 0.0f});
        // 1.5 seconds cover at most 6 m, just to the ledge's far edge at x 6. More frames would
        // walk a climber off the ledge before its height is read.
        for (int i = 0; i < 90; ++i)
            Walk(p, c, {1, 0, 0});
        const Vec3 feet = p.BodyPose(c).position;
        if (k.climbs) {
            EXPECT_GT(feet.x, 4.0f) << k.ledge;
            EXPECT_NEAR(feet.y, k.ledge, 0.05f) << k.ledge;
        } else {
            EXPECT_LT(feet.x, 2.0f - 0.4f + 1e-3f) << k.ledge;
            EXPECT_NEAR(feet.y, 0.0f, 0.05f) << k.ledge;
        }
        EXPECT_TRUE(p.IsGrounded(c)) << k.ledge;
    }
}

TEST(ControllerTest, WalksUpSlopesWithinTheLimitAndNotSteeperOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case k : {Case{20.0f, true}, Case{35.0f, true}, Case{55.0f, false}, Case{70.0f, false}}) {
        PhysicsWorld p;
        const HeightField f = Ramp(k.degrees);
        p.AddHeightField(f, {layers::TERRAIN, "", {}});
        const BodyId c = Character(p, {-2.0f, 0.05f, 0.0f});
        // Eight metres from x -2 would end at x 6, five metres up the ramp: 1.8 m high at 20
        // degrees, 7.1 m at 55. The two limits below tell climbing from being held at the foot.
        for (int i = 0; i < 120; ++i)
            Walk(p, c, {1, 0, 0});
        const float y = p.BodyPose(c).position.y;
        if (k.climbs) {
            EXPECT_GT(y, 1.5f) << k.degrees;
        } else {
            EXPECT_LT(y, 0.6f) << k.degrees;
        }
    }
}

TEST(ControllerTest, SimpleMoveFallsWithGravityAndLands) {
    PhysicsWorld p;
    Floor(p);
    const BodyId c = Character(p, {0.0f, 5.0f, 0.0f});
    bool grounded = false;
    // SimpleMove takes a velocity and the frame time and adds gravity itself. Its fall speed must
    // carry over between calls, or 30 frames would drop the character only about 0.08 m.
    for (int i = 0; i < 30; ++i)
        grounded = p.SimpleMove(c, {0.0f, 0.0f, 0.0f}, DT);
    // Half a second of free fall: 1.23 m.
    EXPECT_FALSE(grounded);
    EXPECT_NEAR(p.BodyPose(c).position.y, 5.0f - 0.5f * 9.81f * 0.25f, 0.15f);
    // Falling 5 m takes about 1.01 s, so with the half second already spent this leaves time to
    // land.
    for (int i = 0; i < 60; ++i)
        grounded = p.SimpleMove(c, {1.0f, 0.0f, 0.0f}, DT);
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(p.BodyPose(c).position.y, 0.0f, 0.05f);
    // It stays grounded while standing, frame after frame.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(p.SimpleMove(c, {0.0f, 0.0f, 0.0f}, DT)) << i;
}

TEST(ControllerTest, CharactersBlockEachOtherAndSeeWhomTheyHit) {
    PhysicsWorld p;
    Floor(p);
    ControllerDesc dino;
    dino.radius = 1.0f;
    dino.height = 3.0f;
    dino.footPosition = {4.0f, 0.0f, 0.0f};
    dino.info.layer = layers::DINO_CHAR;
    const BodyId rex = p.AddController(dino);
    int dinoHits = 0;
    const BodyId human = Character(p, {0.0f, 0.0f, 0.0f}, [&](const ControllerHit& h) {
        if (h.other == rex && h.otherLayer == layers::DINO_CHAR) ++dinoHits;
    });
    for (int i = 0; i < 60; ++i)
        Walk(p, human, {1, 0, 0});
    EXPECT_GT(dinoHits, 0);
    // They touch when the centres are 1.0 + 0.4 apart, so the human stops at x 2.6.
    EXPECT_NEAR(p.BodyPose(human).position.x, 4.0f - 1.4f, 0.05f);
    // With the layers apart, it walks through.
    p.SetLayersCollide(layers::HUMAN_CHAR, layers::DINO_CHAR, false);
    for (int i = 0; i < 60; ++i)
        Walk(p, human, {1, 0, 0});
    // Another 4 m from x 2.6 ends near 6.6. Beyond 5.4 the capsules no longer overlap, so it
    // really came out on the other side.
    EXPECT_GT(p.BodyPose(human).position.x, 5.5f);
}

TEST(ControllerTest, AStartInsideSomethingIsPushedOut) {
    PhysicsWorld p;
    Floor(p);
    p.AddStatic(CollisionShape::Box({1.0f, 1.0f, 1.0f}), {{0.0f, 1.0f, 0.0f}, {}}, {layers::DEFAULT, "", {}});
    const BodyId c = Character(p, {1.2f, 0.0f, 0.0f}); // its capsule reaches 0.2 into the box
    // The move has no sideways part, so the change in x can come only from resolving the overlap.
    p.Move(c, {0.0f, -0.1f, 0.0f});
    EXPECT_GE(p.BodyPose(c).position.x, 1.4f - 0.01f);
}

} // namespace
} // namespace moorwake::engine
