// Real clock sleeping.
#include "engine/core/Clock.h"

#include <thread>

namespace moorwake::engine {

// Turns the absolute deadline into a relative sleep; a deadline already passed returns at once.
void RealClock::SleepUntil(double when) {
    const double wait = when - Now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

} // namespace moorwake::engine
