// Day and night from the match clock.
#include "game/services/EnviromentSetting.h"

#include "engine/core/World.h"
#include "game/match/GameHandler.h"

namespace moorwake::game {

bool NightFor(bool matchClockRunning, int32_t secondsLeft) {
    return matchClockRunning && secondsLeft <= NIGHT_FALLS_AT;
}

EnviromentSetting* EnviromentSetting::GetInstance(engine::World& world) {
    return world.FindComponent<EnviromentSetting>();
}

void EnviromentSetting::SetNight(bool flag) {
    if (flag == isNight) return;
    isNight = flag;
    OnSetNight.Invoke(flag);
}

// Read every frame rather than on the fever's event: a player who joined after the fever began never
// hears that event, but reads the same clock.
void EnviromentSetting::Update() {
    const GameHandler* gh = gameHandler.Get();
    if (gh == nullptr) return;
    SetNight(NightFor(gh->State().clocks.matchStartMs.has_value(), gh->NowGameTime()));
}

} // namespace moorwake::game
