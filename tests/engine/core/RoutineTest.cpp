// Routines: every awaitable resumes in its place of the frame, children, and stopping with the owner.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace moorwake::engine;

namespace {
// Starts coroutines on components and checks in which part of which frame they resume. A test
// builds a World on a manual clock, hands a coroutine to StartRoutine, advances with Step and
// compares a log or counter that the coroutine writes through a reference. Host puts its own
// Update and LateUpdate entries in the log as marks for the routine's entries to fall between,
// while Idle is a plain owner.
struct Idle : Component {};

// log must be set before the first Step, because both methods write through it without a check.
struct Host : Component {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late"); }
};

World MakeWorld() {
    WorldOptions o;
    o.clock = std::make_unique<ManualClock>();
    return World(std::move(o));
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child-start");
    co_await NextFrame{};
    log.push_back("child-end");
}

Routine Sequence(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("next-frame");
    co_await EndOfFrame{};
    log.push_back("end-of-frame");
    co_await Child(log);
    log.push_back("after-child");
}
} // namespace

TEST(Routine, RunsToFirstWaitThenResumesInFrameOrder) {
    std::vector<std::string> log;
    WorldOptions o;
    o.clock = std::make_unique<ManualClock>();
    World world(std::move(o));
    auto& host = world.CreateObject("host").AddComponent<Host>();
    host.log = &log;
    // Sequence runs as far as its first wait inside this call, so "start" is logged before a frame
    // has passed.
    host.StartRoutine(Sequence(log));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    world.Step(0.016);
    world.Step(0.016);
    world.Step(0.016);
    // Frame 1 reaches child-start: the next-frame wait ends between Update and LateUpdate, and the
    // child begins within the same end-of-frame resume. Frame 2 ends the child and carries
    // straight on with its parent. Frame 3 has no routine left.
    const std::vector<std::string> expected = {"start",        "update",      "next-frame", "late",
                                               "end-of-frame", "child-start", "update",     "child-end",
                                               "after-child",  "late",        "update",     "late"};
    EXPECT_EQ(log, expected);
}

TEST(Routine, TimedWaitsFollowGameOrRealTimeAndWaitObjectsAreReusable) {
    World world = MakeWorld();
    auto& host = world.CreateObject("host").AddComponent<Idle>();
    world.MutableTime().timeScale = 0.5f;
    int gameTicks = 0, realTicks = 0;
    // The counter is a parameter and not a capture: the lambda object dies at the end of this
    // statement, while parameters live on in the coroutine's frame.
    host.StartRoutine([](int& ticks) -> Routine {
        const WaitSeconds second(1.0);
        for (;;) {
            co_await second;
            ++ticks;
        }
    }(gameTicks));
    host.StartRoutine([](int& ticks) -> Routine {
        for (;;) {
            co_await WaitRealSeconds(1.0);
            ++ticks;
        }
    }(realTicks));
    // Each wait restarts from the frame it resumed in, so allow one frame of drift per tick.
    for (int i = 0; i < 405; ++i)
        world.Step(0.01); // 4.05 s real, 2.025 s game
    // With one frame of drift per tick, four real waits take up to 4 × 101 = 404 of the 405
    // frames, and two game waits 2 × 201 = 402.
    EXPECT_EQ(realTicks, 4);
    EXPECT_EQ(gameTicks, 2);
}

TEST(Routine, AWaitOfSixFramesTakesSixFramesWhateverThePrecisionItWasWrittenIn) {
    // 0.1f is a little over 0.1, and six frames of 1/60 s sum to a little under it: both must still meet.
    World world = MakeWorld();
    auto& host = world.CreateObject("host").AddComponent<Idle>();
    int ticks = 0;
    host.StartRoutine([](int& count) -> Routine {
        const WaitRealSeconds tick(0.1f);
        for (;;) {
            co_await tick;
            ++count;
        }
    }(ticks));
    for (int i = 0; i < 60; ++i)
        world.Step(1.0 / 60.0);
    EXPECT_EQ(ticks, 10);
}

TEST(Routine, ConditionsAndFixedSteps) {
    World world = MakeWorld();
    auto& host = world.CreateObject("host").AddComponent<Idle>();
    bool flag = false;
    int stage = 0;
    int fixedSteps = 0;
    host.StartRoutine([](bool& f, int& s) -> Routine {
        co_await WaitUntil([&f] { return f; });
        s = 1;
        co_await WaitWhile([&f] { return f; });
        s = 2;
    }(flag, stage));
    host.StartRoutine([](int& n) -> Routine {
        for (;;) {
            // One long frame holds several fixed steps, so this wait has to resume after each of
            // them, about five times in the 0.1 s frame.
            co_await NextFixedStep{};
            ++n;
        }
    }(fixedSteps));
    world.Step(0.1);
    EXPECT_EQ(stage, 0);
    flag = true;
    world.Step(0.01);
    EXPECT_EQ(stage, 1);
    flag = false;
    world.Step(0.01);
    EXPECT_EQ(stage, 2);
    EXPECT_EQ(fixedSteps, 6); // 0.12 s of game time at 0.02 s per fixed step
}

TEST(Routine, StoppedWhenOwnerIsDisabledOrDestroyedEvenFromInside) {
    World world = MakeWorld();
    auto& obj = world.CreateObject("host");
    auto& host = obj.AddComponent<Idle>();
    int ticks = 0;
    auto counting = [](int& n) -> Routine {
        for (;;) {
            co_await NextFrame{};
            ++n;
        }
    };
    host.StartRoutine(counting(ticks));
    world.Step(0.01);
    EXPECT_EQ(ticks, 1);
    host.SetEnabled(false);
    world.Step(0.01);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);

    host.SetEnabled(true);
    host.StartRoutine([](Component& self) -> Routine {
        co_await NextFrame{};
        self.world().Destroy(self.gameObject()); // the routine ends itself through its owner
        // Destroy returns to the running routine, which gets as far as this wait. Once the owner
        // is gone self dangles, so nothing may resume it from here.
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after its owner was destroyed";
    }(host));
    world.Step(0.01);
    world.Step(0.01);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
    EXPECT_EQ(world.Find("host"), nullptr);
}
