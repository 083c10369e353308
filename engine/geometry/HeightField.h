// A terrain height field: heights on a regular grid in the x–z plane, with the triangle split physics uses.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace moorwake::engine {

struct HeightField {
    glm::vec2 origin{0.0f}; // world x and z of sample (0, 0)
    float cellSize = 1.0f;
    int columns = 0;            // samples along x
    int rows = 0;               // samples along z
    std::vector<float> heights; // rows × columns, row-major: index = row * columns + column

    bool Valid() const;
    float Sample(int column, int row) const { return heights[static_cast<size_t>(row * columns + column)]; }
    float MaxX() const { return origin.x + static_cast<float>(columns - 1) * cellSize; }
    float MaxZ() const { return origin.y + static_cast<float>(rows - 1) * cellSize; }
    bool Contains(float x, float z) const;
    // Height of the surface at (x, z), clamped to the edge outside the field. Each cell is two triangles
    // split along the diagonal from (column + 1, row) to (column, row + 1), so this is the height of the
    // triangle surface physics collides with, not a bilinear blend.
    float HeightAt(float x, float z) const;
    glm::vec3 NormalAt(float x, float z) const;
    float MinHeight() const;
    float MaxHeight() const;
};

} // namespace moorwake::engine
