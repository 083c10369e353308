// Distance fall-off and stereo pan for 3-D sources.
#include "engine/audio/SpatialMix.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace moorwake::engine {

MixLevels SpatialMix(const ListenerPose& listener, const Vec3& source, const SpatialRange& range) {
    const Vec3 offset = source - listener.position;
    const float distance = glm::length(offset);
    MixLevels out;
    const float minD = std::max(0.0f, range.minDistance);
    const float maxD = std::max(minD, range.maxDistance);
    if (distance >= maxD) {
        out.gain = 0.0f;
    } else if (distance > minD) {
        out.gain = 1.0f - (distance - minD) / (maxD - minD);
    }
    // Within a small radius the direction is meaningless: the sound is on the listener.
    if (distance > 1e-3f) out.pan = std::clamp(glm::dot(offset / distance, listener.right), -1.0f, 1.0f);
    return out;
}

} // namespace moorwake::engine
