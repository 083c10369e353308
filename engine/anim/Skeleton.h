// A bone hierarchy: names, parents and rest poses, with the inverse bind matrices skinning needs.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace moorwake::engine::anim {

// One bone's local transform relative to its parent.
struct BoneTransform {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 Matrix() const;
};

struct Bone {
    std::string name;
    int parent = -1; // always an earlier index, so one pass from the root poses the whole tree
    BoneTransform rest;
    glm::mat4 inverseBind{1.0f};
};

class Skeleton {
  public:
    // Throws std::invalid_argument when a parent does not come before its child.
    explicit Skeleton(std::vector<Bone> bones);
    Skeleton() = default;

    const std::vector<Bone>& Bones() const { return bones; }
    int BoneCount() const { return static_cast<int>(bones.size()); }
    // Index of the named bone, or -1.
    int FindBone(std::string_view name) const;

  private:
    std::vector<Bone> bones;
};

} // namespace moorwake::engine::anim
