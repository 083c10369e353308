// One running instance of the app (one peer): clock, objects, scenes, routines and per-World services.
//
// Frame order (Step): input; network poll; fixed steps (FixedUpdate, then the fixed-step hooks such as
// physics, then routines waiting for a fixed step); pending Starts; Update; routines waiting on time, the
// next frame or a condition; LateUpdate; end-of-frame routines; deferred destruction; a requested scene
// load; render. Nothing in a World is shared with another World.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SeedSource.h"
#include "engine/core/Time.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace spdlog {
class logger;
}

namespace moorwake::engine {

struct WorldOptions {
    std::string name = "world";
    std::unique_ptr<Clock> clock; // a RealClock when empty
    // The seed of this peer's own generator; 0 asks seedSource (the operating system's entropy when empty).
    uint32_t seed = 0;
    std::unique_ptr<SeedSource> seedSource{};
    int systemMemoryMB = 4096; // what the device reports
    bool logToStdout = false;
};

class World {
  public:
    using SceneBuilder = std::function<void(World&)>;

    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const std::string& Name() const { return name; }
    spdlog::logger& Log() const { return *logger; }
    const Time& GetTime() const { return time; }
    Time& MutableTime() { return time; }
    Clock& GetClock() { return *clock; }
    // This peer's own generator: notice variants, starting items, turn angles, nicknames, room codes.
    // Draws every peer of a room must share come from a generator seeded by the room's seed instead.
    Random& Rand() { return random; }
    RoutineScheduler& Routines() { return routines; }
    OperationRegistry& Operations() { return operations; }
    int SystemMemoryMB() const { return systemMemoryMB; }

    // Objects. New objects belong to the loaded scene unless marked with DontDestroyOnLoad.
    GameObject& CreateObject(std::string objectName);
    void Destroy(GameObject& object); // deferred to the end of the frame, children included
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    GameObject* Find(const std::string& objectName) const; // active objects only
    std::vector<GameObject*> Objects() const;
    // Objects made since the World began: a warm pool makes none during play.
    uint64_t ObjectsCreated() const { return objectsCreated; }
    template <typename T> T* FindComponent() const {
        for (auto* obj : Objects()) {
            if (auto* c = obj->GetComponent<T>(); c != nullptr && obj->ActiveInHierarchy()) return c;
        }
        return nullptr;
    }

    // Scenes. LoadScene takes effect at the end of the current frame (or at once outside a frame).
    void RegisterScene(const std::string& sceneName, SceneBuilder builder);
    void LoadScene(const std::string& sceneName);
    const std::string& ActiveSceneName() const { return activeScene; }
    bool IsLoadingScene() const { return !pendingScene.empty(); }
    Event<const std::string&> sceneLoaded;

    // Per-World single instances (the game's "static" state lives here).
    template <typename T, typename... Args> T& EmplaceService(Args&&... args) {
        auto holder = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *holder;
        services[std::type_index(typeid(T))] = holder;
        serviceOrder.push_back(holder);
        return ref;
    }
    template <typename T> T* FindService() const {
        auto it = services.find(std::type_index(typeid(T)));
        return it == services.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <typename T> T& Service() {
        if (T* found = FindService<T>()) return *found;
        return EmplaceService<T>();
    }

    // Hooks into the frame; see the frame order above.
    Event<> inputPhase;
    Event<> networkPoll;
    Event<float> fixedStepHooks;
    Event<> renderPhase;

    // One frame. With a manual clock, Step(dt) first advances it by dt.
    void Step();
    void Step(double dt);
    // Steps until the predicate holds or maxFrames have run; true when it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames, double dt = 1.0 / 60.0);
    // Frame pacing for real-time runs; 0 or less means as fast as possible.
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    int TargetFrameRate() const {
        return frameRateCap > 0 && (targetFrameRate <= 0 || targetFrameRate > frameRateCap) ? frameRateCap
                                                                                            : targetFrameRate;
    }
    // An upper bound the app sets (headless runs need no 300 frames per second); 0 means none.
    void SetFrameRateCap(int fps) { frameRateCap = fps; }
    // Runs frames at the target rate until Quit() is called.
    void RunLoop();
    // A load under way (a boot reading its tables and checking in, then its first scene): RunLoop runs its
    // frames back to back, yielding the processor only briefly, until the hold is dropped or the next scene
    // has loaded and run its first whole frames. A scene load alone is never paced either.
    void SetPacingHeld(bool held) { pacingHeld = held; }
    bool PacingHeld() const { return pacingHeld || IsLoadingScene(); }

    // App lifecycle, forwarded to every component.
    void SetPaused(bool paused);
    void SetFocus(bool focused);
    void Quit();
    bool QuitRequested() const { return quitRequested; }

  private:
    friend class GameObject;
    friend class Component;
    void Register(Component& component);
    void ForEachComponent(const std::function<void(Component&)>& fn);
    // One step phase over the live components, skipping those whose step is the empty default.
    void RunStep(bool Component::*skip, void (Component::*step)());
    void RunPendingStarts();
    void Forget(Component* component);
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void ApplySceneLoad();
    void DisableComponent(Component& c);

    std::string name;
    std::shared_ptr<spdlog::logger> logger;
    std::unique_ptr<Clock> clock;
    Time time;
    double lastClock = 0.0;
    double nextFrameAt = 0.0;
    bool pacingHeld = false;
    int settleFrames = 0; // frames of the new scene still run unpaced
    int targetFrameRate = 0;
    int frameRateCap = 0;
    Random random;
    OperationRegistry operations;
    RoutineScheduler routines;
    int systemMemoryMB;

    std::vector<std::unique_ptr<GameObject>> objects;
    uint64_t objectsCreated = 0;
    std::vector<Component*> live; // in creation order; compacted at the end of each frame
    uint64_t liveVersion = 0;     // changes whenever `live` does
    // Per step phase, the live components that have that step (not yet found to be the empty default), in
    // creation order; rebuilt from `live` when it has changed, so a phase walks only its own components.
    struct StepList {
        bool Component::*skip = nullptr;
        std::vector<Component*> components;
        uint64_t builtFrom = ~uint64_t{0};
    };
    std::array<StepList, 3> stepLists{};
    std::vector<Component*> unstarted; // the live components whose Start has not run, in creation order
    std::vector<GameObject*> pendingDestroy;
    std::vector<Component*> pendingComponentDestroy;
    std::map<std::string, SceneBuilder> scenes;
    std::string activeScene;
    std::string pendingScene;
    int sceneHandle = 0;
    bool inFrame = false;
    bool quitRequested = false;

    std::unordered_map<std::type_index, std::shared_ptr<void>> services;
    std::vector<std::shared_ptr<void>> serviceOrder; // destroyed in reverse order of creation
};

constexpr int PERSISTENT_SCENE = -1;

} // namespace moorwake::engine
