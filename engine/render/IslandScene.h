// The island of a map on the GPU: its ground in chunks (near, far and minimap meshes), its props and water.
#pragma once

#include "engine/geometry/MapGeometry.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/DrawList.h"

#include <vector>

namespace moorwake::engine::render {

class IslandScene {
  public:
    // Builds the meshes from the map's height field and places the art's props on its obstacles. Throws
    // anim::ModelFileError when the art lacks a prop the map needs.
    IslandScene(MeshStore& meshes, const ArtLibrary& art, const MapGeometry& map);

    // Appends the ground, the minimap's ground, the props and the water surfaces.
    void AddTo(DrawList& out) const;

    float SeaLevel() const { return seaLevel; }

  private:
    float seaLevel = 0.0f;
    // Per chunk: the full mesh, the one drawn far from the camera, and the minimap's.
    std::vector<MeshHandle> terrain, terrainFar, terrainMinimap;
    std::vector<InstanceBatch> props;
    std::vector<Water> water;
};

} // namespace moorwake::engine::render
