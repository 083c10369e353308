// Bots on the shipped island on a manual clock: walking and resting, flight, stamina, the catch and the body.
#include "BotWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace moorwake::game {
namespace {

using engine::Vec3;
using testkit::BotWorld;
using testkit::FlatDistance;
using testkit::Ground;

// Open meadow in the island's east, with two more points 15 to 18 m off.
const Vec3 MEADOW = Ground(-30.0f, -60.0f);
const Vec3 MEADOW_NORTH = Ground(-20.0f, -45.0f);
const Vec3 MEADOW_SOUTH = Ground(-40.0f, -75.0f);

TEST(LobbyAI, HumanBotsWalkBetweenPatrolPointsAndRestForTheirTimes) {
    BotWorld w;
    const std::vector<Vec3> points{MEADOW, MEADOW_NORTH, MEADOW_SOUTH};
    LobbyAI& bot = w.Bot(false, w.Zone(points), 5);
    const BotAnimator& anim = *bot.anim;
    std::vector<double> restStarts, restEnds;
    std::set<size_t> reached;
    bool wasResting = false;
    w.Run(100.0, [&](double t) {
        const bool resting = bot.Resting();
        if (resting && !wasResting) restStarts.push_back(t);
        if (!resting && wasResting) restEnds.push_back(t);
        wasResting = resting;
        for (size_t i = 0; i < points.size(); ++i) {
            if (FlatDistance(bot.transform().Position(), points[i]) < 0.5f) reached.insert(i);
        }
        ASSERT_NEAR(FlatDistance(bot.transform().Position(), bot.Agent()->Position()), 0.0f, 1e-4f);
    });
    // The slowest cycle is 12 s of walking plus 4 s of rest, so rests begin by 12, 28, 44, 60, 76
    // and 92 s at the latest; asking for five in 100 s leaves room.
    ASSERT_GE(restStarts.size(), 5u);
    // The run may stop in the middle of the last rest, so one end may be missing. The loop below
    // stops one short of the last start and so stays inside restEnds.
    ASSERT_GE(restEnds.size(), restStarts.size() - 1);
    // A change shows up only at the next frame, so each end of a measured phase may be late by up
    // to a frame.
    const double slack = 2 * BotWorld::FRAME;
    // Walking phases of 8 to 12 s (nothing in sight, so the clock runs), then 2 to 4 s of rest.
    double walkFrom = 0.0;
    for (size_t i = 0; i + 1 < restStarts.size(); ++i) {
        EXPECT_GE(restStarts[i] - walkFrom, 8.0 - slack) << "walk " << i;
        EXPECT_LE(restStarts[i] - walkFrom, 12.0 + slack) << "walk " << i;
        EXPECT_GE(restEnds[i] - restStarts[i], 2.0 - slack) << "rest " << i;
        EXPECT_LE(restEnds[i] - restStarts[i], 4.0 + slack) << "rest " << i;
        walkFrom = restEnds[i];
    }
    EXPECT_FALSE(anim.Bool("IsRun")) << "nothing to run from";
    EXPECT_GE(reached.size(), 2u) << "it walks from patrol point to patrol point";
}

TEST(LobbyAI, AHumanBotFleesFromWhatIsWithinItsDetectionRangeAndNothingBeyond) {
    // The island's humans notice the T-Rex within 12 m; the stand-in is a ball of 0.1 m.
    struct Case {
        // With the ball's 0.1 m taken off, 12.3 m is still outside at 12.2 m, so 11.8 and 12.3
        // bracket the 12 m range closely.
        float distance;
        bool flees;
    } const cases[] = {{4.0f, true}, {11.8f, true}, {12.3f, false}, {25.0f, false}};
    for (const Case& c : cases) {
        BotWorld w;
        LobbyAI& bot = w.Bot(false, w.Zone({MEADOW}), 9);
        w.Step();
        const Vec3 start = bot.transform().Position();
        const Vec3 threatAt = start + Vec3(c.distance, 0.0f, 0.0f); // east of it
        w.AddThreat(threatAt);
        bool sawIt = false, ran = false;
        std::optional<Vec3> fleeingTo;
        // The flags keep what was true on any frame, and fleeingTo keeps only the first
        // destination, so a later change of plan cannot alter the checks.
        w.Run(0.5, [&](double) {
            sawIt = sawIt || bot.isFindTarget;
            ran = ran || (bot.isRun && bot.anim->Bool("IsRun"));
            if (bot.isFindTarget && !fleeingTo) fleeingTo = bot.Agent()->Destination();
        });
        EXPECT_EQ(sawIt, c.flees) << c.distance;
        if (!c.flees) continue;
        EXPECT_TRUE(ran) << "with stamina left a fleeing bot runs";
        EXPECT_LT(fleeingTo->x, start.x - 20.0f) << "it heads away, west";
        w.Run(2.5);
        // The threat stands still, so the gap must grow by over 7 m in the 3 s run so far: from 4
        // m to more than 11 m.
        EXPECT_GT(FlatDistance(bot.transform().Position(), threatAt), c.distance + 7.0f) << c.distance;
    }
}

TEST(LobbyAI, RunningSpendsStaminaUntilTheHuntedBotWalksAndNeverRests) {
    BotWorld w;
    LobbyAI& bot = w.Bot(false, w.Zone({MEADOW}), 3); // drains 100 in 5 s running, refills in 10 s standing
    w.Step();
    auto threat = w.AddThreat(bot.transform().Position() + Vec3(6.0f, 0.0f, 0.0f));
    bool rested = false;
    float staminaAt2 = 0.0f;
    // The T-Rex stays 6 m behind it the whole time.
    w.Run(9.0, [&](double t) {
        // Moving the threat along each frame keeps it inside the 12 m range and to the east, so
        // the bot cannot end the hunt by outrunning it.
        w.MoveThreat(threat, bot.transform().Position() + Vec3(6.0f, 0.0f, 0.0f));
        rested = rested || bot.Resting();
        if (std::abs(t - 2.0) < BotWorld::FRAME / 2) staminaAt2 = bot.stamina;
    });
    EXPECT_NEAR(staminaAt2, 100.0f - 2.0f * 20.0f, 4.0f) << "20 a second while running";
    EXPECT_LE(bot.stamina, 0.0f);
    // At ten ticks a second, a drain of 20 a second is 2 a tick: a bot with 0.5 left drops to
    // -1.5, and the rest of the margin is for rounding.
    EXPECT_GT(bot.stamina, -2.1f) << "at most one tick below zero";
    EXPECT_TRUE(bot.isFindTarget) << "still fleeing";
    EXPECT_FALSE(bot.isRun) << "but no longer running";
    EXPECT_FLOAT_EQ(bot.Agent()->Params().speed, bot.speed) << "at walking speed";
    EXPECT_TRUE(bot.isMove);
    EXPECT_FALSE(rested) << "a hunted bot's walking clock stands still";

    // Threat gone: each stamina tick from now on refills 1 (10 a second) standing and nothing walking.
    w.MoveThreat(threat, Ground(-150.0f, -70.0f));
    float last = bot.stamina;
    bool lastMoving = bot.isMove;
    int refills = 0, wrongChanges = 0;
    // A walk lasts at most 12 s and a rest at least 2 s, so the 25 s hold a rest, worth about 20
    // refills at ten a second.
    w.Run(25.0, [&](double) {
        if (bot.stamina != last) {
            // The last refill may be cut short by the maximum, as from 99.5 to 100, so reaching
            // maxStamina counts as one too.
            const bool refill = std::abs(bot.stamina - last - 1.0f) < 1e-3f || bot.stamina == bot.maxStamina;
            refills += refill ? 1 : 0;
            wrongChanges += refill && !lastMoving ? 0 : 1;
        }
        last = bot.stamina;
        lastMoving = bot.isMove;
    });
    EXPECT_FALSE(bot.isFindTarget);
    EXPECT_GT(refills, 10) << "it stood and rested";
    EXPECT_EQ(wrongChanges, 0);
}

TEST(LobbyAI, ARestingBotThatSeesTheTRexStaysUntilTheThreatIsGone) {
    BotWorld w;
    LobbyAI& bot = w.Bot(false, w.Zone({MEADOW, MEADOW_NORTH}), 21);
    ASSERT_TRUE(w.RunUntil([&] { return bot.Resting(); }, 14.0));
    const Vec3 stood = bot.transform().Position();
    auto threat = w.AddThreat(stood + Vec3(8.0f, 0.0f, 0.0f));
    w.Run(6.0); // longer than any rest: the walking phase starts again, but nothing resumes the agent
    EXPECT_TRUE(bot.isFindTarget);
    EXPECT_TRUE(bot.Agent()->IsStopped());
    EXPECT_TRUE(bot.Agent()->HasPath()) << "the flight is planned";
    EXPECT_LT(FlatDistance(bot.transform().Position(), stood), 0.01f);
    w.MoveThreat(threat, Ground(-150.0f, -70.0f));
    EXPECT_TRUE(w.RunUntil([&] { return !bot.Agent()->IsStopped(); }, 10.5))
        << "the next wander step resumes it";
}

TEST(LobbyAI, TheTRexCatchesAHumanBotThatDiesAndLeavesItsBody) {
    BotWorld w;
    LobbyAI& human = w.Bot(false, w.Zone({MEADOW}), 4);
    // A resting bot that sees a T-Rex stays where it is, so waiting for a rest gives the T-Rex
    // prey that does not run.
    ASSERT_TRUE(w.RunUntil([&] { return human.Resting(); }, 14.0));
    // The behaviour goes away with the death, so what is checked afterwards (the object, the
    // animator and the body id) is fetched while it still exists.
    engine::GameObject& body = human.gameObject();
    BotAnimator& humanAnim = *human.anim;
    const engine::BodyId humanCollider = human.collider;
    // The T-Rex arrives 14 m off, seeing all round so its random heading does not matter here.
    LobbyAI& dino = w.Bot(true, w.Zone({Ground(-16.0f, -60.0f)}), 8, [](LobbyAI& ai) { ai.angle = 360.0f; });
    const size_t agentsBefore = engine::Navigation(*w.world).AgentCount();
    auto humanRef = human.SelfRef<LobbyAI>();
    // The self reference turns empty once the component is gone, so it is tested before it is
    // used; either sign counts as the death.
    ASSERT_TRUE(w.RunUntil([&] { return !humanRef || humanRef->IsDead(); }, 20.0));
    const Vec3 fellAt = body.transform().Position();
    // The dead bot may still carry its component on the frame that ends the wait; one more step
    // lets the removal finish.
    w.Step();
    EXPECT_EQ(body.GetComponent<LobbyAI>(), nullptr) << "the behaviour is gone";
    EXPECT_EQ(body.layer, engine::layers::DEFAULT);
    EXPECT_EQ(humanAnim.TriggerCount("Death"), 1);
    EXPECT_FALSE(engine::Physics(*w.world).Contains(humanCollider));
    EXPECT_EQ(engine::Navigation(*w.world).AgentCount(), agentsBefore - 1);
    // The T-Rex pauses, then wanders back toward its patrol point; the body stays where it fell.
    const Vec3 dinoAtKill = dino.transform().Position();
    w.Run(6.0);
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_LT(FlatDistance(body.transform().Position(), fellAt), 1e-4f);
    EXPECT_FALSE(dino.isFindTarget);
    EXPECT_GT(FlatDistance(dino.transform().Position(), dinoAtKill), 1.0f) << "its routines came back";
    EXPECT_EQ(humanAnim.TriggerCount("Death"), 1);
}

TEST(LobbyAI, AFleeingHumanBotIsRunDownOnceItTires) {
    BotWorld w;
    LobbyAI& human = w.Bot(false, w.Zone({MEADOW}), 12);
    LobbyAI& dino = w.Bot(true, w.Zone({Ground(-16.0f, -60.0f)}), 6, [](LobbyAI& ai) { ai.angle = 360.0f; });
    auto humanRef = human.SelfRef<LobbyAI>();
    // Both flags are gathered on the way, because a caught human may no longer be there to ask
    // afterwards.
    bool fled = false, tired = false;
    const bool caught = w.RunUntil(
        [&] {
            if (!humanRef || humanRef->IsDead()) return true;
            fled = fled || (humanRef->isFindTarget && humanRef->isRun);
            tired = tired || (humanRef->isFindTarget && humanRef->stamina <= 0.0f);
            return false;
        },
        60.0);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(fled) << "it ran while it could";
    EXPECT_TRUE(tired) << "and was caught walking";
    EXPECT_FALSE(dino.IsDead());
}

TEST(LobbyAI, TheTRexSearchesItsConeFarAndAllRoundOnlyClose) {
    // The island's T-Rex: 90 degree cone, 25 m; prey anywhere within 7 m. It stands facing +z.
    struct Case {
        // The cases bracket each limit: 40 and 60 degrees lie either side of the half cone of 45,
        // 10 and 5 m behind it lie either side of 7 m, and 27 m is past the 25 m reach.
        float degrees, distance;
        bool found;
    } const cases[] = {{0.0f, 20.0f, true},    {40.0f, 20.0f, true}, {60.0f, 20.0f, false},
                       {180.0f, 10.0f, false}, {180.0f, 5.0f, true}, {0.0f, 27.0f, false}};
    for (const Case& c : cases) {
        BotWorld w;
        LobbyAI& dino = w.Bot(true, w.Zone({MEADOW}), 2);
        w.Step();
        // The bot's own heading is random, so it is set to face +z before the angles are measured
        // from it.
        dino.transform().SetRotation(engine::IdentityRotation());
        const float r = glm::radians(c.degrees);
        // Zero degrees is +z and 90 is +x: 60 degrees at 20 m puts the prey about 17.3 m to the
        // side and 10 m ahead.
        w.AddThreat(dino.transform().Position() + Vec3(std::sin(r), 0.0f, std::cos(r)) * c.distance,
                    engine::layers::HUMAN_CHAR);
        bool found = false;
        w.Run(0.3, [&](double) { found = found || dino.isFindTarget; });
        EXPECT_EQ(found, c.found) << c.degrees << " degrees at " << c.distance;
    }
}

TEST(LobbyAI, ATRexTouchingAHumanThatIsNoBotLeavesItAlone) {
    BotWorld w;
    LobbyAI& dino = w.Bot(true, w.Zone({MEADOW}), 2);
    w.Step();
    // This object has the human layer but no LobbyAI, so the T-Rex can find it as prey, yet has no
    // bot to kill on contact.
    auto person =
        w.AddThreat(dino.transform().Position() + Vec3(1.0f, 0.5f, 0.0f), engine::layers::HUMAN_CHAR);
    w.Run(2.0);
    EXPECT_TRUE(person.obj->ActiveSelf());
    EXPECT_EQ(person.obj->layer, engine::layers::HUMAN_CHAR);
    EXPECT_TRUE(engine::Physics(*w.world).Contains(person.body));
    EXPECT_FALSE(dino.IsDead());
    EXPECT_TRUE(dino.isFindTarget) << "it is still prey to look at";
}

} // namespace
} // namespace moorwake::game
