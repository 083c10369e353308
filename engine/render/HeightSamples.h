// Ground heights the terrain mesh is built from; the map's height field implements it.
#pragma once

#include <glm/glm.hpp>

namespace moorwake::engine::render {

class HeightSamples {
  public:
    virtual ~HeightSamples() = default;
    // Ground height at a point of the horizontal plane (x, z).
    virtual float HeightAt(float x, float z) const = 0;
    // The rectangle the samples cover: (minX, minZ) to (maxX, maxZ).
    virtual glm::vec4 Bounds() const = 0;
};

} // namespace moorwake::engine::render
