// The autopilot's decisions from hand-made views: steering that the character's own motion rule follows,
// walks around a wall on a small mesh, what a human goes for, when it throws, flees and drinks, and how
// the T-Rex hunts, bites and roars within its buttons' cool-downs.
#include "../../engine/nav/NavTestMaps.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "game/character/AutopilotBrain.h"
#include "game/character/CharMotion.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace moorwake::game {
namespace {

using engine::Vec3;

constexpr float DT = 0.02f;

std::unique_ptr<engine::NavMesh> Mesh(const engine::NavGeometry& g) {
    const engine::NavBuildResult built = engine::BuildNavMeshData(g, engine::NavSettings{});
    EXPECT_TRUE(built.ok()) << built.error;
    std::string error;
    auto mesh = engine::NavMesh::Load(built.data, error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

AutopilotView HumanAt(Vec3 at) {
    AutopilotView v;
    v.inPlay = true;
    v.cageOpen = true;
    v.position = at;
    return v;
}

AutopilotView DinoAt(Vec3 at) {
    AutopilotView v = HumanAt(at);
    v.isHuman = false;
    v.sight = 8.0f;
    v.attackCoolTime = 1.5f;
    v.held = ItemType::TrexSkill;
    return v;
}

// The world direction the character's own motion rule walks for a command, its heading snapping at once.
Vec3 WalkedDirection(const CharCommand& c, float viewYaw) {
    CharMotionInput in;
    in.viewYaw = viewYaw;
    in.turnSpeed = 1.0f / DT;
    CharMotionState s;
    const CharMotionState next = StepMotion(s, c, in, DT, [](Vec3 m) {
        return MoveResult{Vec3(m.x, 0.0f, m.z), true};
    });
    return glm::normalize(Vec3(next.position.x, 0.0f, next.position.z));
}

// The brain walking a body for up to `seconds`; `blocked` says where the body cannot be. Against it the
// body slides along one axis, as a character controller slides along a wall.
struct WalkResult {
    Vec3 end;
    float touching = 0.0f; // seconds spent pressing against something
    bool arrived = false;
};
WalkResult Walk(AutopilotBrain& brain, AutopilotView v, Vec3 goal, float seconds,
                const std::function<bool(Vec3)>& blocked) {
    WalkResult r;
    for (float t = 0.0f; t < seconds; t += DT) {
        const CharCommand c = brain.Think(v, DT);
        v.viewYaw = std::fmod(v.viewYaw + c.sightYaw + 360.0f, 360.0f);
        if (c.move != engine::Vec2(0.0f)) {
            const Vec3 p = v.position;
            const Vec3 next = p + WalkedDirection(c, v.viewYaw) * (c.run ? 4.0f : 2.0f) * DT;
            if (!blocked(next)) {
                v.position = next;
            } else {
                r.touching += DT;
                if (!blocked({next.x, 0.0f, p.z})) {
                    v.position = {next.x, 0.0f, p.z};
                } else if (!blocked({p.x, 0.0f, next.z})) {
                    v.position = {p.x, 0.0f, next.z};
                }
            }
        }
        if (autopilot::FlatDistance(v.position, goal) < 0.5f) {
            r.arrived = true;
            break;
        }
    }
    r.end = v.position;
    return r;
}

TEST(AutopilotSteering, TheMotionRuleWalksWhereTheBrainPoints) {
    struct Case {
        Vec3 dir;
        float viewYaw;
    };
    for (const Case& k : {Case{{0, 0, 1}, 0.0f}, Case{{1, 0, 0}, 0.0f}, Case{{1, 0, 0}, 90.0f},
                          Case{{-1, 0, -1}, 200.0f}, Case{{0.3f, 0, -1}, 315.0f}}) {
        CharCommand c;
        c.move = autopilot::MoveInView(k.dir, k.viewYaw);
        EXPECT_NEAR(glm::length(c.move), 1.0f, 1e-4f);
        const Vec3 walked = WalkedDirection(c, k.viewYaw);
        EXPECT_GT(glm::dot(walked, glm::normalize(k.dir)), 0.999f)
            << k.dir.x << "," << k.dir.z << " yaw " << k.viewYaw;
    }
    EXPECT_EQ(autopilot::MoveInView({0, 5, 0}, 30.0f), engine::Vec2(0.0f)); // straight up is no walk
    EXPECT_FLOAT_EQ(autopilot::TurnBetween(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(autopilot::TurnBetween(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(autopilot::TurnBetween(0.0f, 180.0f), 180.0f);
}

TEST(AutopilotWalk, AHungryHumanWalksRoundAWallToTheFoodOnTheMesh) {
    const auto mesh = Mesh(engine::test::WalledField());
    // A body 0.4 m wide against the wall's box (0.5 m by 10 m half-sizes): where its centre cannot be.
    const auto inWall = [](Vec3 p) {
        const float dx = std::max(std::abs(p.x) - 0.5f, 0.0f);
        const float dz = std::max(std::abs(p.z) - 10.0f, 0.0f);
        return std::hypot(dx, dz) < 0.4f;
    };
    AutopilotView v = HumanAt({-5, 0, 0});
    v.hp = 60.0f;
    v.nav = mesh.get();
    const Vec3 food{5, 0, 0};
    v.pickups = {{food, ItemGroup::Food, ItemType::Food_Apple}};
    AutopilotBrain onMesh;
    const WalkResult around = Walk(onMesh, v, food, 15.0f, inWall);
    // Round the end of the wall, about 22 m at a walk, hardly brushing it.
    EXPECT_TRUE(around.arrived) << around.end.x << "," << around.end.z;
    EXPECT_LT(around.touching, 0.5f);
    // Without the mesh it walks straight into the wall and stays pressed against it.
    v.nav = nullptr;
    AutopilotBrain straight;
    EXPECT_GT(Walk(straight, v, food, 30.0f, inWall).touching, 1.5f);
}

TEST(AutopilotHuman, GoesForFoodWhenHungryForAnItemWhenEmptyHandedAndIgnoresItemsWhenHolding) {
    const Vec3 food{0, 0, 10};
    const Vec3 potion{0, 0, -3};
    struct Case {
        float hp;
        ItemType held;
        Vec3 expect;
    };
    for (const Case& k : {Case{50.0f, ItemType::None, food}, Case{100.0f, ItemType::None, potion},
                          Case{95.0f, ItemType::Active_GPS, food}}) {
        AutopilotView v = HumanAt({0, 0, 0});
        v.hp = k.hp;
        v.held = k.held;
        v.pickups = {{food, ItemGroup::Food, ItemType::Food_Meat},
                     {potion, ItemGroup::Active, ItemType::Active_Potion_SteamPack}};
        AutopilotBrain brain;
        const CharCommand c = brain.Think(v, DT);
        EXPECT_GT(glm::dot(WalkedDirection(c, v.viewYaw), glm::normalize(k.expect)), 0.99f)
            << "hp " << k.hp << " held " << static_cast<int>(k.held);
    }
    // Starving, it runs to the food; merely peckish, it walks and saves its stamina.
    AutopilotView starving = HumanAt({0, 0, 0});
    starving.hp = 30.0f;
    starving.pickups = {{food, ItemGroup::Food, ItemType::Food_Meat}};
    AutopilotBrain brain;
    EXPECT_TRUE(brain.Think(starving, DT).run);
}

TEST(AutopilotHuman, ThrowsAtTheTRexInRangeOncePerCooldownAndRunsFromItMeanwhile) {
    AutopilotView v = HumanAt({0, 0, 0});
    v.viewYaw = 120.0f;
    v.dino = Vec3(4, 0, 4); // heading 45, inside the human's 6 m throw
    AutopilotBrain brain;
    // Dealing the roles blocked the attack button for one cool-down: until then it runs away.
    CharCommand c = brain.Think(v, DT);
    EXPECT_FALSE(c.attack);
    EXPECT_LT(glm::dot(WalkedDirection(c, v.viewYaw), glm::normalize(*v.dino)), -0.5f);
    EXPECT_TRUE(c.run);
    int throws = 0;
    float firstAt = -1.0f;
    for (float t = DT; t < 2.0f * v.attackCoolTime + 1.0f; t += DT) {
        c = brain.Think(v, DT);
        if (!c.attack) continue;
        if (throws++ == 0) firstAt = t;
        // The press turns the view onto the T-Rex in the same step: the spear flies along it.
        EXPECT_NEAR(std::fmod(v.viewYaw + c.sightYaw + 360.0f, 360.0f), 45.0f, 1e-3f);
    }
    EXPECT_EQ(throws, 2);
    EXPECT_NEAR(firstAt, v.attackCoolTime, 2 * DT);
    // Out of range it holds its spear.
    AutopilotBrain ready;
    v.dino = Vec3(0, 0, 9);
    for (float t = 0.0f; t < v.attackCoolTime + 1.0f; t += DT)
        EXPECT_FALSE(ready.Think(v, DT).attack);
}

TEST(AutopilotHuman, GangsUpOnAHurtTRexWithOthersNearAndRunsFromAHaleOneOrWhenTooFew) {
    // The T-Rex 10 m away (heading 0), beyond the human's 6 m throw; others may stand near it.
    struct Case {
        const char* what;
        float dinoHpShare;
        int friendsNear;
        bool closesIn;
    };
    const Case cases[] = {
        {"hurt, with two others", 0.7f, 2, true},  {"hurt, with one other", 0.7f, 1, false},
        {"hale, with two others", 1.0f, 2, false}, {"nearly dead, alone", 0.2f, 0, false},
        {"hurt, alone", 0.7f, 0, false},
    };
    for (const Case& k : cases) {
        AutopilotView v = HumanAt({0, 0, 0});
        v.dino = Vec3(0, 0, 10);
        v.dinoHpShare = k.dinoHpShare;
        for (int i = 0; i < k.friendsNear; ++i)
            v.humans.push_back(Vec3(5.0f - 10.0f * static_cast<float>(i), 0, 12));
        AutopilotBrain brain;
        const CharCommand c = brain.Think(v, DT);
        const float toward = glm::dot(WalkedDirection(c, v.viewYaw), Vec3(0, 0, 1));
        if (k.closesIn) {
            EXPECT_GT(toward, 0.9f) << k.what;
        } else {
            EXPECT_LT(toward, -0.5f) << k.what;
        }
    }
    // Within its jaws' reach even a gang steps back.
    AutopilotView v = HumanAt({0, 0, 0});
    v.dino = Vec3(0, 0, 3);
    v.dinoHpShare = 0.2f;
    v.humans = {Vec3(2, 0, 4), Vec3(-2, 0, 4)};
    AutopilotBrain brain;
    EXPECT_LT(glm::dot(WalkedDirection(brain.Think(v, DT), v.viewYaw), Vec3(0, 0, 1)), -0.5f);
}

TEST(AutopilotHuman, UsesItsItemWhereItHelps) {
    struct Case {
        const char* what;
        ItemType held;
        float dinoDistance;
        float hp;
        float stamina;
        bool uses;
    };
    for (const Case& k : {
             Case{"grenade outside its own blast", ItemType::Bullet_Grenade, 5.5f, 100.0f, 100.0f, true},
             Case{"grenade that would hit the thrower", ItemType::Bullet_Grenade, 3.0f, 100.0f, 100.0f,
                  false},
             Case{"speed potion to escape", ItemType::Active_Potion_SteamPack, 9.0f, 80.0f, 100.0f, true},
             Case{"speed potion too costly at low HP", ItemType::Active_Potion_SteamPack, 9.0f, 30.0f, 100.0f,
                  false},
             Case{"stamina potion when tired and chased", ItemType::Active_Potion_Stamina, 9.0f, 80.0f, 10.0f,
                  true},
             Case{"stamina potion kept while fresh", ItemType::Active_Potion_Stamina, 9.0f, 80.0f, 90.0f,
                  false},
             Case{"locator in a quiet moment", ItemType::Active_GPS, 40.0f, 100.0f, 100.0f, true},
         }) {
        AutopilotView v = HumanAt({0, 0, 0});
        v.held = k.held;
        v.hp = k.hp;
        v.stamina = k.stamina;
        v.dino = Vec3(0, 0, k.dinoDistance);
        AutopilotBrain brain;
        bool used = false;
        // A freshly held item waits its second; the spear button stays blocked the whole time.
        for (float t = 0.0f; t < 1.5f; t += DT) {
            const CharCommand c = brain.Think(v, DT);
            EXPECT_FALSE(c.skill && t < AUTOPILOT_ITEM_COOLDOWN - DT) << k.what;
            used = used || c.skill;
        }
        EXPECT_EQ(used, k.uses) << k.what;
    }
}

TEST(AutopilotHuman, FleesAlongTheMeshWhenAWallStandsStraightAway) {
    const auto mesh = Mesh(engine::test::WalledField());
    AutopilotView v = HumanAt({-1.5f, 0, 0}); // the wall is right behind it, seen from the T-Rex
    v.nav = mesh.get();
    const Vec3 dino{-8, 0, 0};
    const Vec3 goal = autopilot::FleeGoal(v, dino);
    EXPECT_GT(autopilot::FlatDistance(goal, v.position), 5.0f);
    EXPECT_LT(goal.x, -0.9f); // along the wall, not through it
    EXPECT_GT(autopilot::FlatDistance(goal, dino), autopilot::FlatDistance(v.position, dino));
    // In the open the escape is straight away.
    AutopilotView open = HumanAt({-10, 0, 5});
    open.nav = mesh.get();
    const Vec3 away = autopilot::FleeGoal(open, {-10, 0, 10});
    EXPECT_NEAR(away.x, -10.0f, 0.5f);
    EXPECT_NEAR(away.z, -5.0f, 0.5f);
}

TEST(AutopilotDino, WaitsInItsCageThenChasesTheNearestHumanAndBitesWithinItsCooldown) {
    AutopilotView v = DinoAt({0, 0, 0});
    v.humans = {{10, 0, 0}, {0, 0, -2}};
    v.cageOpen = false;
    AutopilotBrain brain;
    EXPECT_EQ(brain.Think(v, DT), CharCommand{});
    v.cageOpen = true;
    int bites = 0;
    for (float t = 0.0f; t < 3.1f; t += DT) {
        const CharCommand c = brain.Think(v, DT);
        EXPECT_GT(glm::dot(WalkedDirection(c, v.viewYaw), Vec3(0, 0, -1)), 0.99f); // the nearer one
        bites += c.attack ? 1 : 0;
    }
    EXPECT_EQ(bites, 3); // at once, then every 1.5 s
    // Biting or thrown down, it does not press.
    v.canAct = false;
    AutopilotBrain stunned;
    EXPECT_FALSE(stunned.Think(v, DT).attack);
}

TEST(AutopilotDino, RoarsAtHumansWithinSightOnceItsCooldownHasRun) {
    AutopilotView v = DinoAt({0, 0, 0});
    v.humans = {{0, 0, 6}};
    AutopilotBrain brain;
    float roaredAt = -1.0f;
    for (float t = 0.0f; t < AUTOPILOT_ROAR_COOLDOWN + 1.0f && roaredAt < 0.0f; t += DT) {
        if (brain.Think(v, DT).skill) roaredAt = t;
    }
    EXPECT_NEAR(roaredAt, AUTOPILOT_ROAR_COOLDOWN, 2 * DT);
    // Nobody within sight: no roar.
    AutopilotBrain far;
    v.humans = {{0, 0, 20}};
    for (float t = 0.0f; t < AUTOPILOT_ROAR_COOLDOWN + 1.0f; t += DT)
        EXPECT_FALSE(far.Think(v, DT).skill);
}

TEST(AutopilotBrainStates, OutOfPlayOrDeadItStandsAndAGhostWanders) {
    engine::Random rand(3);
    AutopilotView v = HumanAt({0, 0, 0});
    v.rand = &rand;
    v.dino = Vec3(0, 0, 3);
    v.inPlay = false;
    AutopilotBrain brain;
    EXPECT_EQ(brain.Think(v, DT), CharCommand{});
    v.inPlay = true;
    v.isDead = true;
    EXPECT_EQ(brain.Think(v, DT), CharCommand{});
    v.isGhost = true;
    const CharCommand c = brain.Think(v, DT);
    EXPECT_NE(c.move, engine::Vec2(0.0f));
    EXPECT_FALSE(c.attack || c.skill || c.run);
}

} // namespace
} // namespace moorwake::game
