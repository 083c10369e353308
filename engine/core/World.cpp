// The frame loop and object bookkeeping of a World.
#include "engine/core/World.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>

namespace moorwake::engine {

namespace {
constexpr int SETTLE_FRAMES = 2;         // a new scene's first whole frames, in which its screens fill
constexpr double LOADING_YIELD = 0.0005; // seconds a loading frame gives back to the processor
} // namespace

// Turns clock readings into game and real time and drives components, hooks and routines through
// the phases of Step. objects owns the GameObjects, while live holds plain pointers to their
// components for ForEachComponent to walk, so a component has to leave live before it is freed.
// While inFrame is set, destruction and scene loads are only queued, and the end of Step carries
// them out; outside a frame they happen within the call. A component that is still enabled has its
// routines stopped and gets OnDisable before OnDestroy.
World::World(WorldOptions options)
    : name(std::move(options.name)), clock(std::move(options.clock)), routines(*this),
      systemMemoryMB(options.systemMemoryMB) {
    if (!clock) clock = std::make_unique<RealClock>();
    spdlog::sink_ptr sink;
    if (options.logToStdout) {
        sink = std::make_shared<spdlog::sinks::stdout_sink_mt>();
    } else {
        sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    }
    logger = std::make_shared<spdlog::logger>(name, sink);
    logger->set_pattern("[%H:%M:%S.%e] [%n] [%l] %v");
    logger->flush_on(spdlog::level::info);
    lastClock = clock->Now();
    if (options.seed != 0) {
        random.Seed(options.seed);
    } else if (options.seedSource) {
        random.Seed(options.seedSource->NextSeed());
    } else {
        random.Seed(EntropySeedSource().NextSeed());
    }
}

World::~World() {
    quitRequested = true;
    for (auto& obj : objects)
        obj->destroyRequested = true;
    for (auto& obj : objects) {
        for (auto& c : obj->components) {
            if (c->destroyed) continue;
            if (c->enableCalled) DisableComponent(*c);
            c->destroyed = true;
            c->OnDestroy();
            routines.StopAll(c.get());
        }
    }
    objects.clear();
    live.clear();
    ++liveVersion;
    unstarted.clear();
    services.clear();
    while (!serviceOrder.empty())
        serviceOrder.pop_back();
}

GameObject& World::CreateObject(std::string objectName) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(objectName), sceneHandle));
    ++objectsCreated;
    return *objects.back();
}

void World::Register(Component& component) {
    live.push_back(&component);
    ++liveVersion;
    unstarted.push_back(&component);
}

void World::Forget(Component* component) {
    std::erase(live, component);
    ++liveVersion;
    std::erase(unstarted, component);
}

void World::Destroy(GameObject& object) {
    // The whole tree is marked before anything goes: outside a frame, flushing per child would free the
    // parent while its children are still being walked.
    auto mark = [this](auto& self, GameObject& o) -> void {
        if (o.destroyRequested) return;
        o.destroyRequested = true;
        pendingDestroy.push_back(&o);
        for (Transform* child : o.transform().Children())
            self(self, child->gameObject());
    };
    mark(mark, object);
    if (!inFrame) FlushDestroyed();
}

void World::Destroy(Component& component) {
    if (component.destroyed) return;
    pendingComponentDestroy.push_back(&component);
    if (!inFrame) FlushDestroyed();
}

// ApplySceneLoad tests each object's own handle, so one mark would not cover a hierarchy. The
// first loop marks the object and its ancestors, the second its whole subtree; other children of
// those ancestors stay with the scene.
void World::DontDestroyOnLoad(GameObject& object) {
    for (Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        t->gameObject().sceneHandle = PERSISTENT_SCENE;
    }
    std::vector<Transform*> stack(object.transform().Children());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().sceneHandle = PERSISTENT_SCENE;
        stack.insert(stack.end(), t->Children().begin(), t->Children().end());
    }
}

GameObject* World::Find(const std::string& objectName) const {
    for (const auto& obj : objects) {
        if (!obj->destroyRequested && obj->name == objectName && obj->ActiveInHierarchy()) return obj.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects.size());
    for (const auto& obj : objects) {
        if (!obj->destroyRequested) out.push_back(obj.get());
    }
    return out;
}

void World::RegisterScene(const std::string& sceneName, SceneBuilder builder) {
    scenes[sceneName] = std::move(builder);
}

void World::LoadScene(const std::string& sceneName) {
    if (!scenes.contains(sceneName)) {
        logger->error("scene {} is not registered", sceneName);
        return;
    }
    pendingScene = sceneName;
    if (!inFrame) ApplySceneLoad();
}

void World::ApplySceneLoad() {
    if (pendingScene.empty()) return;
    const std::string sceneName = std::exchange(pendingScene, {});
    for (auto& obj : objects) {
        if (obj->sceneHandle != PERSISTENT_SCENE && !obj->destroyRequested) {
            obj->destroyRequested = true;
            pendingDestroy.push_back(obj.get());
        }
    }
    FlushDestroyed();
    ++sceneHandle;
    activeScene = sceneName;
    // A hold taken while this scene builds (its own loading) lasts to the scene after it.
    const bool heldForThisScene = pacingHeld;
    scenes.at(sceneName)(*this);
    sceneLoaded.Invoke(activeScene);
    if (heldForThisScene && pacingHeld) settleFrames = SETTLE_FRAMES;
}

void World::DisableComponent(Component& c) {
    c.enableCalled = false;
    routines.StopAll(&c);
    c.OnDisable();
}

void World::ForEachComponent(const std::function<void(Component&)>& fn) {
    // The count is fixed at the start: if the first of three components creates a fourth, this
    // pass still ends after the third. Indexing is needed because Register may reallocate live
    // during a call.
    const size_t count = live.size();
    for (size_t i = 0; i < count && i < live.size(); ++i) {
        Component* c = live[i];
        if (c->destroyed || !c->enabled || !c->awoken || !c->owner->ActiveInHierarchy()) continue;
        fn(*c);
    }
}

void World::RunStep(bool Component::*skip, void (Component::*step)()) {
    StepList* list = nullptr;
    for (StepList& l : stepLists) {
        if (l.skip == skip || l.skip == nullptr) {
            l.skip = skip;
            list = &l;
            break;
        }
    }
    if (list->builtFrom != liveVersion) {
        list->components.clear();
        for (Component* c : live) {
            if (!(c->*skip)) list->components.push_back(c);
        }
        list->builtFrom = liveVersion;
    }
    // Components made during the phase wait for the next one, as they would in `live`; none is freed
    // before the end of the frame, so the list holds no stale entry while it runs.
    const size_t count = list->components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list->components[i];
        if (c->*skip || c->destroyed || !c->enabled || !c->awoken || !c->owner->ActiveInHierarchy()) continue;
        (c->*step)();
    }
}

// Only components that have not started are looked at: most frames start nothing. Nothing is freed while
// this runs (destruction waits for the end of the frame), so the list holds no stale entry.
void World::RunPendingStarts() {
    if (unstarted.empty()) return;
    const size_t count = unstarted.size();
    for (size_t i = 0; i < count && i < unstarted.size(); ++i) {
        Component* c = unstarted[i];
        if (c->started || c->destroyed || !c->enabled || !c->awoken || !c->owner->ActiveInHierarchy())
            continue;
        c->started = true;
        c->Start();
    }
    std::erase_if(unstarted, [](const Component* c) { return c->started; });
}

void World::FlushDestroyed() {
    // Destruction can destroy more (a component's OnDestroy destroying another object): loop to a fixed
    // point.
    while (!pendingDestroy.empty() || !pendingComponentDestroy.empty()) {
        auto comps = std::exchange(pendingComponentDestroy, {});
        for (Component* c : comps) {
            if (c->destroyed) continue;
            if (c->enableCalled) DisableComponent(*c);
            c->destroyed = true;
            c->OnDestroy();
            routines.StopAll(c);
            auto& list = c->owner->components;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            Forget(c);
            if (it != list.end()) list.erase(it);
        }
        auto objs = std::exchange(pendingDestroy, {});
        for (GameObject* obj : objs)
            DestroyNow(*obj);
        std::erase_if(objects, [&objs](const std::unique_ptr<GameObject>& o) {
            return std::find(objs.begin(), objs.end(), o.get()) != objs.end();
        });
    }
}

void World::DestroyNow(GameObject& object) {
    for (auto& c : object.components) {
        if (c->destroyed) continue;
        if (c->enableCalled) DisableComponent(*c);
        c->destroyed = true;
        c->OnDestroy();
        routines.StopAll(c.get());
    }
    std::erase_if(live, [&object](Component* c) { return c->owner == &object; });
    ++liveVersion;
    std::erase_if(unstarted, [&object](Component* c) { return c->owner == &object; });
    object.components.clear();
    object.token.reset();
    if (object.transform().Parent() != nullptr) object.transform().SetParent(nullptr, false);
}

void World::Step(double dt) {
    if (auto* manual = dynamic_cast<ManualClock*>(clock.get())) manual->Advance(dt);
    Step();
}

void World::Step() {
    inFrame = true;
    const double now = clock->Now();
    // Times are summed in double precision; the single-precision deltas are what components read.
    const double realDelta = std::max(0.0, now - lastClock);
    lastClock = now;
    const double gameDelta =
        std::min(realDelta, static_cast<double>(time.maximumDeltaTime)) * static_cast<double>(time.timeScale);
    time.unscaledDeltaTime = static_cast<float>(realDelta);
    time.unscaledTime += realDelta;
    time.deltaTime = static_cast<float>(gameDelta);
    time.time += gameDelta;
    ++time.frameCount;

    inputPhase.Invoke();
    networkPoll.Invoke();

    RunPendingStarts();
    time.inFixedStep = true;
    // The same tolerance as the routines' waits: a fixed step due at the frame's time runs in that frame.
    while (time.fixedDeltaTime > 0 &&
           time.fixedTime + time.fixedDeltaTime <= time.time + TIME_DEADLINE_TOLERANCE) {
        time.fixedTime += time.fixedDeltaTime;
        RunStep(&Component::noFixedUpdate, &Component::FixedUpdate);
        fixedStepHooks.Invoke(time.fixedDeltaTime);
        routines.AfterFixedStep();
    }
    time.inFixedStep = false;

    RunPendingStarts();
    RunStep(&Component::noUpdate, &Component::Update);
    routines.AfterUpdate();
    RunStep(&Component::noLateUpdate, &Component::LateUpdate);
    routines.AtEndOfFrame();

    FlushDestroyed();
    if (settleFrames > 0 && --settleFrames == 0) pacingHeld = false;
    ApplySceneLoad();
    inFrame = false;
    renderPhase.Invoke();
}

bool World::RunUntil(const std::function<bool()>& done, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    return done();
}

void World::RunLoop() {
    nextFrameAt = clock->Now();
    while (!quitRequested) {
        Step();
        if (PacingHeld()) {
            // Loading: a short yield (a boot may be waiting on a socket), then straight on.
            clock->SleepUntil(clock->Now() + LOADING_YIELD);
            nextFrameAt = clock->Now();
        } else if (const int fps = TargetFrameRate(); fps > 0) {
            nextFrameAt += 1.0 / fps;
            const double now = clock->Now();
            if (nextFrameAt < now - 0.25) nextFrameAt = now; // fell far behind: do not try to catch up
            clock->SleepUntil(nextFrameAt);
        }
    }
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
}

void World::SetPaused(bool paused) {
    ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}
void World::SetFocus(bool focused) {
    ForEachComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}
void World::Quit() {
    // Only sets a flag: RunLoop finishes the current frame, then calls OnApplicationQuit.
    quitRequested = true;
}

} // namespace moorwake::engine
