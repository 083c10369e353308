// A point sounds come from: 2-D (interface, always centred) or 3-D (falls off with distance from the
// listener and pans left or right).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SpatialMix.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace moorwake::engine {

class AudioSource : public Component {
  public:
    bool spatial = false;
    float volume = 1.0f; // 0..1, multiplied into every play
    SpatialRange range;

    uint64_t Id() const { return id; }
    // The levels a play would be mixed at now.
    MixLevels Levels();
    // Plays the clip once, over whatever this source is already playing. Inactive sources stay silent.
    void PlayOneShot(const AudioClip& clip);

    void Awake() override;

  private:
    uint64_t id = 0;
};

} // namespace moorwake::engine
