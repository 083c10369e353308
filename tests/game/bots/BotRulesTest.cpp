// The bots' decisions from values: stamina, running, the T-Rex's cone, flight and chase points, turning.
#include "game/bots/BotRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace moorwake::game {
namespace {

using engine::Vec3;

TEST(BotRules, StaminaRefillsStandingDrainsRunningAndHoldsWalking) {
    const StaminaRule rule{100.0f, 10.0f, 5.0f}; // +1 a tick standing, -2 a tick running
    struct Case {
        const char* what;
        float stamina;
        bool isMove, isRun;
        float expected;
    } const cases[] = {
        {"standing refills", 50.0f, false, false, 51.0f},
        {"standing never passes the maximum", 99.5f, false, false, 100.0f},
        {"standing counts even with a threat in sight", 10.0f, false, true, 11.0f},
        {"running drains", 50.0f, true, true, 48.0f},
        {"running may end a little below zero", 1.0f, true, true, -1.0f},
        {"nothing left to drain", 0.0f, true, true, 0.0f},
        {"walking keeps it", 37.0f, true, false, 37.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(StaminaAfterTick(c.stamina, c.isMove, c.isRun, rule), c.expected) << c.what;
}

TEST(BotRules, AnExhaustedBotStillFleesButOnlyAtWalkingSpeed) {
    EXPECT_TRUE(IsRunning(true, 0.5f));
    EXPECT_FALSE(IsRunning(true, 0.0f));
    EXPECT_FALSE(IsRunning(true, -0.4f));
    EXPECT_FALSE(IsRunning(false, 100.0f));
    EXPECT_FLOAT_EQ(MoveSpeed(3.5f, IsRunning(true, 0.0f)), 3.5f);
    EXPECT_FLOAT_EQ(MoveSpeed(3.5f, IsRunning(true, 20.0f)), 7.0f);
    // The walking phase's clock stands still while chasing or fleeing, so that bot never rests.
    EXPECT_FLOAT_EQ(WalkTimeLeft(5.0f, 0.5f, true), 5.0f);
    EXPECT_FLOAT_EQ(WalkTimeLeft(5.0f, 0.5f, false), 4.5f);
}

TEST(BotRules, TheTRexSeesInItsConeAndSensesBehindOnlyClose) {
    // Facing +z with a 90 degree cone: 45 degrees either side; prey behind counts within 7.
    const Vec3 self{10.0f, 2.0f, 10.0f};
    const Vec3 forward{0.0f, 0.0f, 1.0f};
    struct Case {
        float degrees; // from forward, clockwise seen from above
        float distance;
        bool found;
    } const cases[] = {
        {0.0f, 20.0f, true},    {44.0f, 20.0f, true}, {-44.0f, 20.0f, true}, {46.0f, 20.0f, false},
        {-46.0f, 20.0f, false}, {90.0f, 6.8f, true},  {90.0f, 7.5f, false},  {180.0f, 6.0f, true},
        {180.0f, 10.0f, false}, {135.0f, 3.0f, true},
    };
    for (const Case& c : cases) {
        const float r = c.degrees * 3.14159265f / 180.0f;
        // Height does not widen the cone: the angle is taken in the ground plane.
        const Vec3 prey = self + Vec3(std::sin(r), 0.0f, std::cos(r)) * c.distance + Vec3(0.0f, 1.5f, 0.0f);
        const std::vector<Vec3> candidates{prey};
        EXPECT_EQ(FindTargets(self, forward, candidates, 90.0f, BOT_NEAR_SENSE).has_value(), c.found)
            << c.degrees << " degrees at " << c.distance;
    }
}

TEST(BotRules, TheNearestQualifyingPreyIsTheTarget) {
    const Vec3 self{0.0f};
    const Vec3 forward{1.0f, 0.0f, 0.0f};
    const std::vector<Vec3> candidates{
        {15.0f, 0.0f, 0.0f}, // ahead, far
        {-4.0f, 0.0f, 0.0f}, // behind, but close enough to sense
        {-2.0f, 0.0f, 9.0f}, // nearest of the far ones, but outside the cone
        {6.0f, 0.0f, 1.0f},  // ahead, nearer than the first
    };
    EXPECT_EQ(FindTargets(self, forward, candidates, 60.0f, BOT_NEAR_SENSE), std::optional<size_t>(1));
    EXPECT_EQ(FindTargets(self, forward, candidates, 60.0f, 2.0f), std::optional<size_t>(3));
    // Anything beyond 1000 is never taken.
    const std::vector<Vec3> far{{1500.0f, 0.0f, 0.0f}};
    EXPECT_FALSE(FindTargets(self, forward, far, 60.0f, 2.0f));
}

TEST(BotRules, FlightHeadsThirtyUnitsAwayAndTheChaseAFifthOfTheWay) {
    const Vec3 bot{10.0f, 3.0f, 10.0f};
    const Vec3 fled = FleeDestination(bot, {10.0f, 1.0f, 0.0f});
    EXPECT_NEAR(fled.x, 10.0f, 1e-4f);
    EXPECT_NEAR(fled.z, 40.0f, 1e-4f);
    EXPECT_FLOAT_EQ(fled.y, 3.0f) << "the flight point keeps the bot's height";
    const Vec3 onTop = FleeDestination(bot, bot);
    EXPECT_NEAR(glm::length(onTop - bot), BOT_FLEE_DISTANCE, 1e-3f)
        << "a threat on the spot still sends it off";
    const Vec3 chase = ChaseDestination({0.0f, 0.0f, 0.0f}, {10.0f, 5.0f, -20.0f});
    EXPECT_FLOAT_EQ(chase.x, 2.0f);
    EXPECT_FLOAT_EQ(chase.z, -4.0f);
}

TEST(BotRules, TurningIsCappedByTheTurnSpeedAndTakesTheShortWay) {
    // Velocity along +x is yaw 90.
    EXPECT_FLOAT_EQ(TurnTowards(0.0f, {1.0f, 0.0f, 0.0f}, 90.0f, 0.5f), 45.0f);
    EXPECT_FLOAT_EQ(TurnTowards(80.0f, {1.0f, 0.0f, 0.0f}, 90.0f, 0.5f), 90.0f);
    // From 170 to -170 (moving along -z, slightly -x) is 20 degrees across the back, not 340.
    const float wanted = std::atan2(-0.342f, -0.940f) * 57.2958f;
    EXPECT_NEAR(TurnTowards(170.0f, {-0.342f, 0.0f, -0.940f}, 10.0f, 1.0f), 180.0f, 1e-3f) << wanted;
    EXPECT_FLOAT_EQ(TurnTowards(33.0f, {0.0f, 0.0f, 0.0f}, 90.0f, 0.5f), 33.0f)
        << "standing keeps the heading";
}

TEST(BotRules, NamesAreMadeUpPlayersWithFourDigits) {
    EXPECT_EQ(BotNickname(7), "Player0007");
    EXPECT_EQ(BotNickname(0), "Player0000");
    EXPECT_EQ(BotNickname(9999), "Player9999");
}

} // namespace
} // namespace moorwake::game
