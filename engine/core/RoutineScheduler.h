// Runs the World's routines: each belongs to a component and is resumed in the frame phase its wait names.
#pragma once

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace moorwake::engine {

class Component;
class World;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(World& world) : world(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait, then keeps it until it ends or its owner stops it.
    // Returns an id for Stop; 0 when the routine already finished.
    uint64_t Start(Component* owner, Routine routine);
    void Stop(uint64_t id);
    void StopAll(const Component* owner);

    // Frame phases, called by the World in frame order.
    void AfterFixedStep();
    void AfterUpdate();
    void AtEndOfFrame();

    size_t RunningCount() const;

  private:
    struct Entry {
        uint64_t id = 0;
        const Component* owner = nullptr;
        Routine::Handle root;
        Routine::Handle leaf;
        int64_t waitFrame = 0;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };

    void Resume(Entry& entry);
    void DestroyChain(Entry& entry);
    void RunPhase(WaitKind phase);
    bool Ready(const Entry& entry, WaitKind phase) const;
    void Compact();

    World& world;
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 0;
    int depth = 0;
};

} // namespace moorwake::engine
