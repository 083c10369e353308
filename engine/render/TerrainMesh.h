// Builds the island's ground as chunked, vertex-coloured meshes from height samples.
#pragma once

#include "engine/anim/MeshData.h"
#include "engine/render/HeightSamples.h"

#include <vector>

namespace moorwake::engine::render {

struct TerrainOptions {
    int chunksPerSide = 4;
    int cellsPerChunk = 30; // grid cells along one side of a chunk
    float waterHeight = -1.2f;
};

// One mesh per chunk, in rows along z; faces are flat (their own vertices) and coloured by height and slope:
// sea floor, wet sand, sand, grass, darker grass and rock.
std::vector<anim::MeshData> BuildTerrain(const HeightSamples& samples, const TerrainOptions& options);

} // namespace moorwake::engine::render
