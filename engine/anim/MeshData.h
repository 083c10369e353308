// A mesh as plain arrays: positions, normals, vertex colours, skin weights and triangle indices.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::engine::anim {

struct MeshData {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colours;  // white when the file has none
    std::vector<glm::u8vec4> joints; // empty for a rigid mesh
    std::vector<glm::vec4> weights;
    std::vector<uint32_t> indices;

    bool Skinned() const { return !joints.empty(); }
};

} // namespace moorwake::engine::anim
