// Walking and running from the character's command: on the island's terrain at each kind's speed, the
// rules that grant a run, turning toward the move direction in the view's frame, and the water rule.
#include "CharFixture.h"

#include "game/character/CharMotion.h"

#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

using test::Character;

CharCommand Forward(bool run) {
    CharCommand c;
    c.move = {0.0f, 1.0f};
    c.run = run;
    return c;
}

// Walks the character with the same command for `seconds`, re-issuing it every step as the controls do.
void Drive(engine::World& world, Character& c, const CharCommand& command, float seconds) {
    const float dt = world.GetTime().fixedDeltaTime;
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
        *c.command = command;
        world.Step(static_cast<double>(dt));
    }
}

TEST(CharMotionTest, HumanAndTRexWalkAndRunOnTheIslandAtTheirSpeeds) {
    struct Case {
        CharType type;
        bool run;
    };
    for (const Case k : {Case{CharType::Human, false}, Case{CharType::Human, true},
                         Case{CharType::T_Rex, false}, Case{CharType::T_Rex, true}}) {
        auto world = test::ManualWorld();
        const MapAsset& map = test::LoadIsland(*world);
        // From the first spawn point north, where nothing stands in the way for eight units.
        Character c =
            test::AddCharacter(*world, k.type, map.spawnPoints[0] + engine::Vec3(0.0f, 0.05f, 0.0f));
        test::StepFor(*world, 0.2f); // settle on the ground
        const engine::Vec3 from = c.movement->State().position;
        Drive(*world, c, Forward(k.run), 2.0f);
        const CharData data = LoadCharData(k.type);
        const float expected = data.speed * (k.run ? 2.0f : 1.0f) * 2.0f;
        const engine::Vec3 at = c.movement->State().position;
        const std::string label = std::string(ToName(k.type)) + (k.run ? " running" : " walking");
        EXPECT_EQ(c.movement->State().isRun, k.run) << label;
        // Slopes and the controller's skin cost a little of the way, never more.
        EXPECT_GT(test::FlatDistance(at, from), 0.9f * expected) << label;
        EXPECT_LE(test::FlatDistance(at, from), expected + 0.05f) << label;
        EXPECT_GT(at.z - from.z, 0.9f * expected) << label << " went north";
        EXPECT_TRUE(c.movement->State().grounded) << label;
        EXPECT_NEAR(at.y, map.geometry.terrain.HeightAt(at.x, at.z), 0.15f)
            << label << " stays on the ground";
        EXPECT_NEAR(c.object->transform().Position().x, at.x, 1e-4f)
            << label << ": the object follows its body";
    }
}

TEST(CharMotionTest, WadingHumansWalkWhileTheTRexRunsThroughWater) {
    auto world = test::ManualWorld();
    const MapAsset& map = test::LoadIsland(*world);
    const auto& pond = map.terrainParams.ponds.at(0);
    const engine::Vec3 inPond(pond.x, map.geometry.terrain.HeightAt(pond.x, pond.z) + 0.05f, pond.z);
    Character human = test::AddCharacter(*world, CharType::Human, inPond);
    Character dino = test::AddCharacter(*world, CharType::T_Rex, inPond + engine::Vec3(3.0f, 0.0f, 0.0f));
    human.movement->Teleport(inPond);
    test::StepFor(*world, 0.1f);
    ASSERT_TRUE(human.movement->State().InWater());
    ASSERT_TRUE(dino.movement->State().InWater());
    *human.command = Forward(true);
    *dino.command = Forward(true);
    world->Step(static_cast<double>(world->GetTime().fixedDeltaTime));
    EXPECT_FALSE(human.movement->State().isRun);
    EXPECT_TRUE(dino.movement->State().isRun);

    // Back on land the count is zero again and the human runs.
    human.movement->Teleport(map.spawnPoints[0] + engine::Vec3(0.0f, 0.05f, 0.0f));
    test::StepFor(*world, 0.1f);
    EXPECT_EQ(human.movement->State().waterIdx, 0);
    Drive(*world, human, Forward(true), 0.1f);
    EXPECT_TRUE(human.movement->State().isRun);
}

// The rule alone, with a world that lets every move through.
MoveResult Free(CharMotionState& at, engine::Vec3 motion) {
    at.position += motion;
    return {at.position, true};
}

TEST(CharMotionTest, ARunIsGrantedOnlyWithStaminaUndrainedAndNotAWadingHuman) {
    struct Case {
        const char* name;
        bool run;
        float stamina;
        bool drained;
        int water;
        bool human;
        bool runs;
    };
    const Case cases[] = {
        {"asked, stamina left", true, 100.0f, false, 0, true, true},
        {"not asked", false, 100.0f, false, 0, true, false},
        {"stamina at 0", true, 0.0f, false, 0, true, false},
        {"stamina just above 0", true, 0.01f, false, 0, true, true},
        {"drained", true, 50.0f, true, 0, true, false},
        {"human in water", true, 100.0f, false, 1, true, false},
        {"T-Rex in water", true, 100.0f, false, 2, false, true},
    };
    for (const Case& k : cases) {
        CharMotionState s;
        s.isDrained = k.drained;
        s.waterIdx = k.water;
        CharMotionInput in;
        in.stamina = k.stamina;
        in.isHuman = k.human;
        in.speed = 2.0f;
        CharMotionState world = s;
        const CharMotionState next =
            StepMotion(s, Forward(k.run), in, 0.5f, [&](engine::Vec3 m) { return Free(world, m); });
        EXPECT_EQ(next.isRun, k.runs) << k.name;
        EXPECT_NEAR(next.position.z, k.runs ? 2.0f : 1.0f, 1e-4f) << k.name;
        EXPECT_NEAR(next.velocity.z, k.runs ? 4.0f : 2.0f, 1e-3f) << k.name;
    }
}

TEST(CharMotionTest, MovesTurnTowardThePadDirectionInTheViewsFrameAndLocksHoldTheCharacter) {
    CharMotionState s;
    s.heading = 180.0f; // facing south
    CharMotionInput in;
    in.turnSpeed = 15.0f;
    in.viewYaw = 90.0f; // the camera looks east
    CharCommand left;
    left.move = {-1.0f, 0.0f}; // to the view's left: north
    CharMotionState world = s;
    const auto move = [&](engine::Vec3 m) { return Free(world, m); };
    // A step of a third of the turn rate's second turns a third of the way; a long one all of it.
    CharMotionState next = StepMotion(s, left, in, 1.0f / 45.0f, move);
    EXPECT_NEAR(next.heading, 120.0f, 1e-3f);
    EXPECT_NEAR(next.position.z, 2.0f / 45.0f * std::cos(glm::radians(120.0f)), 1e-4f)
        << "it moves along its heading after the turn";
    EXPECT_NEAR(TurnToward(10.0f, 270.0f, 0.5f), 320.0f, 1e-3f) << "the short way round";
    next = StepMotion(s, left, in, 0.1f, move);
    EXPECT_NEAR(next.heading, 0.0f, 1e-3f) << "facing north";
    EXPECT_TRUE(next.isMove);

    // Stunned or locked: no walking, only the pull to the ground.
    in.canMove = false;
    world = next;
    const CharMotionState held = StepMotion(next, Forward(true), in, 0.1f, move);
    EXPECT_FLOAT_EQ(held.position.x, next.position.x);
    EXPECT_FLOAT_EQ(held.position.z, next.position.z);
    EXPECT_LT(held.position.y, next.position.y);
    EXPECT_FALSE(held.isMove);

    // Letting go of the pad stops running and moving and clears the drain.
    in.canMove = true;
    CharMotionState drained = next;
    drained.isDrained = true;
    CharCommand stop;
    stop.stop = true;
    const CharMotionState stopped = StepMotion(drained, stop, in, 0.1f, move);
    EXPECT_FALSE(stopped.isRun);
    EXPECT_FALSE(stopped.isMove);
    EXPECT_FALSE(stopped.isDrained);
}

} // namespace
} // namespace moorwake::game
