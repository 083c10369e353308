// Puts a map's bots into the scene: the patrol zones as objects with a child per point, and each placed
// bot with its animator, name tag and LobbyAI, tuned as the map says. The bots start inactive under one
// root, which an OnActiveAIMode switch lists, so they appear only in bot mode.
#pragma once

#include "engine/core/GameObject.h"
#include "game/map/MapAsset.h"

#include <cstdint>
#include <vector>

namespace moorwake::game {

struct SpawnedBots {
    engine::GameObject* root = nullptr;       // inactive until the switch (or a test) activates it
    engine::GameObject* modeSwitch = nullptr; // carries the OnActiveAIMode listing the root
    std::vector<engine::GameObject*> bots;
};

// `map` must outlive the bots (they sample its terrain). Each bot's generator is seeded from `seed` and its
// place in the list, so one peer's bots never draw from the room's shared generator.
SpawnedBots BuildMapBots(engine::World& world, const MapAsset& map, uint32_t seed);

} // namespace moorwake::game
