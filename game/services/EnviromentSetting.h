// The match scene's day or night. Night falls with the fever, when the match clock shows its last minute,
// so every peer (one who joined mid-match too) sees the same sky from the same shared clock; day comes
// back when the clock stops. The window's renderer and the name labels read IsNight.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace moorwake::game {

class GameHandler;

// Seconds left on the match clock when night falls: the fever's minute.
inline constexpr int32_t NIGHT_FALLS_AT = 60;

// Night while the match clock runs and shows NIGHT_FALLS_AT seconds or less.
bool NightFor(bool matchClockRunning, int32_t secondsLeft);

class EnviromentSetting : public engine::Component {
  public:
    static EnviromentSetting* GetInstance(engine::World& world);

    // The match rules whose clock this follows; without them the scene stays as it is set.
    engine::Ref<GameHandler> gameHandler;

    // Raised with the new flag on every switch (not on a repeated one).
    engine::Event<bool> OnSetNight;

    bool IsNight() const { return isNight; }
    void SetNight(bool flag);
    void Night() { SetNight(true); }
    void Morning() { SetNight(false); }

    void Update() override;

  private:
    bool isNight = false;
};

} // namespace moorwake::game
