// Terrain chunks: two triangles per cell, coloured per face so the low-poly facets read from afar.
#include "engine/render/TerrainMesh.h"

#include <algorithm>
#include <cmath>

namespace moorwake::engine::render {

namespace {
// Samples ground heights on a grid and turns them into one flat-shaded mesh per chunk.
// BuildTerrain walks the chunks, then the cells, and splits each cell into two triangles. Each
// triangle gets one normal and one colour, which GroundColour picks from its centre height and
// steepness, with Noise varying the brightness. Nothing is random between runs: the same samples
// and options give the same meshes.
float Noise(float x, float z) {
    const float v = std::sin(x * 12.9898f + z * 78.233f) * 43758.5453f;
    // Keeps only the fraction, so the result lies between 0 and 1 for negative inputs too.
    return v - std::floor(v);
}

glm::vec3 GroundColour(float h, float slope, float water, float jitter) {
    const glm::vec3 seabed{0.55f, 0.62f, 0.55f}, wetSand{0.78f, 0.72f, 0.52f}, sand{0.93f, 0.86f, 0.62f};
    const glm::vec3 grass{0.45f, 0.66f, 0.30f}, deepGrass{0.30f, 0.52f, 0.24f}, rock{0.55f, 0.54f, 0.50f};
    glm::vec3 c;
    // The shore bands follow the water level. At -1.2, seabed lies below -1.4, wet sand reaches up
    // to -0.95 and sand up to -0.3.
    if (h < water - 0.2f) {
        c = seabed;
    } else if (h < water + 0.25f) {
        c = wetSand;
    } else if (h < water + 0.9f) {
        c = sand;
    } else {
        // Uses absolute height, not height above water: plain grass up to 2, half mixed at 5,
        // fully dark from 8.
        c = glm::mix(grass, deepGrass, std::clamp((h - 2.0f) / 6.0f, 0.0f, 1.0f));
    }
    // Slope is 1 minus the normal's y, so 0 is level ground and 1 a vertical face. A slope of 0.7
    // mixes in 45% rock.
    if (slope > 0.55f) c = glm::mix(c, rock, std::clamp((slope - 0.55f) * 3.0f, 0.0f, 1.0f));
    return c * (0.9f + 0.18f * jitter);
}
} // namespace

std::vector<anim::MeshData> BuildTerrain(const HeightSamples& samples, const TerrainOptions& options) {
    const glm::vec4 b = samples.Bounds();
    // At least one chunk and one cell, so the divisions below never divide by zero.
    const int n = std::max(1, options.chunksPerSide);
    const int cells = std::max(1, options.cellsPerChunk);
    // Bounds holds the minimum x and z in its x and y, and the maximum x and z in its z and w.
    const float chunkW = (b.z - b.x) / static_cast<float>(n);
    const float chunkD = (b.w - b.y) / static_cast<float>(n);
    std::vector<anim::MeshData> out;
    for (int cz = 0; cz < n; ++cz) {
        for (int cx = 0; cx < n; ++cx) {
            anim::MeshData mesh;
            mesh.name = "terrain_" + std::to_string(cx) + "_" + std::to_string(cz);
            const float x0 = b.x + chunkW * static_cast<float>(cx),
                        z0 = b.y + chunkD * static_cast<float>(cz);
            const float dx = chunkW / static_cast<float>(cells), dz = chunkD / static_cast<float>(cells);
            auto point = [&](int i, int j) {
                const float x = x0 + dx * static_cast<float>(i), z = z0 + dz * static_cast<float>(j);
                return glm::vec3(x, samples.HeightAt(x, z), z);
            };
            auto face = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
                const glm::vec3 normal = glm::normalize(glm::cross(p1 - p0, p2 - p0));
                const glm::vec3 centre = (p0 + p1 + p2) / 3.0f;
                const glm::vec3 c =
                    GroundColour(centre.y, 1.0f - normal.y, options.waterHeight, Noise(centre.x, centre.z));
                // Vertices are not shared, since each face needs its own normal and colour. That
                // makes six per cell, or 5400 for a chunk of 30 by 30 cells.
                for (const glm::vec3& p : {p0, p1, p2}) {
                    mesh.indices.push_back(static_cast<uint32_t>(mesh.positions.size()));
                    mesh.positions.push_back(p);
                    mesh.normals.push_back(normal);
                    mesh.colours.emplace_back(c, 1.0f);
                }
            };
            for (int j = 0; j < cells; ++j) {
                for (int i = 0; i < cells; ++i) {
                    const glm::vec3 a = point(i, j), bb = point(i + 1, j), c = point(i + 1, j + 1),
                                    d = point(i, j + 1);
                    // Counter-clockwise seen from above (+y).
                    face(a, d, c);
                    face(a, c, bb);
                }
            }
            out.push_back(std::move(mesh));
        }
    }
    return out;
}

} // namespace moorwake::engine::render
