// The camera rig's rules: the view's pitch stays within the character's limits, a pinch stays within two
// units of the preset and is kept for the next character, the rig follows only in third person, and the
// free spectator camera never rests between its pitch limits.
#include "game/character/CameraRig.h"
#include "game/character/CharDataCheck.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <bit>

namespace moorwake::game {
namespace {

TEST(CameraRigTest, PitchStaysWithinTheCharactersLimits) {
    // Down to 40, up to 15 (that is 345 as an Euler angle).
    struct Case {
        float pitch;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f},     {39.9f, 39.9f},   {40.0f, 40.0f},   {41.0f, 40.0f},
        {179.0f, 40.0f},  {181.0f, 345.0f}, {344.0f, 345.0f}, {345.0f, 345.0f},
        {350.0f, 350.0f}, {-5.0f, 355.0f},  {-20.0f, 345.0f}, {400.0f, 40.0f},
    };
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(ClampPitch(k.pitch, 40.0f, 15.0f), k.expected) << "pitch " << k.pitch;

    // However the view is turned, it ends inside [0, top] or [360 - bottom, 360).
    for (const CharType type : {CharType::Human, CharType::T_Rex}) {
        const CharData data = LoadCharData(type);
        const float top = static_cast<float>(data.sightTopLimit);
        const float bottom = static_cast<float>(data.sightBottomLimit);
        CameraRigState rig = RigFor(CameraPresetFor(type), {}, 0.0f, 0.0f);
        for (int i = 0; i < 400; ++i) {
            const float step = (i % 7 == 0 ? -1.0f : 1.0f) * static_cast<float>(i % 23) * 1.7f;
            rig = TurnSight(rig, 3.0f, (i / 50) % 2 == 0 ? step : -step, top, bottom);
            ASSERT_TRUE((rig.pitch >= 0.0f && rig.pitch <= top) ||
                        (rig.pitch >= 360.0f - bottom && rig.pitch < 360.0f))
                << ToName(type) << " turn " << i << " pitch " << rig.pitch;
            ASSERT_GE(rig.yaw, 0.0f);
            ASSERT_LT(rig.yaw, 360.0f);
        }
    }
}

TEST(CameraRigTest, PinchMovesAtMostTwoUnitsEitherWayAndTheOffsetCarriesOver) {
    const CameraPreset human = CameraPresetFor(CharType::Human);
    ASSERT_FLOAT_EQ(human.initCamPos.z, -6.0f);
    float z = human.initCamPos.z;
    PinchResult r{};
    for (int i = 0; i < 5; ++i) {
        r = Pinch(z, 1.0f, human.initCamPos.z);
        z = r.cameraZ;
    }
    EXPECT_FLOAT_EQ(z, -4.0f) << "nearer by at most two";
    EXPECT_FLOAT_EQ(r.wideOffset, 2.0f);
    r = Pinch(z, -0.5f, human.initCamPos.z);
    EXPECT_FLOAT_EQ(r.cameraZ, -5.5f);
    for (int i = 0; i < 5; ++i)
        r = Pinch(r.cameraZ, -1.0f, human.initCamPos.z);
    EXPECT_FLOAT_EQ(r.cameraZ, -8.0f) << "farther by at most two";

    // The next character's camera starts at its own preset moved by the kept offset.
    const CameraPreset dino = CameraPresetFor(CharType::T_Rex);
    const CameraRigState rig = RigFor(dino, {1.0f, 2.0f, 3.0f}, 370.0f, r.wideOffset);
    EXPECT_EQ(rig.cameraLocal, engine::Vec3(0.0f, 5.0f, -13.0f));
    EXPECT_FLOAT_EQ(rig.yaw, 10.0f) << "the rig takes the character's heading";
}

TEST(CameraRigTest, TheRigFollowsInThirdPersonOnly) {
    CameraRigState rig;
    rig.position = {0.0f, 0.0f, 0.0f};
    const engine::Vec3 target(10.0f, 0.0f, 0.0f);
    EXPECT_NEAR(FollowTarget(rig, target, 1.0f / 30.0f).position.x, 5.0f, 1e-4f) << "half the way at 30 fps";
    EXPECT_FLOAT_EQ(FollowTarget(rig, target, 1.0f).position.x, 10.0f) << "never past the target";
    EXPECT_FLOAT_EQ(FollowTarget(rig, {RIG_SNAP_DISTANCE + 1.0f, 0.0f, 0.0f}, 1.0f / 30.0f).position.x,
                    RIG_SNAP_DISTANCE + 1.0f)
        << "a character put far away takes the rig along at once";
    for (const CameraMode mode : {CameraMode::Stopped, CameraMode::Detached}) {
        rig.mode = mode;
        EXPECT_FLOAT_EQ(FollowTarget(rig, target, 1.0f / 30.0f).position.x, 0.0f);
    }
}

TEST(CameraRigTest, TheFreeCameraFliesInItsOwnFrameAndNeverRestsBetweenItsPitchLimits) {
    FreeCamera cam;
    cam.yaw = 90.0f; // looking east
    cam = MoveFreeCamera(cam, {0.0f, 2.0f}, 5.0f, 0.5f);
    EXPECT_NEAR(cam.position.x, 2.5f, 1e-4f) << "forward is where it looks";
    EXPECT_NEAR(cam.position.z, 0.0f, 1e-4f);
    EXPECT_EQ(MoveFreeCamera(cam, {0.0f, 0.0f}, 5.0f, 0.5f).position, cam.position);

    for (const float dir : {1.0f, -1.0f}) {
        FreeCamera c;
        for (int i = 0; i < 200; ++i) {
            c = TurnFreeCamera(c, {0.3f, dir * 1.0f});
            ASSERT_FALSE(c.pitch > 60.0f && c.pitch < 300.0f) << "pitch " << c.pitch;
        }
        EXPECT_FLOAT_EQ(c.pitch, dir > 0.0f ? 300.0f : 60.0f) << "it stops at the limit";
    }
}

TEST(CameraRigTest, CullingListsBecomeMasksOfTheirLayers) {
    using engine::LayerBit;
    using engine::NameToLayer;
    EXPECT_EQ(culling::MaskOf(culling::MINIMAP_HUMAN), LayerBit(NameToLayer("MinimapOnly")) |
                                                           LayerBit(NameToLayer("HumanIcon")) |
                                                           LayerBit(NameToLayer("Icon")));
    // Every name in the lists is a layer of the engine: none is lost on the way to a mask.
    EXPECT_EQ(std::popcount(culling::MaskOf(culling::GAME_END)), 11);
    EXPECT_EQ(std::popcount(culling::MaskOf(culling::DEAD_GHOST)), 9);
    EXPECT_EQ(culling::MaskOf(culling::GAME_START_HUMAN) & LayerBit(engine::layers::GHOST), 0u)
        << "the living do not see ghosts";
}

TEST(CameraRigTest, TheCameraTurnsWithTheRigAndStandsInFrontOfWhatIsInTheWay) {
    const CameraPreset human = CameraPresetFor(CharType::Human);
    CameraRigState rig = RigFor(human, {10.0f, 0.0f, 20.0f}, 0.0f, 0.0f);
    const auto forwardOf = [](const CameraPose& p) { return p.rotation * engine::Vec3(0.0f, 0.0f, 1.0f); };

    // Level: behind the character and above it, looking a little up as the preset has it.
    const CameraPose level = PlaceCamera(rig, human, 1.6f, {});
    EXPECT_NEAR(level.position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(level.position.y, 2.1f, 1e-4f);
    EXPECT_NEAR(level.position.z, 14.0f, 1e-4f);
    EXPECT_GT(forwardOf(level).y, 0.0f);

    // Pitched down 30 degrees: the camera swings up behind the character and looks down at it.
    rig = TurnSight(rig, 90.0f, 30.0f, 40.0f, 15.0f);
    const CameraPose down = PlaceCamera(rig, human, 1.6f, {});
    EXPECT_GT(down.position.y, level.position.y + 2.0f);
    EXPECT_LT(forwardOf(down).y, -0.3f);
    EXPECT_LT(down.position.x, 10.0f) << "turned right, the camera stands to the west of the character";

    // A trunk four units from the head along the way back: the camera stands just in front of it.
    rig = RigFor(human, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
    const engine::Vec3 head(0.0f, 1.6f, 0.0f);
    float asked = 0.0f;
    // What stands `headHit` along the ray from the head and `bodyHit` along the one from the body's middle.
    const auto obstacles = [&asked](std::optional<float> headHit, std::optional<float> bodyHit) {
        return [&asked, headHit, bodyHit](engine::Vec3 from, engine::Vec3, float maxDistance) {
            const bool fromHead = from.y > 1.0f;
            if (fromHead) asked = maxDistance;
            return fromHead ? headHit : bodyHit;
        };
    };
    const CameraPose pulled = PlaceCamera(rig, human, 1.6f, obstacles(4.0f, std::nullopt));
    EXPECT_NEAR(glm::distance(pulled.position, head), 4.0f - CAMERA_CLEARANCE, 1e-3f);
    EXPECT_GT(asked, glm::distance(level.position - engine::Vec3(10.0f, 0.0f, 20.0f), head))
        << "the ray reaches past the camera's place, so a bar it stands inside counts";
    // A low rock hides the body though the head is clear: the camera comes in front of it all the same.
    const CameraPose overRock = PlaceCamera(rig, human, 1.6f, obstacles(std::nullopt, 3.0f));
    EXPECT_LT(glm::distance(overRock.position, head), 3.2f);
    EXPECT_GT(glm::distance(overRock.position, head), 2.0f);
    // Something right at the head never puts the camera inside the character.
    const CameraPose close = PlaceCamera(
        rig, human, 1.6f, [](engine::Vec3, engine::Vec3, float) -> std::optional<float> { return 0.1f; });
    EXPECT_NEAR(glm::distance(close.position, head), CAMERA_NEAREST, 1e-3f);
}

} // namespace
} // namespace moorwake::game
