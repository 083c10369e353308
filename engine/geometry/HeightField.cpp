// Height field look-ups on the triangle surface.
#include "engine/geometry/HeightField.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace moorwake::engine {

namespace {
// Reads heights and normals from a grid whose cells are each split into two triangles along the
// diagonal u + v = 1. Locate clamps a point to the grid and gives its cell and the position inside
// it; HeightAt and NormalAt then pick the triangle by the same test, so the two agree on the
// surface. Locate needs the two-by-two minimum that Valid checks.
struct CellPoint {
    int column;
    int row;
    float u; // 0..1 across the cell along x
    float v; // 0..1 across the cell along z
};

CellPoint Locate(const HeightField& f, float x, float z) {
    const float gx = std::clamp((x - f.origin.x) / f.cellSize, 0.0f, static_cast<float>(f.columns - 1));
    const float gz = std::clamp((z - f.origin.y) / f.cellSize, 0.0f, static_cast<float>(f.rows - 1));
    // The far edge belongs to the last cell: with 5 columns, gx = 4 gives column 3 and u = 1, so
    // column + 1 stays in range.
    const int c = std::min(static_cast<int>(gx), f.columns - 2);
    const int r = std::min(static_cast<int>(gz), f.rows - 2);
    return {c, r, gx - static_cast<float>(c), gz - static_cast<float>(r)};
}
} // namespace

bool HeightField::Valid() const {
    return columns >= 2 && rows >= 2 && cellSize > 0.0f && std::isfinite(cellSize) &&
           heights.size() == static_cast<size_t>(columns) * static_cast<size_t>(rows) &&
           std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
}

bool HeightField::Contains(float x, float z) const {
    return x >= origin.x && x <= MaxX() && z >= origin.y && z <= MaxZ();
}

float HeightField::HeightAt(float x, float z) const {
    const CellPoint p = Locate(*this, x, z);
    const float h00 = Sample(p.column, p.row);
    const float h10 = Sample(p.column + 1, p.row);
    const float h01 = Sample(p.column, p.row + 1);
    const float h11 = Sample(p.column + 1, p.row + 1);
    if (p.u + p.v <= 1.0f) return h00 + p.u * (h10 - h00) + p.v * (h01 - h00);
    // Measures back from the far corner: with h10 = 2, h01 = 4, h11 = 10 and u = v = 0.75, the
    // height is 10 - 1.5 - 2 = 6.5.
    return h11 + (1.0f - p.u) * (h01 - h11) + (1.0f - p.v) * (h10 - h11);
}

glm::vec3 HeightField::NormalAt(float x, float z) const {
    const CellPoint p = Locate(*this, x, z);
    const float h00 = Sample(p.column, p.row);
    const float h10 = Sample(p.column + 1, p.row);
    const float h01 = Sample(p.column, p.row + 1);
    const float h11 = Sample(p.column + 1, p.row + 1);
    float dx = h10 - h00;
    float dz = h01 - h00;
    if (p.u + p.v > 1.0f) {
        // The far triangle's slopes run along the edges that meet at h11.
        dx = h11 - h01;
        dz = h11 - h10;
    }
    return glm::normalize(glm::vec3(-dx, cellSize, -dz));
}

float HeightField::MinHeight() const {
    return heights.empty() ? 0.0f : *std::min_element(heights.begin(), heights.end());
}

float HeightField::MaxHeight() const {
    return heights.empty() ? 0.0f : *std::max_element(heights.begin(), heights.end());
}

} // namespace moorwake::engine
