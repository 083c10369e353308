// Worlds: lifecycle order, deferred destruction, scenes with surviving objects, named operations.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace moorwake::engine;

namespace {
// Steps Worlds on a manual clock and checks the order in which they create, update and destroy
// things, load scenes and call operations by name. Probe writes its lifecycle calls into a log
// shared between objects, so one list shows how their phases interleave. Changes asked for during
// a frame, such as Destroy and LoadScene, take effect at its end, and the tests compare the state
// inside a frame with the state after Step returns.
struct Probe : Component {
    Probe(std::vector<std::string>* log, std::string id) : log(log), id(std::move(id)) {}
    std::vector<std::string>* log;
    std::string id;
    void Awake() override { log->push_back(id + ":awake"); }
    void OnEnable() override { log->push_back(id + ":enable"); }
    void Start() override { log->push_back(id + ":start"); }
    void Update() override { log->push_back(id + ":update"); }
    void OnDisable() override { log->push_back(id + ":disable"); }
    void OnDestroy() override { log->push_back(id + ":destroy"); }
};

// Join is overloaded so that its name alone cannot pick a method; the parameter types have to
// decide.
struct Caller : Component {
    std::vector<std::string> calls;
    void Ping() { calls.push_back("ping"); }
    void Join(int mode) { calls.push_back("join " + std::to_string(mode)); }
    void Join(std::string text) { calls.push_back("join text " + text); }
};

std::unique_ptr<Clock> Manual() {
    return std::make_unique<ManualClock>();
}
} // namespace

TEST(World, ComponentLifecycleAndDeferredDestruction) {
    std::vector<std::string> log;
    World world(WorldOptions{"w", Manual()});
    auto& obj = world.CreateObject("a");
    obj.AddComponent<Probe>(&log, "a");
    auto& obj2 = world.CreateObject("b");
    // Deactivated before the Probe is added, otherwise Awake and OnEnable would run inside
    // AddComponent as they did for a.
    obj2.SetActive(false);
    obj2.AddComponent<Probe>(&log, "b"); // inactive: Awake waits for activation
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));
    obj2.SetActive(true);
    world.Step(0.01);
    world.Step(0.01);
    // Both Start calls come before the first Update of either object, and the second Step adds
    // updates but no further Start.
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable", "a:start",
                                             "b:start", "a:update", "b:update", "a:update", "b:update"}));
    log.clear();
    obj2.AddComponent<Caller>();
    struct SelfDestroy : Component {
        // Sits on a, which updates before b, so b's own Update is still to come when this runs.
        // Find's result is dereferenced unchecked, so b must still exist; a single Step follows.
        void Update() override { world().Destroy(*world().Find("b")); }
    };
    obj.AddComponent<SelfDestroy>();
    world.Step(0.01);
    // b is still updated in the frame that asked for its destruction, then disabled and destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "b:update", "b:disable", "b:destroy"}));
}

// Starts wait for an active object and run in creation order; one added by a Start starts before the updates;
// one destroyed before its first frame never starts.
TEST(World, StartsRunOnceInCreationOrderWhenTheObjectIsActive) {
    std::vector<std::string> log;
    World world(WorldOptions{"w", Manual()});
    auto& sleeper = world.CreateObject("sleeper");
    auto& held = sleeper.AddComponent<Probe>(&log, "held");
    struct Spawner : Component {
        std::vector<std::string>* log = nullptr;
        void Start() override {
            log->push_back("spawner:start");
            gameObject().AddComponent<Probe>(log, "late");
        }
    };
    auto& spawnerObj = world.CreateObject("spawner");
    spawnerObj.AddComponent<Spawner>().log = &log;
    auto& doomed = world.CreateObject("doomed");
    doomed.AddComponent<Probe>(&log, "doomed");
    world.Destroy(doomed);
    sleeper.SetActive(false);
    log.clear();
    world.Step(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"spawner:start", "late:awake", "late:enable", "late:start",
                                             "late:update"}));
    log.clear();
    sleeper.SetActive(true);
    world.Step(0.01);
    world.Step(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"held:enable", "held:start", "held:update", "late:update",
                                             "held:update", "late:update"}));
    EXPECT_TRUE(held.Enabled());
}

TEST(World, SceneLoadDestroysSceneObjectsKeepsSurvivorsAndRaisesLoaded) {
    World world(WorldOptions{"w", Manual()});
    std::vector<std::string> loaded;
    world.RegisterScene("Boot", [](World& w) { w.CreateObject("bootOnly"); });
    world.RegisterScene("Lobby", [&loaded](World& w) {
        // Looks for the keeper while the new scene is being built, which shows that survivors are
        // already there for a scene's builder to find.
        loaded.push_back(std::string("built, keeper ") + (w.Find("keeper") ? "alive" : "gone"));
        w.CreateObject("lobbyOnly");
    });
    auto sub = world.sceneLoaded.Subscribe([&](const std::string& n) { loaded.push_back("loaded " + n); });
    world.LoadScene("Boot");
    auto& keeper = world.CreateObject("keeper");
    world.DontDestroyOnLoad(keeper);
    auto& child = world.CreateObject("keeperChild");
    child.transform().SetParent(&keeper.transform());
    // Marked again now that the child is attached; the child is never marked itself but has to
    // survive with its parent.
    world.DontDestroyOnLoad(keeper);

    world.LoadScene("Lobby"); // outside a frame: at once
    EXPECT_EQ(world.ActiveSceneName(), "Lobby");
    EXPECT_EQ(world.Find("bootOnly"), nullptr);
    EXPECT_NE(world.Find("lobbyOnly"), nullptr);
    EXPECT_NE(world.Find("keeperChild"), nullptr);
    // The builder runs before sceneLoaded is raised, so subscribers see a finished scene.
    EXPECT_EQ(loaded, (std::vector<std::string>{"loaded Boot", "built, keeper alive", "loaded Lobby"}));

    // Inside a frame the load waits for the frame's end.
    struct Loader : Component {
        void Update() override {
            world().LoadScene("Boot");
            seenDuringFrame = world().ActiveSceneName();
        }
        std::string seenDuringFrame;
    };
    auto& loader = world.CreateObject("loader").AddComponent<Loader>();
    // Without this the load at the frame's end would destroy the loader, and the reference read
    // after Step would dangle.
    world.DontDestroyOnLoad(loader.gameObject());
    world.Step(0.01);
    EXPECT_EQ(loader.seenDuringFrame, "Lobby");
    EXPECT_EQ(world.ActiveSceneName(), "Boot");
}

TEST(World, NamedOperationsResolveByTypeNameAndParameterTypes) {
    World world(WorldOptions{"w", Manual()});
    world.Operations().Register<Caller>("Ping", &Caller::Ping);
    // The explicit parameter type selects which Join overload the member pointer means.
    world.Operations().Register<Caller, int>("Join", &Caller::Join);
    world.Operations().Register<Caller, std::string>("Join", &Caller::Join);
    auto& caller = world.CreateObject("c").AddComponent<Caller>();
    const std::type_index type(typeid(Caller));
    world.Operations().Call(caller, type, "Join", {typeid(int)}, {std::any(2)});
    world.Operations().Call(caller, type, "Join", {typeid(std::string)}, {std::any(std::string("x"))});
    // No float overload is registered, and the look-up does not fall back on int by conversion.
    EXPECT_THROW(world.Operations().Call(caller, type, "Join", {typeid(float)}, {std::any(1.0f)}),
                 OperationError);
    // Here the named types do match an overload, but the value held in the std::any is a float, so
    // the call fails on the argument itself.
    EXPECT_THROW(world.Operations().Call(caller, type, "Join", {typeid(int)}, {std::any(1.0f)}),
                 OperationError);
    // Due after 0.5 s; the 60 steps below cover 0.6 s.
    caller.Invoke("Ping", 0.5f);
    for (int i = 0; i < 60; ++i)
        world.Step(0.01);
    caller.Invoke("Missing", 0.0f); // logged, not thrown
    world.Step(0.01);
    world.Step(0.01);
    EXPECT_EQ(caller.calls, (std::vector<std::string>{"join 2", "join text x", "ping"}));
}

TEST(World, ALoadRunsItsFramesUnpacedUntilTheNextSceneHasRunItsFirstFrames) {
    World world(WorldOptions{"w", Manual()});
    world.RegisterScene("Lobby", [](World&) {});
    world.SetTargetFrameRate(60);
    world.SetPacingHeld(true);
    std::vector<double> frameTimes;
    auto tick = world.renderPhase.Subscribe([&] {
        frameTimes.push_back(world.GetTime().unscaledTime);
        if (frameTimes.size() == 5) world.LoadScene("Lobby"); // takes effect at the end of frame 5
        if (frameTimes.size() == 10) world.Quit();
    });
    world.RunLoop();
    ASSERT_EQ(frameTimes.size(), 10U);
    // Frames 1 to 7 (the load, the scene's load, and the new scene's first two frames) follow each other at
    // once; from then on the frame rate paces them again.
    for (size_t i = 1; i < 7; ++i)
        EXPECT_LT(frameTimes[i] - frameTimes[i - 1], 0.002) << "frame " << i + 1;
    for (size_t i = 8; i < 10; ++i)
        EXPECT_NEAR(frameTimes[i] - frameTimes[i - 1], 1.0 / 60.0, 1e-6) << "frame " << i + 1;
}

TEST(World, AHoldTakenWhileASceneBuildsLastsUntilTheSceneAfterIt) {
    World world(WorldOptions{"w", Manual()});
    world.RegisterScene("Boot", [](World& w) { w.SetPacingHeld(true); }); // a boot that loads
    world.RegisterScene("Lobby", [](World&) {});
    world.SetTargetFrameRate(60);
    world.LoadScene("Boot");
    std::vector<double> frameTimes;
    auto tick = world.renderPhase.Subscribe([&] {
        frameTimes.push_back(world.GetTime().unscaledTime);
        if (frameTimes.size() == 6) world.LoadScene("Lobby");
        if (frameTimes.size() == 10) world.Quit();
    });
    world.RunLoop();
    ASSERT_EQ(frameTimes.size(), 10U);
    for (size_t i = 1; i < 8; ++i)
        EXPECT_LT(frameTimes[i] - frameTimes[i - 1], 0.002) << "frame " << i + 1;
    EXPECT_NEAR(frameTimes[9] - frameTimes[8], 1.0 / 60.0, 1e-6);
}

TEST(World, ADroppedHoldPacesFramesAgain) {
    World world(WorldOptions{"w", Manual()});
    world.SetTargetFrameRate(30);
    world.SetPacingHeld(true);
    std::vector<double> frameTimes;
    auto tick = world.renderPhase.Subscribe([&] {
        frameTimes.push_back(world.GetTime().unscaledTime);
        if (frameTimes.size() == 2) world.SetPacingHeld(false); // e.g. the boot waits on the player
        if (frameTimes.size() == 5) world.Quit();
    });
    world.RunLoop();
    ASSERT_EQ(frameTimes.size(), 5U);
    EXPECT_LT(frameTimes[1] - frameTimes[0], 0.002);
    for (size_t i = 3; i < 5; ++i)
        EXPECT_NEAR(frameTimes[i] - frameTimes[i - 1], 1.0 / 30.0, 1e-6);
}
