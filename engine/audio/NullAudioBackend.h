// Silence that remembers what it was asked to play, so tests and headless runs can read it back.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <deque>
#include <string>

namespace moorwake::engine {

struct PlayedSound {
    std::string clip;
    float gain = 0.0f;
    float pan = 0.0f;
    uint64_t sourceId = 0;
};

class NullAudioBackend : public AudioBackend {
  public:
    // Only the latest plays are kept, so a headless client running for hours stays small.
    static constexpr size_t HISTORY_LIMIT = 512;

    bool HasDevice() const override { return false; }
    void Play(const PlayRequest& request) override;

    const std::deque<PlayedSound>& History() const { return history; }
    uint64_t PlayCount() const { return playCount; }
    void ClearHistory() { history.clear(); }

  private:
    std::deque<PlayedSound> history;
    uint64_t playCount = 0;
};

} // namespace moorwake::engine
