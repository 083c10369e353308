// Joins a character's fight to the match: how its decisions travel (the character's remote calls), what
// each arriving call does, and where the fight's events go (the character, the match rules, the pools).
#pragma once

#include "engine/core/Event.h"

#include <vector>

namespace moorwake::game {

class CharHandler;

// Called once from the character's creation, its movement and combat already on the object; the
// character keeps the returned subscriptions for its life.
std::vector<engine::Subscription> WireCombat(CharHandler& character);

} // namespace moorwake::game
