// Bone hierarchy checks and look-ups.
#include "engine/anim/Skeleton.h"

#include <glm/gtc/matrix_transform.hpp>

#include <stdexcept>

namespace moorwake::engine::anim {

// Builds bone matrices and accepts only lists ordered parent first, so a bone found by name has
// its ancestors at lower indices.
glm::mat4 BoneTransform::Matrix() const {
    return glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

Skeleton::Skeleton(std::vector<Bone> list) : bones(std::move(list)) {
    for (size_t i = 0; i < bones.size(); ++i) {
        // A root passes with -1. Bone 2 naming 2 or 3 as parent throws, which also rules out
        // cycles.
        if (bones[i].parent >= static_cast<int>(i)) {
            throw std::invalid_argument("bone " + bones[i].name + " comes before its parent");
        }
    }
}

int Skeleton::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

} // namespace moorwake::engine::anim
