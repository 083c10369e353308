// Cost of one frame of the match controls with two thumbs and a pinch moving, and the heap allocations
// per frame once warm (the controls' handlers should make none).
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "game/ui/match/InputManager.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Counts every call of the replaced operator new below, setup and the benchmark library included,
// so only the difference between two readings says anything about the controls.
std::atomic<uint64_t> allocations{0};
} // namespace

// Replaces the program-wide operator. malloc(0) may return null, which would turn a legal
// zero-size new into bad_alloc, so it asks for one byte.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Must free with std::free, because the memory came from std::malloc above; the sized form below
// does the same.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace moorwake::game {
namespace {

using engine::Vec2;

void ControlsFrame(benchmark::State& state) {
    engine::World world(
        engine::WorldOptions{.name = "bench", .clock = std::make_unique<engine::ManualClock>()});
    engine::ScriptedInput hands(world);
    auto& attackOnScreen = world.CreateObject("AttackBtn").AddComponent<engine::Button>();
    auto& attack = attackOnScreen.gameObject().AddComponentWith<AttackButton>(
        [&](AttackButton& b) { b.button = attackOnScreen.SelfRef<engine::Button>(); });
    auto& controls = world.CreateObject("InputManager").AddComponentWith<InputManager>([&](InputManager& m) {
        m.attackBtn = attack.SelfRef<AttackButton>();
    });
    attack.SetActiveButton();
    // Two thumbs on the pads, or two fingers pinching.
    const bool pinch = state.range(0) != 0;
    const Vec2 first = pinch ? Vec2(900, 540) : Vec2(400, 400);
    const Vec2 second = pinch ? Vec2(1000, 540) : Vec2(1500, 400);
    hands.Down(1, first);
    hands.Down(2, second);
    float t = 0.0f;
    // Two simulated seconds with both fingers down let buffers grow before the baseline count is
    // read.
    for (int warm = 0; warm < 120; ++warm)
        world.Step(1.0 / 60.0);

    const uint64_t before = allocations.load();
    int64_t frames = 0;
    for (auto _ : state) {
        t += 1.0f;
        // x runs through 0..39 and y through 0..24. The fingers move in opposite directions, so in
        // the pinch case the horizontal gap swings between 100 and 256: at x = 39 they stand at
        // 861 and 1117.
        const Vec2 wobble(static_cast<float>(static_cast<int>(t) % 40),
                          static_cast<float>(static_cast<int>(t) % 25));
        hands.Move(1, first - wobble);
        hands.Move(2, second + wobble * 3.0f);
        world.Step(1.0 / 60.0);
        benchmark::DoNotOptimize(controls.Command());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames > 0 ? frames : 1);
}
BENCHMARK(ControlsFrame)->Arg(0)->Arg(1)->ArgName("pinch");

} // namespace
} // namespace moorwake::game
