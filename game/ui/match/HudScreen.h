// Builds the match overlay on the match scene: its labels, notices, flashes, bars and result panel in the
// game's theme, bound to the match rules, the match network manager and the scene's exit handlers.
#pragma once

#include "engine/core/Ref.h"

namespace moorwake::engine {
class World;
}

namespace moorwake::game {

class GameHandler;
class GameNetworkMgr;
class GameUICtrl;
struct MapAsset;

// `map` places the minimap's camera; without one it keeps the island's defaults.
GameUICtrl& BuildMatchHud(engine::World& world, GameHandler& gameHandler, engine::Ref<GameNetworkMgr> mgr,
                          const MapAsset* map = nullptr);

} // namespace moorwake::game
