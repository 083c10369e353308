// A procedural island inside the map's bounds: a flat middle, hills, beaches and a sea floor.
#pragma once

#include "engine/render/HeightSamples.h"

namespace moorwake::engine::render {

// Stands in for the map's own height field until that is wired in; the middle of the bounds is kept at
// height 0, where the map places its spawn points and the cage.
class IslandShape : public HeightSamples {
  public:
    // The island's rectangle (minX, minZ, maxX, maxZ); the samples reach a quarter further out to sea.
    explicit IslandShape(glm::vec4 islandBounds);

    float HeightAt(float x, float z) const override;
    glm::vec4 Bounds() const override;

  private:
    glm::vec2 centre;
    glm::vec2 halfSize;
};

} // namespace moorwake::engine::render
