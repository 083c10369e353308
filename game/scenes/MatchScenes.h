// Builders of the match scene and the lobby's matchmaking objects, and the networked prefabs.
#pragma once

#include <filesystem>
#include <string>

namespace moorwake::engine {
class World;
}

namespace moorwake::game {

inline constexpr const char* MAP_ASSET = "maps/moor_island.json";

void BuildGameScene(engine::World& world);
// The lobby's matchmaking part: LobbyNetMgr, the popups' state, the three buttons and the code input.
void BuildLobbyMatchmaking(engine::World& world);
// Registers the character prefabs and the operations called by name.
void InstallMatch(engine::World& world);

} // namespace moorwake::game
