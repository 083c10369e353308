// The frame's view of time: game time is scaled, real (unscaled) time is not. Units are seconds.
#pragma once

#include <cstdint>

namespace moorwake::engine {

// A deadline counts as met this close before it: sums of frame lengths and waits written in single precision
// (0.1f is a little over 0.1) miss by far less, and no frame is anywhere near this short.
inline constexpr double TIME_DEADLINE_TOLERANCE = 1e-6;

struct Time {
    double time = 0.0;         // game time since the World started
    double unscaledTime = 0.0; // real time since the World started
    double fixedTime = 0.0;    // game time of the last fixed step
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 0.3333333f; // longer frames are cut so physics never takes huge steps
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

} // namespace moorwake::engine
