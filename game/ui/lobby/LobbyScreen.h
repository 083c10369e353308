// Pieces of the lobby screen shared between its builders.
#pragma once

#include <functional>

namespace moorwake::engine {
class Transform;
class World;
} // namespace moorwake::engine

namespace moorwake::game {

class Popup;

// The options popup under the lobby canvas; returns its popup (registered by the caller). Its quit button
// calls askQuit.
Popup& BuildOptionsPopup(engine::World& world, engine::Transform& canvas, std::function<void()> askQuit);

} // namespace moorwake::game
