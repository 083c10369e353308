// Island height: value noise hills on a plateau, an elliptic coast and round ponds.
#include "game/map/IslandTerrain.h"

#include <algorithm>
#include <cmath>

namespace moorwake::game {

namespace {
// Computes ground heights purely from the parameters. Hash scrambles a lattice point with the
// seed, Lattice scales that to a fraction, and ValueNoise blends the four corners around a
// position. IslandHeight adds two layers of this noise, flattens and cuts them for ponds, then
// sinks the land toward the sea floor, and GenerateIslandTerrain samples it row by row.
uint32_t Hash(int32_t x, int32_t z, uint32_t seed) {
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8da6b343u) ^ (static_cast<uint32_t>(z) * 0xd8163841u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Lattice(int32_t x, int32_t z, uint32_t seed) {
    // A float holds 24 bits exactly, so the largest result, 16777215 / 16777216, stays below 1.
    return static_cast<float>(Hash(x, z, seed) & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Smoothly interpolated lattice values, in [0, 1).
float ValueNoise(float x, float z, uint32_t seed) {
    // floor, unlike a plain cast, keeps cells even below zero: x = -0.25 lies in cell -1 at
    // fraction 0.75.
    const float fx = std::floor(x);
    const float fz = std::floor(z);
    const auto ix = static_cast<int32_t>(fx);
    const auto iz = static_cast<int32_t>(fz);
    const float u = Smooth(x - fx);
    const float v = Smooth(z - fz);
    const float a = Lattice(ix, iz, seed) + u * (Lattice(ix + 1, iz, seed) - Lattice(ix, iz, seed));
    const float b =
        Lattice(ix, iz + 1, seed) + u * (Lattice(ix + 1, iz + 1, seed) - Lattice(ix, iz + 1, seed));
    return a + v * (b - a);
}
} // namespace

float IslandHeight(const IslandTerrainParams& p, float x, float z) {
    const float hills = (ValueNoise(x / p.hillSize, z / p.hillSize, p.seed) - 0.5f) +
                        0.5f * (ValueNoise(x * 2.0f / p.hillSize, z * 2.0f / p.hillSize, p.seed + 1u) - 0.5f);
    // Ponds sit in flat ground, so their rim is at the land height and their water box stays inside.
    float flatten = 1.0f;
    float dip = 0.0f;
    for (const auto& pond : p.ponds) {
        const float d = std::hypot(x - pond.x, z - pond.z) / pond.radius;
        // For a radius of 5 the hills are gone up to 5 from the middle and back in full at 8.5.
        flatten = std::min(flatten, Smooth((d - 1.0f) / 0.7f));
        // Overlapping ponds take the deeper dip, not the sum. Halfway out, the dip is 0.5625 of
        // the depth.
        if (d < 1.0f) dip = std::max(dip, pond.depth * (1.0f - d * d) * (1.0f - d * d));
    }
    // The two layers together reach at most 0.75 either way; this scales them to 0.5, so
    // hillHeight spans bottom to top.
    const float land = p.landHeight + p.hillHeight * hills / 0.75f * 0.5f * flatten - dip;
    const float r = std::hypot((x - p.centerX) / p.radiusX, (z - p.centerZ) / p.radiusZ);
    // With shoreWidth 0.15 the fall starts at r = 0.85, is half done at 0.925 and ends at 1.
    const float coast = Smooth((r - (1.0f - p.shoreWidth)) / p.shoreWidth);
    return land + coast * (p.seaFloor - land);
}

engine::HeightField GenerateIslandTerrain(const IslandTerrainParams& p) {
    engine::HeightField field;
    field.origin = {p.originX, p.originZ};
    field.cellSize = p.cellSize;
    field.columns = p.columns;
    field.rows = p.rows;
    field.heights.resize(static_cast<size_t>(p.columns) * static_cast<size_t>(p.rows));
    for (int r = 0; r < p.rows; ++r) {
        for (int c = 0; c < p.columns; ++c) {
            const float x = p.originX + static_cast<float>(c) * p.cellSize;
            const float z = p.originZ + static_cast<float>(r) * p.cellSize;
            field.heights[static_cast<size_t>(r * p.columns + c)] = IslandHeight(p, x, z);
        }
    }
    return field;
}

} // namespace moorwake::game
