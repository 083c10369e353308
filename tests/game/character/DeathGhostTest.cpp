// What a death leads to on each copy, the T-Rex's meal in its jaws, the eaten human's camera ride, the
// ghost's layer that nothing living runs into, and the free spectator camera.
#include "CharFixture.h"

#include "game/character/CharGhost.h"
#include "game/character/CharMeal.h"
#include "game/character/DeathRules.h"
#include "game/character/GhostCamCtrl.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

TEST(DeathRulesTest, OnlyAHumanTurnsGhostAndOnlyItsOwnerEatenByTheTRexRidesIntoTheJaws) {
    struct Case {
        CharType type;
        DeathType death;
        bool isMine;
        DeathSteps want;
    };
    const Case cases[] = {
        {CharType::Human, DeathType::Be_Hunted, true, {true, true, true, false}},
        {CharType::Human, DeathType::Be_Hunted, false, {true, false, false, false}},
        {CharType::Human, DeathType::Starve, true, {true, false, true, false}},
        {CharType::Human, DeathType::Starve, false, {true, false, false, false}},
        {CharType::T_Rex, DeathType::Be_Hunted, true, {false, false, false, true}},
        {CharType::T_Rex, DeathType::Starve, false, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        const DeathSteps got = DeathStepsFor(c.type, c.death, c.isMine);
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.death) * 2 + (c.isMine ? 1 : 0));
        EXPECT_EQ(got.ghost, c.want.ghost);
        EXPECT_EQ(got.cameraRide, c.want.cameraRide);
        EXPECT_EQ(got.ghostSpeed, c.want.ghostSpeed);
        EXPECT_EQ(got.endsMatch, c.want.endsMatch);
    }
}

TEST(DeathRulesTest, TheMealShowsTheHumanThenShrinksItDownTheThroat) {
    const engine::Vec3 start(0.0f, 1.0f, 2.0f);
    const engine::Vec3 throat(0.0f, 0.0f, 0.0f);
    struct Case {
        float t;
        bool shown, eating;
        float scale;
        float along; // fraction of the way to the throat
    };
    const Case cases[] = {
        {0.0f, true, false, 1.0f, 0.0f},
        {0.79f, true, false, 1.0f, 0.0f},
        {0.8f, true, true, 1.0f, 0.0f},
        // Halfway through the shrink: a quadratic ease-in has taken a quarter.
        {0.8f + 0.45f, true, true, 0.75f, 0.45f},
        {1.7f, true, true, 0.0f, 0.9f},
        {1.79f, true, true, 0.0f, 0.99f},
        {1.8f, false, false, 0.0f, 1.0f},
        {5.0f, false, false, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const MealPose p = MealAt(c.t, start, throat);
        EXPECT_EQ(p.shown, c.shown);
        EXPECT_EQ(p.eating, c.eating);
        EXPECT_NEAR(p.scale, c.scale, 1e-4f);
        EXPECT_NEAR(glm::length(p.offsetLocal - glm::mix(start, throat, c.along)), 0.0f, 1e-4f);
    }
}

TEST(DeathRulesTest, TheRideReachesTheJawsLookingAtTheTRexWithinTheSightLimits) {
    CameraRigState rig;
    rig.position = engine::Vec3(0.0f, 0.0f, 0.0f);
    rig.yaw = 180.0f; // looking away from the T-Rex
    const engine::Vec3 dino(10.0f, 0.0f, 10.0f);
    const engine::Vec3 jaws = dino + engine::Vec3(0.0f, 3.0f, 1.5f);
    for (int i = 0; i < 85; ++i) // 1.7 s of frames
        rig = RideStep(rig, jaws, dino, 0.02f, 40.0f, 30.0f);
    EXPECT_LT(glm::length(rig.position - jaws), 0.01f);
    // From the jaws the point above the feet is below and a little back: the pitch stops at the limit.
    EXPECT_FLOAT_EQ(rig.pitch, 40.0f);
    const engine::Vec3 toHead = dino + engine::Vec3(0, RIDE_LOOK_HEIGHT, 0) - rig.position;
    const float want = WrapDegrees(glm::degrees(std::atan2(toHead.x, toHead.z)));
    EXPECT_NEAR(rig.yaw, want, 1.0f);

    // Far away and level, the turn is gradual and the pitch never leaves its ranges.
    CameraRigState far;
    far.position = engine::Vec3(0.0f, 50.0f, 0.0f);
    for (int i = 0; i < 20; ++i) {
        far = RideStep(far, engine::Vec3(0.0f, 0.0f, 40.0f), engine::Vec3(0.0f, 0.0f, 40.0f), 0.02f, 40.0f,
                       30.0f);
        EXPECT_TRUE(far.pitch <= 40.0f || far.pitch >= 330.0f) << far.pitch;
    }
}

TEST(CharMealTest, TheEatenHumanRidesInTheJawsAsTheTRexTurnsAndIsGoneAfterTheMeal) {
    auto world = test::ManualWorld();
    auto& dino = world->CreateObject("T_Rex");
    dino.transform().SetPosition({5.0f, 0.0f, 5.0f});
    auto& jaws = world->CreateObject("AttackOffset");
    jaws.transform().SetParent(&dino.transform(), false);
    jaws.transform().localPosition = engine::Vec3(0.0f, 1.2f, 1.6f);
    CharMeal& meal = CharMeal::AddTo(dino, jaws.transform());
    engine::GameObject* model = meal.eatenHuman.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(model->ActiveSelf());

    meal.Begin(7);
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_EQ(meal.eatenSkin, 7);
    test::StepFor(*world, 0.5f);
    // The T-Rex turns round: the model is still in its jaws.
    dino.transform().localRotation = glm::angleAxis(glm::radians(180.0f), engine::Vec3(0, 1, 0));
    test::StepFor(*world, 0.1f);
    EXPECT_LT(glm::length(model->transform().Position() - jaws.transform().Position()), 1e-4f);
    EXPECT_LT(jaws.transform().Position().z, 5.0f);
    EXPECT_EQ(meal.eatTriggers, 0);
    test::StepFor(*world, 0.7f); // 1.3 s in: swallowing
    EXPECT_EQ(meal.eatTriggers, 1);
    EXPECT_GT(model->transform().localScale.x, 0.0f);
    EXPECT_LT(model->transform().localScale.x, 1.0f);
    test::StepFor(*world, 0.6f);
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_FALSE(meal.IsEating());

    // A second bite starts over from a full-sized model at the jaws.
    meal.Begin(2);
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_FLOAT_EQ(model->transform().localScale.x, 1.0f);
    EXPECT_EQ(meal.eatOffsetTr.Get()->transform().localPosition, meal.firstEatenHumanPos);
}

TEST(GhostLayerTest, AGhostIsWalkedThroughAndFoundByNoCharacterQuery) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    auto& physics = engine::Physics(*world);
    SetGhostCollisions(physics);
    // Two humans stand in a walker's way along +z; the second turns ghost.
    test::Character walker = test::AddCharacter(*world, CharType::Human, {0.0f, 0.0f, 0.0f});
    test::AddCharacter(*world, CharType::Human, {-5.0f, 0.0f, 3.0f});
    test::Character ghost = test::AddCharacter(*world, CharType::Human, {0.0f, 0.0f, 3.0f});
    physics.SetLayer(ghost.movement->Body(), engine::layers::GHOST);
    const auto walk = [&](test::Character& c) {
        for (int i = 0; i < 200; ++i) {
            c.command->move = engine::Vec2(0.0f, 1.0f);
            test::StepFor(*world, 0.02f);
        }
    };
    walk(walker);
    EXPECT_GT(walker.movement->State().position.z, 6.0f) << "the ghost stopped a living human";

    // The living one is a wall for the same walk.
    test::Character blocked = test::AddCharacter(*world, CharType::Human, {-5.0f, 0.0f, 0.0f});
    walk(blocked);
    EXPECT_LT(blocked.movement->State().position.z, 3.0f);

    std::vector<engine::OverlapHit> hits;
    physics.OverlapSphere(
        {0.0f, 1.0f, 3.0f}, 0.5f,
        engine::LayerBit(engine::layers::HUMAN_CHAR) | engine::LayerBit(engine::layers::DINO_CHAR), hits);
    EXPECT_TRUE(hits.empty());
    // The ghost still stands on the ground.
    EXPECT_TRUE(ghost.movement->State().grounded);
}

TEST(GhostCamCtrlTest, TheFreeCameraFliesOnItsCommandAndGoesBackWhereItStartedWhenDisabled) {
    auto world = test::ManualWorld();
    auto& obj = world->CreateObject("MainCamera");
    obj.transform().localPosition = engine::Vec3(1.0f, 10.0f, 2.0f);
    auto& cam = obj.AddComponent<GhostCamCtrl>();
    cam.speed = 4.0f;
    CharCommand command;
    command.move = engine::Vec2(0.0f, 1.0f);
    command.sightPitch = -3.0f; // push up: looks up one degree per frame
    world->EmplaceService<SpectatorCommandSource>().next = [&] { return command; };
    test::StepFor(*world, 1.5f); // more frames than degrees to the limit
    EXPECT_GT(obj.transform().localPosition.z, 2.0f + 3.0f);
    EXPECT_NEAR(cam.Camera().pitch, 360.0f - FREE_CAMERA_PITCH_LIMIT, 1e-3f);
    EXPECT_EQ(obj.transform().localPosition, cam.Camera().position);

    cam.SetEnabled(false);
    EXPECT_EQ(obj.transform().localPosition, engine::Vec3(1.0f, 10.0f, 2.0f));
    EXPECT_EQ(obj.transform().localRotation, engine::IdentityRotation());
    test::StepFor(*world, 0.5f);
    EXPECT_EQ(obj.transform().localPosition, engine::Vec3(1.0f, 10.0f, 2.0f));
}

} // namespace
} // namespace moorwake::game
