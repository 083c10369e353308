// A filler's brain: the headless autopilot behind a thin adapter, so the filler takes the same command a
// person's controls produce and depends on nothing else of the autopilot.
#pragma once

#include "game/character/Autopilot.h"
#include "game/character/CharCommand.h"

namespace moorwake::game {

class CharHandler;

class FillerBrain {
  public:
    // A filler T-Rex runs this long, then walks for FILLER_DINO_WALK_S: a person who keeps running gets
    // away, one who stands still does not.
    static constexpr float FILLER_DINO_RUN_S = 6.0f;
    static constexpr float FILLER_DINO_WALK_S = 3.0f;

    CharCommand Next(const CharHandler& me);

  private:
    Autopilot pilot;
    float walkLeft = 0.0f; // seconds the T-Rex still walks to catch its breath
    float runLeft = FILLER_DINO_RUN_S;
};

} // namespace moorwake::game
