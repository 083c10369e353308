// A monotonic millisecond stopwatch on the World's real clock.
#pragma once

#include <cstdint>
#include <functional>

namespace moorwake::game {

// Measures time as the clock's present reading minus the one taken at Restart, and reads 0 after
// Reset.
class Stopwatch {
  public:
    // The clock may be set later, but must be there before Restart, since calling an empty
    // std::function throws.
    explicit Stopwatch(std::function<int64_t()> nowMs = {}) : nowMs(std::move(nowMs)) {}
    void SetClock(std::function<int64_t()> clock) { nowMs = std::move(clock); }
    void Restart() {
        elapsedBefore = 0;
        startMs = nowMs();
        running = true;
    }
    void Reset() {
        running = false;
        elapsedBefore = 0;
    }
    bool IsRunning() const { return running; }
    int64_t ElapsedMilliseconds() const { return elapsedBefore + (running ? nowMs() - startMs : 0); }

  private:
    std::function<int64_t()> nowMs;
    int64_t startMs = 0;
    int64_t elapsedBefore = 0;
    bool running = false;
};

} // namespace moorwake::game
