// The push a freshly dropped item gets: worked out from the attacker's position alone, so every peer
// pushes its copy of the item the same way.
#pragma once

#include "engine/core/Math.h"

namespace moorwake::game {

// Force handed to the item's body once, in the continuous-force mode.
engine::Vec3 DropPush(engine::Vec3 attackerPos);

} // namespace moorwake::game
