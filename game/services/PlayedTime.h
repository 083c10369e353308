// How long this device's player has spent in matches, kept with the preferences: what the cloud save's
// conflict rule weighs (the longer played version is kept). Counted in real time while the match scene runs.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace moorwake::engine {
class World;
}

namespace moorwake::game {

class PlayedTime : public engine::Component {
  public:
    static constexpr const char* PLAYER_PREF_PLAYED_SECONDS = "PlayedSeconds";
    // Seconds counted but not yet written are flushed at this size.
    static constexpr float FLUSH_SECONDS = 5.0f;

    // The total, with what the running counter has not written yet.
    static int64_t Seconds(engine::World& world);
    // After a cloud load: this device now continues the loaded progress.
    static void Set(engine::World& world, int64_t seconds);

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override { Flush(); }
    void OnDestroy() override { Flush(); }

  private:
    void Flush();
    float pending = 0.0f;
};

} // namespace moorwake::game
