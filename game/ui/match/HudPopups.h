// The match overlay's popups besides the result: the question before leaving the room and the private
// room's code for its master, their manager, and the back key that walks back through them.
#pragma once

#include "engine/core/Ref.h"

namespace moorwake::engine {
class Transform;
}

namespace moorwake::game {

namespace kit {
class Kit;
}
class GameUICtrl;
class MatchExit;
class SceneButtonBindings;

// Call once the result popup and the minimap exist: the manager takes the result popup in.
void BuildHudPopups(kit::Kit& ui, engine::Transform& canvas, GameUICtrl& hud, SceneButtonBindings& bindings,
                    engine::Ref<MatchExit> leave);

} // namespace moorwake::game
