// Turns the map's geometry into meshes and instance batches once, at load.
#include "engine/render/IslandScene.h"

#include "engine/render/HeightFieldSamples.h"
#include "engine/render/IslandLayout.h"
#include "engine/render/TerrainMesh.h"

#include <algorithm>

#include <map>

namespace moorwake::engine::render {

namespace {
// How far past the map the sea reaches, so a camera on the shore sees water up to the fog.
constexpr float SEA_MARGIN = 250.0f;
// Beyond this the far chunks' coarser mesh is drawn.
constexpr float TERRAIN_FAR_DISTANCE = 70.0f;
} // namespace

IslandScene::IslandScene(MeshStore& meshes, const ArtLibrary& art, const MapGeometry& map)
    : seaLevel(render::SeaLevel(map.water)), water(WaterSurfaces(map.water, SEA_MARGIN)) {
    const HeightFieldSamples ground(map.terrain);
    TerrainOptions options;
    options.waterHeight = seaLevel;
    options.chunksPerSide = 4;
    // About one mesh cell per height field cell near the camera.
    options.cellsPerChunk =
        std::max(8, std::max(map.terrain.columns, map.terrain.rows) / options.chunksPerSide);
    for (const auto& chunk : BuildTerrain(ground, options))
        terrain.push_back(meshes.Add(chunk));
    options.cellsPerChunk = std::max(4, options.cellsPerChunk * 2 / 5);
    for (const auto& chunk : BuildTerrain(ground, options))
        terrainFar.push_back(meshes.Add(chunk));
    options.cellsPerChunk = std::max(4, options.cellsPerChunk * 2 / 3);
    for (const auto& chunk : BuildTerrain(ground, options))
        terrainMinimap.push_back(meshes.Add(chunk));

    std::map<std::string, InstanceBatch> byProp;
    for (const PropPlacement& placed : PlaceObstacles(map.obstacles)) {
        InstanceBatch& batch = byProp[placed.prop];
        if (batch.mesh == 0) {
            batch.mesh = art.Prop(placed.prop);
            batch.layer = LayerIndex("Default");
        }
        batch.models.push_back(placed.model);
    }
    for (auto& [name, batch] : byProp)
        props.push_back(std::move(batch));
}

void IslandScene::AddTo(DrawList& out) const {
    for (size_t i = 0; i < terrain.size(); ++i) {
        // The ground takes shadows but casts none: its gentle hills would only darken their own far sides.
        DrawItem d;
        d.mesh = terrain[i];
        d.farMesh = terrainFar[i];
        d.farDistance = TERRAIN_FAR_DISTANCE;
        d.layer = LayerIndex("Terrain");
        d.castsShadow = false;
        out.items.push_back(d);
        // The minimap's picture of the island: a coarser ground, flat-coloured, seen only by the minimap
        // camera.
        DrawItem m;
        m.mesh = terrainMinimap[i];
        m.layer = LayerIndex("MinimapOnly");
        m.unlit = true;
        m.castsShadow = false;
        out.items.push_back(m);
    }
    out.batches.insert(out.batches.end(), props.begin(), props.end());
    out.water.insert(out.water.end(), water.begin(), water.end());
}

} // namespace moorwake::engine::render
