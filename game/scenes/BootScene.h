// Builders of the game's scenes, and the one call that prepares a World to run the game.
#pragma once

#include "game/boot/AppConfig.h"

namespace moorwake::engine {
class World;
}

namespace moorwake::game {

// Adds the game's services to the World, registers its scenes and named operations.
void InstallGame(engine::World& world, AppConfig config);
// InstallGame, then loads "Boot".
void StartGame(engine::World& world, AppConfig config);

void BuildBootScene(engine::World& world);
void BuildLobbyScene(engine::World& world);

class Init;
// The screens of the two scenes: the boot's chooser and update prompt, and the lobby with its popups
// (after the lobby's matchmaking objects exist, which it places and dresses).
void BuildBootScreen(engine::World& world, Init& init);
void BuildLobbyScreen(engine::World& world);

} // namespace moorwake::game
