// The windowed client's hands on its match: in the "Game" scene the pads and buttons are drawn on the
// canvas, an InputManager reads the window's fingers, mouse and keys, and its command drives the local
// character. Made only by a client with a window.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/character/CharCommand.h"
#include "game/ui/match/InputManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::engine {
class World;
class UiTree;
} // namespace moorwake::engine

namespace moorwake::game {

class MatchControls {
  public:
    // Hooks the World's scene loads; if the World is already in its "Game" scene the controls appear now.
    MatchControls(engine::World& world, const engine::UiTree& tree);
    ~MatchControls();
    MatchControls(const MatchControls&) = delete;
    MatchControls& operator=(const MatchControls&) = delete;

    // The controls of the open match (null outside the "Game" scene).
    game::InputManager* Controls() const { return controls.Get(); }
    // The command the local character took at its latest fixed step.
    const game::CharCommand& LastHanded() const { return handed; }

  private:
    void OnSceneLoaded(const std::string& scene);
    void Gather();
    game::CharCommand Next();

    engine::World& world;
    const engine::UiTree& tree;
    engine::Ref<game::InputManager> controls;
    game::CharCommand pending; // gathered from the frames since the last fixed step
    game::CharCommand handed;
    engine::Subscription sceneSub;
    std::vector<engine::Subscription> matchSubs;
    engine::Subscription skillSub; // the local character's held item, for the skill button
};

} // namespace moorwake::game
