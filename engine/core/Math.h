// Vector and rotation types of the engine (glm underneath).
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace moorwake::engine {
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
inline Quat IdentityRotation() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
} // namespace moorwake::engine
