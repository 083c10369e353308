// The match's two cameras as the game shows them: the player's view (what a living human or a ghost sees,
// how far, in what fog) and the minimap's top-down view of the icons around it.
#pragma once

#include "engine/render/DrawList.h"

#include <glm/vec3.hpp>

namespace moorwake::game {

// Layers, per-layer distances and fog of a player's camera; a ghost also sees the other ghosts.
void ApplyPlayerView(engine::render::CameraView& camera, bool ghost);
// The orthographic minimap camera centred above `focus`; a ghost also sees the T-Rex and the ghosts.
engine::render::CameraView MinimapCamera(glm::vec3 focus, bool ghost);

} // namespace moorwake::game
