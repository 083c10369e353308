// The headless player that plays: it drives its own character through the same command the touch
// controls produce. Humans go for food and items, flee a near T-Rex and throw spears at it when it is
// close; the T-Rex chases the nearest living human and bites it. A test and load tool, not a bot.
#pragma once

#include "game/character/CharCommand.h"

namespace moorwake::game {

class CharHandler;

// Within this distance a human turns and throws at the T-Rex (the human's longest throw).
inline constexpr float AUTOPILOT_THROW_RANGE = 6.0f;
// Within this distance a human runs from the T-Rex.
inline constexpr float AUTOPILOT_FLEE_RANGE = 12.0f;
// The T-Rex bites from this distance (its jaws reach past its capsule).
inline constexpr float AUTOPILOT_BITE_RANGE = 2.6f;

class Autopilot {
  public:
    // One frame's command for `me` (the peer's own character).
    CharCommand Next(const CharHandler& me);

  private:
    CharCommand Human(const CharHandler& me);
    CharCommand Dino(const CharHandler& me);

    float attackWait = 0.0f; // seconds until the next press, as a player waits for the cool-down
};

} // namespace moorwake::game
