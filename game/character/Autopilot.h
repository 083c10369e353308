// The autopilot on a character of a running match: builds the brain's view from what this peer sees of
// the World (its characters, the pick-ups lying ready, the map's navigation mesh) and asks the brain for
// the step's command. Headless players, fillers and tests drive characters through it.
#pragma once

#include "engine/core/Ref.h"
#include "game/character/AutopilotBrain.h"
#include "game/character/CharCommand.h"

#include <optional>
#include <vector>

namespace moorwake::engine {
class NavMesh;
class World;
} // namespace moorwake::engine

namespace moorwake::game {

class CharHandler;
class Item;

// What the adapter keeps between steps for one driven character.
struct AutopilotSenses {
    const CharHandler* who = nullptr;     // the character these senses belong to
    std::vector<engine::Ref<Item>> items; // the pick-ups of the last look around
    double nextScanAt = 0.0;              // real time of the next look around
    bool sawCage = false;                 // the T-Rex's cage has been seen shut this match
    bool navTried = false;                // the map's mesh was asked for once
    // Its emotes: a greeting once the hunt is on, a sad face after each kill the T-Rex makes.
    bool greeted = false;
    uint8_t killsSeen = 0;
    std::optional<EmoteType> emoteWish;
};

// The map's navigation mesh of this World, built (or read from the data directory's cache) on first use;
// null when the scene has no map or its mesh cannot be built, and the autopilot then walks straight.
const engine::NavMesh* AutopilotNavigation(engine::World& world, AutopilotSenses& senses);

// The view of `me` (a character this peer drives) for this step.
AutopilotView AutopilotViewOf(const CharHandler& me, AutopilotSenses& senses);

class Autopilot {
  public:
    // The command for `me` this fixed step.
    CharCommand Next(const CharHandler& me);
    const AutopilotBrain& Brain() const { return brain; }

  private:
    AutopilotBrain brain;
    AutopilotSenses senses;
};

} // namespace moorwake::game
