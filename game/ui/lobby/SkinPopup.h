// The skin collection popup of the lobby: every skin in a recycling list, owned ones first, with the buy
// confirmation and the purchase notice over it.
#pragma once

namespace moorwake::engine {
class Transform;
class World;
} // namespace moorwake::engine

namespace moorwake::game {

class Popup;

// Builds the popup under the lobby's popup holder; returns its popup (registered by the caller).
Popup& BuildSkinPopup(engine::World& world, engine::Transform& parent);

} // namespace moorwake::game
