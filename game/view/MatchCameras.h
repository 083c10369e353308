// The match's two cameras as the game shows them: the player's view (what a living human or a ghost sees,
// how far, in what fog) and the minimap's top-down view of the icons around it.
#pragma once

#include "engine/core/Layers.h"
#include "engine/render/DrawList.h"

#include <glm/vec3.hpp>

namespace moorwake::game {

// The renderer's layer number of a World layer, and a World layer mask in the renderer's numbering.
int RenderLayerOf(int worldLayer);
uint32_t RenderMaskOf(engine::LayerMask worldMask);

// Layers, per-layer distances and fog of a human's camera (a watcher's and the scripted scenes' too); a
// ghost also sees the other ghosts.
void ApplyPlayerView(engine::render::CameraView& camera, bool ghost);
// A character's camera: what its rig's culling list names (with the water and the effects every camera
// draws), and its fog ending at its `sight`, past which nothing of the world is drawn.
void ApplyCharacterView(engine::render::CameraView& camera, engine::LayerMask worldCulling, float sight);
// The orthographic minimap camera centred above `focus`; a ghost also sees the T-Rex and the ghosts.
engine::render::CameraView MinimapCamera(glm::vec3 focus, bool ghost);

} // namespace moorwake::game
