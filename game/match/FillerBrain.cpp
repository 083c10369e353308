// The filler's command from the autopilot, with the T-Rex's breathers.
#include "game/match/FillerBrain.h"

#include "engine/core/World.h"
#include "game/character/CharHandler.h"

namespace moorwake::game {

CharCommand FillerBrain::Next(const CharHandler& me) {
    CharCommand c = pilot.Next(me);
    if (me.IsHuman()) return c;
    const float dt = me.world().GetTime().fixedDeltaTime;
    if (walkLeft > 0.0f) {
        walkLeft -= dt;
        if (walkLeft <= 0.0f) runLeft = FILLER_DINO_RUN_S;
        c.run = false;
    } else if (c.run && (runLeft -= dt) <= 0.0f) {
        walkLeft = FILLER_DINO_WALK_S;
    }
    return c;
}

} // namespace moorwake::game
