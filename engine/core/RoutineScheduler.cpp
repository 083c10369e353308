// Routine resumption, child routines and stopping, including a routine that stops itself while it runs.
#include "engine/core/RoutineScheduler.h"

#include "engine/core/World.h"

#include <spdlog/spdlog.h>

namespace moorwake::engine {

namespace {
// Drives each routine as a chain of coroutine frames: root is the one passed to Start, leaf the
// innermost child, and only the leaf is resumed. Start runs the chain at once; later each phase
// call goes through RunPhase, which asks Ready and hands the entry to Resume. Stopping or ending
// destroys the frames but only marks the entry finished. Compact erases it when the outermost
// phase pass ends, so indices and Entry references held across a resume stay valid.
constexpr double TIME_TOLERANCE = TIME_DEADLINE_TOLERANCE;
}

namespace detail {
double GameNow(const World& world) {
    return world.GetTime().time;
}
double RealNow(const World& world) {
    return world.GetTime().unscaledTime;
}
} // namespace detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries)
        DestroyChain(*e);
}

uint64_t RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = ++nextId;
    entry->owner = owner;
    entry->root = routine.Release();
    entry->root.promise().world = &world;
    entry->leaf = entry->root;
    Entry& ref = *entry;
    entries.push_back(std::move(entry));
    // The entry is already in the list, so a Stop or StopAll made during the routine's first
    // stretch finds it.
    Resume(ref);
    return ref.finished ? 0 : ref.id;
}

void RoutineScheduler::Resume(Entry& entry) {
    entry.running = true;
    ++depth;
    while (!entry.stopRequested) {
        Routine::Handle h = entry.leaf;
        h.resume();
        auto& p = h.promise();
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& ex) {
                spdlog::error("routine stopped by an exception: {}", ex.what());
            } catch (...) {
                spdlog::error("routine stopped by an unknown exception");
            }
            // An exception ends the whole chain: it is logged here and not passed on to a waiting
            // parent.
            entry.stopRequested = true;
            break;
        }
        if (h.done()) {
            // p lives inside h's frame, so the parent is read before the destroy.
            Routine::Handle parent = p.parent;
            if (!parent) {
                entry.finished = true;
                break;
            }
            h.destroy();
            parent.promise().child = {};
            // A parent that next suspends without naming a wait must not still read as waiting for
            // a child; Ready treats None as the next frame.
            parent.promise().wait = WaitKind::None;
            entry.leaf = parent;
            continue; // the parent goes on in the same step
        }
        if (p.wait == WaitKind::Child) {
            entry.leaf = p.child; // start the child now, up to its first wait
            continue;
        }
        entry.waitFrame = world.GetTime().frameCount;
        break;
    }
    --depth;
    entry.running = false;
    if (entry.stopRequested || entry.finished) {
        DestroyChain(entry);
        entry.finished = true;
    }
}

// Works from the leaf up to the root, reading each parent link before its frame goes. The cleared
// leaf makes a second call do nothing.
void RoutineScheduler::DestroyChain(Entry& entry) {
    Routine::Handle h = entry.leaf;
    while (h) {
        Routine::Handle parent = h.promise().parent;
        h.destroy();
        h = parent;
    }
    entry.leaf = {};
    entry.root = {};
}

void RoutineScheduler::Stop(uint64_t id) {
    for (auto& e : entries) {
        if (e->id != id || e->finished) continue;
        // A coroutine cannot be destroyed while it executes, so Resume does it once control is
        // back there.
        if (e->running) {
            e->stopRequested = true;
        } else {
            DestroyChain(*e);
            e->finished = true;
        }
    }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries) {
        if (e->owner != owner || e->finished) continue;
        if (e->running) {
            e->stopRequested = true;
        } else {
            DestroyChain(*e);
            e->finished = true;
        }
    }
}

bool RoutineScheduler::Ready(const Entry& e, WaitKind phase) const {
    // A running entry is passed over because resuming a coroutine that is not suspended is
    // undefined.
    if (e.finished || e.running || !e.leaf) return false;
    const auto& p = e.leaf.promise();
    const Time& t = world.GetTime();
    switch (phase) {
    case WaitKind::FixedStep:
        return p.wait == WaitKind::FixedStep;
    case WaitKind::EndOfFrame:
        return p.wait == WaitKind::EndOfFrame;
    case WaitKind::NextFrame:
        switch (p.wait) {
        case WaitKind::NextFrame:
        case WaitKind::None:
            // A wait begun in frame 10 fails 10 < 10 in that frame's pass and resumes in frame 11.
            return e.waitFrame < t.frameCount;
        // A microsecond's tolerance: frame lengths summed in floating point, and waits given in single
        // precision (0.1f is a little over 0.1), fall just short of a deadline they meet, and a wait of
        // five frames must not take six.
        case WaitKind::GameSeconds:
            return t.time + TIME_TOLERANCE >= p.deadline;
        case WaitKind::RealSeconds:
            return t.unscaledTime + TIME_TOLERANCE >= p.deadline;
        case WaitKind::Until:
            // The frame check comes first, so the condition is not called in the frame the wait
            // began.
            return e.waitFrame < t.frameCount && p.condition();
        default:
            return false;
        }
    default:
        return false;
    }
}

void RoutineScheduler::RunPhase(WaitKind phase) {
    ++depth;
    // Routines started during the pass lie beyond count and are not visited by it.
    const size_t count = entries.size();
    for (size_t i = 0; i < count && i < entries.size(); ++i) {
        Entry& e = *entries[i];
        if (Ready(e, phase)) Resume(e);
    }
    if (--depth == 0) Compact();
}

void RoutineScheduler::AfterFixedStep() {
    RunPhase(WaitKind::FixedStep);
}
void RoutineScheduler::AfterUpdate() {
    RunPhase(WaitKind::NextFrame);
}
void RoutineScheduler::AtEndOfFrame() {
    RunPhase(WaitKind::EndOfFrame);
}

void RoutineScheduler::Compact() {
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->finished; });
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& e : entries)
        n += e->finished ? 0 : 1;
    return n;
}

} // namespace moorwake::engine
