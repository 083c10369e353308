// A character's fixed step: the same states whatever order its components were made in, the step's own
// command walked in that step, the emotes' lock and delay, and the eaten human's camera ride counted in
// fixed steps.
#include "CharFixture.h"

#include "game/character/CharAttackArea.h"
#include "game/character/CharCalls.h"
#include "game/character/CharRules.h"
#include "game/character/CharStep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace moorwake::game {
namespace {

// What a character is after a step, written out so two runs compare at a glance.
std::string Snapshot(const CharState& s) {
    char line[400];
    std::snprintf(
        line, sizeof line,
        "pos %.4f %.4f %.4f head %.3f run %d move %d drained %d | hp %.3f stamina %.3f slow %.2f/%.2f | "
        "static %d %.3f | stun %d %.3f push %d throw %d | yaw %.2f",
        s.motion.position.x, s.motion.position.y, s.motion.position.z, s.motion.heading, s.motion.isRun,
        s.motion.isMove, s.motion.isDrained, s.vitals.hp, s.vitals.stamina, s.vitals.slowValue,
        s.vitals.slowTime, s.locks.isStatic, s.locks.staticLeft, s.combat.isStun, s.combat.stunTime,
        s.combat.knockBack.has_value(), s.combat.pendingThrow.has_value(), s.rig.yaw);
    return line;
}

enum class Part { Sim, Movement, Combat, AttackArea };

// One human on the floor, its parts made in `order`, through one scripted second and a half: it runs
// while turning its view, is slowed, takes a stunning hit, is knocked back, throws (and so is locked), and
// runs on. The snapshots after every step.
std::vector<std::string> RunScript(const std::array<Part, 4>& order) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    auto& o = world->CreateObject("Human");
    o.transform().SetPosition({0.0f, 0.0f, 0.0f});
    const CharData data = LoadCharData(CharType::Human);
    auto command = std::make_shared<CharCommand>();
    CharSim* sim = nullptr;
    CharCombat* combat = nullptr;
    for (const Part p : order) {
        switch (p) {
        case Part::Sim:
            sim = &o.AddComponentWith<CharSim>([&](CharSim& s) {
                s.charData = data;
                s.command = test::CommandOf(command);
            });
            break;
        case Part::Movement:
            o.AddComponentWith<CharMovement>([&](CharMovement& m) { m.charData = data; });
            break;
        case Part::Combat:
            combat = &o.AddComponentWith<CharCombat>([&](CharCombat& k) {
                k.charType = CharType::Human;
                k.sight = data.sight;
            });
            break;
        case Part::AttackArea:
            o.AddComponentWith<CharAttackArea>([](CharAttackArea& a) { a.radius = 4.0f; });
            break;
        }
    }
    StartHunger(sim->Change());
    StartStamina(sim->Change());
    std::vector<std::string> out;
    const float dt = world->GetTime().fixedDeltaTime;
    const int steps = static_cast<int>(1.5f / dt);
    for (int i = 0; i < steps; ++i) {
        command->move = {0.3f, 0.95f};
        command->move = glm::normalize(command->move);
        command->run = true;
        command->sightYaw = 0.8f;
        if (i == 5) SetSlow(sim->Change(), 50, 0.4f);
        if (i == 12) combat->ReceiveTakeDamage(10.0f, 0.2f);
        if (i == 30) combat->ReceiveTakeDmgByHuman({0.0f, 0.0f, -3.0f}, ItemType::None);
        if (i == 60)
            combat->ReceiveThrow(ItemType::Bullet_Spear, sim->State().motion.position, {5.0f, 0.0f, 9.0f},
                                 {0.5f, 0.0f, 0.8f});
        world->Step(static_cast<double>(dt));
        out.push_back(Snapshot(sim->State()));
    }
    return out;
}

TEST(CharStepTest, EveryOrderOfTheCharactersPartsStepsTheSameStates) {
    std::array<Part, 4> order{Part::Sim, Part::Movement, Part::Combat, Part::AttackArea};
    const std::vector<std::string> first = RunScript(order);
    ASSERT_FALSE(first.empty());
    // The script did what it says: the character moved, was stunned, pushed and locked along the way.
    const auto saw = [&](const char* what) {
        return std::any_of(first.begin(), first.end(),
                           [&](const std::string& s) { return s.find(what) != s.npos; });
    };
    EXPECT_TRUE(saw("stun 1")) << first.back();
    EXPECT_TRUE(saw("push 1"));
    EXPECT_TRUE(saw("static 1"));
    EXPECT_TRUE(saw("throw 1"));
    EXPECT_NE(first.front().substr(0, 30), first.back().substr(0, 30)) << "it went somewhere";
    int orders = 1;
    while (std::next_permutation(order.begin(), order.end(), [](Part a, Part b) { return a < b; })) {
        ++orders;
        const std::vector<std::string> again = RunScript(order);
        ASSERT_EQ(again.size(), first.size());
        for (size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ(again[i], first[i]) << "order " << orders << ", step " << i;
    }
    EXPECT_EQ(orders, 24);
}

TEST(CharStepTest, AStepWalksOnTheCommandItIsGiven) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    test::Character c = test::AddCharacter(*world, CharType::Human, {0.0f, 0.0f, 0.0f});
    test::StepFor(*world, 0.2f); // settle on the ground
    const float dt = world->GetTime().fixedDeltaTime;
    const engine::Vec3 from = c.sim->State().motion.position;
    c.command->move = {0.0f, 1.0f};
    world->Step(static_cast<double>(dt));
    const engine::Vec3 once = c.sim->State().motion.position;
    EXPECT_TRUE(c.sim->State().motion.isMove) << "moving on the first step of the command";
    EXPECT_NEAR(once.z - from.z, LoadCharData(CharType::Human).speed * dt, 0.01f);
    // Let go: that very step stands.
    c.command->move = {0.0f, 0.0f};
    c.command->stop = true;
    world->Step(static_cast<double>(dt));
    EXPECT_FALSE(c.sim->State().motion.isMove);
    EXPECT_LT(test::FlatDistance(c.sim->State().motion.position, once), 1e-4f);

    // The rule alone, with a body that goes where it is told.
    CharState s = StartState(LoadCharData(CharType::Human), {0.0f, 0.0f, 0.0f}, 0.0f);
    CharCommand forward;
    forward.move = {1.0f, 0.0f};
    CharStepWorld free;
    free.move = [&s](engine::Vec3 m) {
        return MoveResult{s.motion.position + engine::Vec3(m.x, 0.0f, m.z), true};
    };
    StepCharacter(s, forward, LoadCharData(CharType::Human), free, dt);
    EXPECT_GT(s.motion.position.x, 0.0f) << "this step's command, not the last one's";
}

// Steps a lone state for `seconds`.
void StepState(CharState& s, float seconds, const CharStepWorld& w = {}) {
    const CharData data = LoadCharData(CharType::Human);
    const float dt = 0.02f;
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
        StepCharacter(s, CharCommand{}, data, w, dt);
}

TEST(CharStepTest, EmotesLockBrieflyAndTheButtonsWaitASecond) {
    struct Case {
        EmoteType type;
        const char* trigger; // none for a sad face
        bool locks;
    };
    for (const Case k : {Case{EmoteType::Smile, "Emote_Hi", true},
                         Case{EmoteType::Dance, "Emote_Dance", true}, Case{EmoteType::Sad, nullptr, false}}) {
        const std::string label(ToName(k.type));
        CharState s = StartState(LoadCharData(CharType::Human), {}, 0.0f);
        ASSERT_TRUE(MayEmote(s));
        const auto trigger = Emote(s, k.type);
        EXPECT_EQ(trigger.has_value(), k.trigger != nullptr) << label;
        if (trigger && k.trigger) {
            EXPECT_STREQ(*trigger, k.trigger) << label;
        }
        EXPECT_EQ(s.locks.isStatic, k.locks) << label;
        EXPECT_FALSE(MayEmote(s)) << label;
        StepState(s, 0.32f);
        EXPECT_FALSE(s.locks.isStatic) << label << ": the lock is 0.3 s";
        EXPECT_FALSE(MayEmote(s)) << label << ": the buttons wait a second";
        StepState(s, 0.7f);
        EXPECT_TRUE(MayEmote(s)) << label;
    }
    // An emote during a longer lock does not lengthen it, and the buttons do nothing while locked.
    CharState s = StartState(LoadCharData(CharType::Human), {}, 0.0f);
    AddStatic(s, 2.0f);
    EXPECT_FALSE(MayEmote(s));
    Emote(s, EmoteType::Smile);
    EXPECT_FLOAT_EQ(s.locks.staticLeft, 2.0f);
    StepState(s, 1.98f);
    EXPECT_TRUE(s.locks.isStatic);
    StepState(s, 0.04f);
    EXPECT_FALSE(s.locks.isStatic);

    // Where it arrives, an index that names no emote is refused.
    EXPECT_TRUE(ReadCall<EmoteCall>({int32_t{2}}).has_value());
    EXPECT_FALSE(ReadCall<EmoteCall>({int32_t{3}}).has_value());
    EXPECT_FALSE(ReadCall<EmoteCall>({int32_t{-1}}).has_value());
}

TEST(CharStepTest, TheEatenHumansCameraRidesToTheJawsForItsTimeAndLandsInTheStomach) {
    CharState s = StartState(LoadCharData(CharType::Human), {0.0f, 0.0f, 0.0f}, 0.0f);
    const DeathSteps steps = DeathStepsFor(CharType::Human, DeathType::Be_Hunted, true);
    ApplyDeath(s);
    BeginGhost(s, steps);
    ASSERT_TRUE(s.death.riding);
    EXPECT_EQ(s.rig.mode, CameraMode::Stopped);
    const RideTarget rex{{6.0f, 3.0f, 8.0f}, {6.0f, 0.0f, 10.0f}, {6.0f, 1.0f, 9.0f}};
    engine::Vec3 landed{0.0f};
    CharStepWorld w;
    w.move = [&s](engine::Vec3) { return MoveResult{s.motion.position, true}; }; // standing on a floor
    w.rideTarget = [&] { return std::optional<RideTarget>(rex); };
    w.teleport = [&](engine::Vec3 p) { landed = p; };
    StepState(s, 1.0f, w);
    EXPECT_TRUE(s.death.riding);
    EXPECT_LT(glm::length(s.rig.position - rex.jaws), 0.1f) << "the camera closed on the jaws";
    EXPECT_TRUE(s.locks.isStatic) << "held still while it turns ghost";
    StepState(s, 0.72f, w);
    EXPECT_FALSE(s.death.riding);
    EXPECT_EQ(s.rig.mode, CameraMode::ThirdPerson);
    EXPECT_EQ(landed, rex.stomach);
    EXPECT_EQ(s.motion.position, rex.stomach);
    EXPECT_TRUE(s.death.isGhost);
    EXPECT_FALSE(s.locks.isStatic);
    EXPECT_FLOAT_EQ(s.vitals.speed, GHOST_SPEED);

    // A starved human turns ghost where it stands, without the ride.
    CharState starved = StartState(LoadCharData(CharType::Human), {1.0f, 0.0f, 1.0f}, 0.0f);
    ApplyDeath(starved);
    BeginGhost(starved, DeathStepsFor(CharType::Human, DeathType::Starve, true));
    EXPECT_FALSE(starved.death.riding);
    StepState(starved, 1.72f, w);
    EXPECT_TRUE(starved.death.isGhost);
    EXPECT_EQ(starved.rig.mode, CameraMode::ThirdPerson);
}

} // namespace
} // namespace moorwake::game
