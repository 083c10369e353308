// Flat-shaded low-poly shapes with vertex colours, each vertex tied to one bone.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::tools {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 colour;
    uint8_t bone = 0;
};

class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    const std::vector<Vertex>& Vertices() const { return vertices; }

    // Every shape is placed through `place` and bound to `bone`; colours are linear RGB.
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 colour);
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 colour);
    // An axis-aligned box centred on `centre`.
    void Box(glm::vec3 centre, glm::vec3 size, glm::vec3 colour);
    // A prism along +Y from `base`: `sides` faces, radii at bottom and top (0 at the top makes a cone).
    void Prism(glm::vec3 base, float height, float bottomRadius, float topRadius, int sides, glm::vec3 colour,
               float twist = 0.0f);
    // A low sphere (latitude bands × sides), squashed by `scale`, with per-face colour jitter by `seed`.
    void Ball(glm::vec3 centre, glm::vec3 scale, int bands, int sides, glm::vec3 colour, uint32_t seed = 0,
              float roughness = 0.0f);

    glm::mat4 place{1.0f};
    uint8_t bone = 0;

  private:
    std::string name;
    std::vector<Vertex> vertices;
};

// A small deterministic hash for jitter, independent of the standard library.
float Hash01(uint32_t seed);

} // namespace moorwake::tools
