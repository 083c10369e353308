// Rigid bodies, triggers, handles and the World's fixed step driving the physics.
#include "engine/core/World.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldPhysics.h"

#include <gtest/gtest.h>

namespace moorwake::engine {
namespace {

// Each test fills a physics world of its own with bodies from small descriptors, advances it in
// fixed steps and compares poses, velocities or recorded callbacks with values worked out by hand.
// Most tests step the PhysicsWorld directly by DT, 0.02 s; those that build a World get its
// physics through Physics(world) and let World::Step drive it. Characters are moved just before
// the step that reports their contacts. Callbacks write into locals captured by reference, so
// those locals must outlive the stepping.
constexpr float DT = 1.0f / 50.0f;

TEST(BodyTest, ForcesVelocitiesAndKinematicBodies) {
    PhysicsWorld p;
    RigidBodyDesc d;
    d.shape = CollisionShape::Sphere(0.5f);
    d.mass = 2.0f;
    d.useGravity = false;
    const BodyId pushed = p.AddRigidBody(d);
    for (int i = 0; i < 50; ++i) {
        // A force acts for one step only, so it is given again each time: 10 / 2 × 0.02 adds 0.1
        // m/s a step, 5 m/s after 50. Forces that stayed on would pile up to 127.5 m/s.
        p.AddForce(pushed, {10.0f, 0.0f, 0.0f});
        p.Step(DT);
    }
    EXPECT_NEAR(p.Velocity(pushed).x, 5.0f, 0.01f) << "F / m × 1 s";
    EXPECT_NEAR(p.BodyPose(pushed).position.y, 0.0f, 1e-4f) << "no gravity";
    // An impulse changes the velocity at once, without a step: 4 / 2 = 2 m/s.
    p.AddImpulse(pushed, {0.0f, 4.0f, 0.0f});
    EXPECT_NEAR(p.Velocity(pushed).y, 2.0f, 1e-4f);

    RigidBodyDesc k;
    k.kinematic = true;
    k.shape = CollisionShape::Box(Vec3(0.5f));
    k.pose.position = {0.0f, 10.0f, 0.0f};
    const BodyId platform = p.AddRigidBody(k);
    RigidBodyDesc falling;
    falling.pose.position = {5.0f, 10.0f, 0.0f};
    const BodyId stone = p.AddRigidBody(falling);
    // 25 steps are half a second, a fall of 1.23 m. Summing speed step by step gives a slightly
    // different distance than the formula, hence the 0.1 tolerance. The platform keeps its height
    // although gravity was not switched off for it.
    for (int i = 0; i < 25; ++i)
        p.Step(DT);
    EXPECT_NEAR(p.BodyPose(platform).position.y, 10.0f, 1e-4f);
    EXPECT_NEAR(p.BodyPose(stone).position.y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    p.SetKinematicPose(platform, {{1.0f, 10.0f, 0.0f}, {}});
    p.Step(DT);
    EXPECT_NEAR(p.BodyPose(platform).position.x, 1.0f, 1e-4f);
}

TEST(BodyTest, AFastContinuousProjectileStopsAtWhatItHitsAndReportsIt) {
    for (const bool atDino : {false, true}) {
        PhysicsWorld p;
        BodyId target;
        if (atDino) {
            ControllerDesc rex;
            rex.radius = 1.0f;
            rex.height = 3.0f;
            // Feet at -1.5 and a height of 3 centre the capsule on the spear's line, and a radius
            // of 1 puts its near side at x 10, level with the wall of the other case.
            rex.footPosition = {11.0f, -1.5f, 0.0f};
            rex.info.layer = layers::DINO_CHAR;
            target = p.AddController(rex);
        } else {
            target = p.AddStatic(CollisionShape::Box({0.02f, 3.0f, 3.0f}), {{10.0f, 0.0f, 0.0f}, {}},
                                 {layers::DEFAULT, "", {}});
        }
        std::vector<Contact> contacts;
        RigidBodyDesc spear;
        spear.shape = CollisionShape::Sphere(0.05f);
        spear.mass = 0.5f;
        spear.velocity = {150.0f, 0.0f, 0.0f}; // 3 m a step: far more than the wall is thick
        // Without sweeping, the steps would end at x 3, 6, 9 and 12, and none of these touches a
        // wall 0.04 thick at x 10.
        spear.continuous = true;
        spear.useGravity = false;
        spear.info.layer = layers::BULLET;
        spear.onCollision = [&](const Contact& c) { contacts.push_back(c); };
        const BodyId s = p.AddRigidBody(spear);
        for (int i = 0; i < 20; ++i)
            p.Step(DT);
        EXPECT_LT(p.BodyPose(s).position.x, 10.0f) << "it did not pass through; at the dino: " << atDino;
        ASSERT_FALSE(contacts.empty()) << atDino;
        EXPECT_EQ(contacts[0].self, s);
        EXPECT_EQ(contacts[0].other, target);
        EXPECT_EQ(contacts[0].otherLayer, atDino ? layers::DINO_CHAR : layers::DEFAULT);
    }
}

TEST(BodyTest, TriggersReportEnterStayAndExitOfThingsThatMove) {
    PhysicsWorld p;
    p.AddStatic(CollisionShape::Box({20.0f, 0.5f, 20.0f}), {{0.0f, -0.5f, 0.0f}, {}},
                {layers::TERRAIN, "", {}});
    std::vector<std::pair<char, BodyId>> log;
    TriggerCallbacks calls;
    calls.onEnter = [&](const Contact& c) { log.emplace_back('e', c.other); };
    calls.onStay = [&](const Contact& c) { log.emplace_back('s', c.other); };
    calls.onExit = [&](const Contact& c) { log.emplace_back('x', c.other); };
    // A zone standing on the floor: the floor itself is never reported.
    p.AddTrigger(CollisionShape::Box({1.0f, 1.0f, 1.0f}), {{3.0f, 1.0f, 0.0f}, {}},
                 {layers::DEFAULT, "Water", {}}, calls);
    ControllerDesc d;
    d.footPosition = {0.0f, 0.0f, 0.0f};
    const BodyId c = p.AddController(d);
    for (int i = 0; i < 120; ++i) {
        // 0.08 m a step makes 9.6 m in 120 steps, enough to cross the zone and leave it well
        // before the loop ends. The downward part holds the character on the floor.
        p.Move(c, {4.0f * DT, -0.2f, 0.0f});
        p.Step(DT);
    }
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), std::make_pair('e', c));
    EXPECT_EQ(log.back(), std::make_pair('x', c));
    // Inside from x 1.6 to 4.4: 2.8 m at 4 m/s, 35 steps; stays on all but the first.
    const auto stays = std::count_if(log.begin(), log.end(), [](const auto& e) { return e.first == 's'; });
    EXPECT_NEAR(static_cast<double>(stays), 34.0, 2.0);
    // Two entries besides the stays means exactly one enter and one exit: no contact is reported
    // twice, and the floor adds none.
    EXPECT_EQ(log.size(), static_cast<size_t>(stays) + 2u);

    // A body resting inside, then disabled: it left without a word; enabled again, it enters again.
    log.clear();
    RigidBodyDesc ball;
    ball.shape = CollisionShape::Sphere(0.3f);
    ball.pose.position = {3.0f, 0.3f, 0.0f};
    const BodyId b = p.AddRigidBody(ball);
    p.Step(DT);
    // Disabling must not produce an exit, so game code that counts on matching enters and exits
    // has to handle this case itself. The two entries below come from the first and third steps.
    p.SetEnabled(b, false);
    p.Step(DT);
    p.SetEnabled(b, true);
    p.Step(DT);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], std::make_pair('e', b));
    EXPECT_EQ(log[1], std::make_pair('e', b));
}

TEST(BodyTest, RemovingBodiesFromTheirOwnCallbacksIsSafeAndStaleHandlesStayStale) {
    PhysicsWorld p;
    // Declared ahead of the callbacks because onEnter captures it by reference; AddTrigger fills
    // it in before the first step can call them.
    BodyId zone;
    int entered = 0;
    TriggerCallbacks calls;
    calls.onEnter = [&](const Contact& c) {
        ++entered;
        p.Remove(c.other);
        p.Remove(zone);
        EXPECT_FALSE(p.Contains(c.other)) << "gone at once for the game";
    };
    zone = p.AddTrigger(CollisionShape::Sphere(2.0f), {}, {}, calls);
    RigidBodyDesc d;
    d.pose.position = {0.0f, 1.0f, 0.0f};
    const BodyId rock = p.AddRigidBody(d);
    p.Step(DT);
    // A second step shows that the removed pair leaves nothing behind that would call onEnter
    // again.
    p.Step(DT);
    EXPECT_EQ(entered, 1);
    EXPECT_FALSE(p.Contains(rock));
    EXPECT_FALSE(p.Contains(zone));
    EXPECT_EQ(p.BodyCount(), 0u);
    // The freed slot is reused under a new generation: the old handle reaches nothing.
    const BodyId next = p.AddRigidBody(d);
    // Two slots are free by now and either may be taken, so the index matches one old handle while
    // the whole BodyId still differs from both.
    EXPECT_TRUE(next.index == rock.index || next.index == zone.index);
    EXPECT_NE(next, rock);
    EXPECT_NE(next, zone);
    // Writing through the stale handle must do nothing. No step has run since the new body was
    // added, so any speed it had could only come from this call.
    p.SetVelocity(rock, {100.0f, 0.0f, 0.0f});
    EXPECT_EQ(p.Velocity(next).x, 0.0f);
}

TEST(BodyTest, EachWorldHasItsOwnPhysicsSteppedOnItsFixedStep) {
    WorldOptions a;
    a.clock = std::make_unique<ManualClock>();
    WorldOptions b;
    b.clock = std::make_unique<ManualClock>();
    World one(std::move(a));
    World two(std::move(b));
    PhysicsWorld& first = Physics(one);
    EXPECT_EQ(&first, &Physics(one));
    EXPECT_NE(&first, &Physics(two));
    RigidBodyDesc d;
    d.pose.position = {0.0f, 10.0f, 0.0f};
    const BodyId rock = first.AddRigidBody(d);
    const BodyId otherRock = Physics(two).AddRigidBody(d);
    // After a second the rock falls at about 9.8 m/s, so 0.02 s more or less shifts it by 0.2 m;
    // the 0.3 tolerance leaves room for that.
    for (int i = 0; i < 60; ++i)
        one.Step(1.0 / 60.0);
    const float fallen = 10.0f - first.BodyPose(rock).position.y;
    EXPECT_NEAR(fallen, 0.5f * 9.81f, 0.3f) << "one second of fixed steps";
    EXPECT_FALSE(first.Raycast({0.0f, 20.0f, 1.0f}, {0, -1, 0}, 50.0f, ALL_LAYERS));
    EXPECT_NEAR(Physics(two).BodyPose(otherRock).position.y, 10.0f, 1e-4f)
        << "the other World has not stepped";
}

// Every peer runs its own world; fed the same bodies and moves in the same order, they must agree exactly.
TEST(BodyTest, WorldsFedTheSameStepsAgreeExactly) {
    const auto run = [](PhysicsWorld& p) {
        p.AddStatic(CollisionShape::Box({20.0f, 0.5f, 20.0f}), {{0.0f, -0.5f, 0.0f}, {}},
                    {layers::TERRAIN, "", {}});
        p.AddStatic(CollisionShape::Capsule(0.5f, 4.0f), {{3.0f, 2.0f, 1.0f}, {}}, {});
        std::vector<BodyId> walkers;
        for (int i = 0; i < 3; ++i) {
            ControllerDesc d;
            d.footPosition = {static_cast<float>(i), 0.0f, -2.0f};
            walkers.push_back(p.AddController(d));
        }
        RigidBodyDesc spear;
        spear.shape = CollisionShape::Capsule(0.05f, 1.2f);
        spear.pose.position = {-3.0f, 1.5f, 0.0f};
        spear.velocity = {12.0f, 4.0f, 0.5f};
        spear.continuous = true;
        const BodyId s = p.AddRigidBody(spear);
        for (int step = 0; step < 150; ++step) {
            for (size_t i = 0; i < walkers.size(); ++i) {
                // The walkers' headings turn by 0.05 radians a step and lie one radian apart, so
                // each takes a different path.
                const float a = 0.05f * static_cast<float>(step) + static_cast<float>(i);
                p.Move(walkers[i], {0.08f * std::cos(a), -0.2f, 0.08f * std::sin(a) + 0.03f});
            }
            p.Step(DT);
        }
        std::vector<Vec3> out;
        for (BodyId w : walkers)
            out.push_back(p.BodyPose(w).position);
        // The spear goes in last, after the walkers in creation order, so an index means the same
        // body in both results.
        out.push_back(p.BodyPose(s).position);
        return out;
    };
    PhysicsWorld one;
    PhysicsWorld two;
    const auto a = run(one);
    const auto b = run(two);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Compared without a tolerance: a difference in the last bit could grow over further steps
        // until the peers visibly disagree.
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
        EXPECT_EQ(a[i].z, b[i].z) << i;
    }
}

// Sits on an object as a Component and hears contacts as a ContactReceiver, keeping the other body
// of each enter and exit in order of arrival.
class Pickup : public Component, public ContactReceiver {
  public:
    void OnTriggerEnter(const Contact& c) override { entered.push_back(c.other); }
    void OnTriggerExit(const Contact& c) override { exited.push_back(c.other); }
    std::vector<BodyId> entered;
    std::vector<BodyId> exited;
};

TEST(BodyTest, ComponentsHearTheContactsOfTheirObjectWhileEnabled) {
    WorldOptions options;
    options.clock = std::make_unique<ManualClock>();
    World world(std::move(options));
    PhysicsWorld& p = Physics(world);
    auto& food = world.CreateObject("Food");
    auto& heard = food.AddComponent<Pickup>();
    auto& muted = food.AddComponent<Pickup>();
    muted.SetEnabled(false);
    // The object's reference goes in twice: as part of the body's info, and to build callbacks
    // that pass contacts on to the receivers on that object.
    p.AddTrigger(CollisionShape::Sphere(0.5f), {{0.0f, 0.5f, 0.0f}, {}},
                 {layers::ITEM, "Item", food.SelfRef()}, TriggerCallsOn(food.SelfRef()));
    ControllerDesc d;
    d.footPosition = {-2.0f, 0.0f, 0.0f};
    const BodyId human = p.AddController(d);
    // 5 m in all, from x -2 to 3. With radii of 0.4 and 0.5 the character is inside from about
    // -0.9 to 0.9, so it enters and leaves once.
    for (int i = 0; i < 50; ++i) {
        p.Move(human, {0.1f, 0.0f, 0.0f});
        world.Step(1.0 / 50.0);
    }
    EXPECT_EQ(heard.entered, std::vector<BodyId>{human});
    EXPECT_EQ(heard.exited, std::vector<BodyId>{human});
    EXPECT_TRUE(muted.entered.empty());
    // Once the object is destroyed its trigger goes on reporting to no one.
    world.Destroy(food);
    world.Step(1.0 / 50.0);
    // Walking back crosses the trigger again. The references heard and muted belong to the
    // destroyed object, so they must not be read from here on; the walk only has to finish.
    for (int i = 0; i < 50; ++i) {
        p.Move(human, {-0.1f, 0.0f, 0.0f});
        world.Step(1.0 / 50.0);
    }
}

} // namespace
} // namespace moorwake::engine
