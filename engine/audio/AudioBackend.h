// What plays sound for a World: a device backend on the client, the null backend headless and in tests.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace moorwake::engine {

// One fire-and-forget playback, already mixed for the listener.
struct PlayRequest {
    const AudioClip* clip = nullptr;
    float gain = 1.0f; // 0 silent .. 1 full
    float pan = 0.0f;  // -1 left .. 0 centre .. 1 right
    uint64_t sourceId = 0;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // False when no device is open and everything plays as silence.
    virtual bool HasDevice() const = 0;
    // Main thread only. A clip that cannot be played (no free voice, no device) is dropped.
    virtual void Play(const PlayRequest& request) = 0;
};

} // namespace moorwake::engine
