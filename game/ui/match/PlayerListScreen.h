// Builds the match screen's player list: eight pooled cards in a column under the minimap.
#pragma once

#include "engine/core/Ref.h"

namespace moorwake::engine {
class Transform;
}
namespace moorwake::game::kit {
class Kit;
}

namespace moorwake::game {

class GameHandler;
class GameNetworkMgr;
class PlayerProfileManager;

PlayerProfileManager& BuildPlayerList(kit::Kit& ui, engine::Transform& canvas, GameHandler& gameHandler,
                                      engine::Ref<GameNetworkMgr> mgr);

} // namespace moorwake::game
