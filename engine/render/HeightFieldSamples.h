// The map's height field as the terrain mesh's samples, so the island drawn is the one physics stands on.
#pragma once

#include "engine/geometry/HeightField.h"
#include "engine/render/HeightSamples.h"

namespace moorwake::engine::render {

// Reads the field it was given; the field must outlive it.
class HeightFieldSamples : public HeightSamples {
  public:
    explicit HeightFieldSamples(const HeightField& field) : field(field) {}

    float HeightAt(float x, float z) const override { return field.HeightAt(x, z); }
    glm::vec4 Bounds() const override { return {field.origin.x, field.origin.y, field.MaxX(), field.MaxZ()}; }

  private:
    const HeightField& field;
};

} // namespace moorwake::engine::render
