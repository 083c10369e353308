// Builds what the match screen shows over the view: the minimap's corner panel, which opens the large map,
// the large map's panel with its close button, and the aiming mark in the middle. The panels are frames
// only: the window draws the minimap camera's picture inside whichever is shown.
#pragma once

#include "engine/core/Ref.h"

namespace moorwake::engine {
class Transform;
}
namespace moorwake::game::kit {
class Kit;
}

namespace moorwake::game {

class AimingMark;
class GameHandler;
class MinimapCam;
struct MapAsset;

// The camera's bounds and middle come from the map when there is one, else the island's defaults.
MinimapCam& BuildMinimap(kit::Kit& ui, engine::Transform& canvas, GameHandler& gameHandler,
                         const MapAsset* map);
AimingMark& BuildAimingMark(kit::Kit& ui, engine::Transform& canvas, GameHandler& gameHandler);

} // namespace moorwake::game
