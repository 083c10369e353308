// The played-time counter on the game manager's object, which lives for the whole run.
#include "game/services/PlayedTime.h"

#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"

#include <spdlog/logger.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace moorwake::game {

namespace {
struct PlayedTimeInstance {
    engine::Ref<PlayedTime> counter;
};
} // namespace

void PlayedTime::Awake() {
    auto& inst = world().Service<PlayedTimeInstance>();
    if (!inst.counter) inst.counter = SelfRef<PlayedTime>();
}

void PlayedTime::Update() {
    if (world().ActiveSceneName() != GameManagerStatics::SCENE_NAME_GAME) return;
    pending += world().GetTime().unscaledDeltaTime;
    if (pending >= FLUSH_SECONDS) Flush();
}

void PlayedTime::Flush() {
    const float whole = std::floor(pending);
    if (whole < 1.0f) return;
    pending -= whole;
    auto& prefs = Services(world()).Prefs();
    const int64_t total = int64_t{prefs.GetInt(PLAYER_PREF_PLAYED_SECONDS)} + static_cast<int64_t>(whole);
    const auto written =
        prefs.SetInt(PLAYER_PREF_PLAYED_SECONDS,
                     static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max())));
    // Kept in the counter, to be written at the next flush.
    if (!written) pending += whole;
}

int64_t PlayedTime::Seconds(engine::World& world) {
    int64_t total = Services(world).Prefs().GetInt(PLAYER_PREF_PLAYED_SECONDS);
    if (auto* inst = world.FindService<PlayedTimeInstance>(); inst != nullptr && inst->counter)
        total += static_cast<int64_t>(inst->counter->pending);
    return total;
}

void PlayedTime::Set(engine::World& world, int64_t seconds) {
    if (auto* inst = world.FindService<PlayedTimeInstance>(); inst != nullptr && inst->counter)
        inst->counter->pending = 0.0f;
    const auto written = Services(world).Prefs().SetInt(
        PLAYER_PREF_PLAYED_SECONDS,
        static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max())));
    if (!written) world.Log().error("played time: {}", written.message);
}

} // namespace moorwake::game
