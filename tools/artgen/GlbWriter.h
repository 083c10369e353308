// Writes meshes, one skeleton and its clips as a glTF binary file.
#pragma once

#include "MeshBuilder.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace moorwake::tools {

struct RigBone {
    std::string name;
    int parent = -1;
    glm::vec3 offset{0.0f}; // rest translation from the parent; rest rotations are identity
};

struct ClipKeys {
    int bone = 0;
    std::vector<float> times;
    std::vector<glm::quat> rotations;    // empty: the bone keeps its rest rotation
    std::vector<glm::vec3> translations; // empty: the bone keeps its rest offset
};

struct ClipSpec {
    std::string name;
    bool loop = false;
    std::vector<ClipKeys> keys;
};

struct GlbContent {
    std::vector<MeshBuilder> meshes;
    std::vector<RigBone> bones; // empty for rigid props
    std::vector<ClipSpec> clips;
};

// Throws std::runtime_error when the file cannot be written.
void WriteGlb(const GlbContent& content, const std::string& path);

} // namespace moorwake::tools
