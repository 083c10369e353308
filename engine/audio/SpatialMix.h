// How loud and how far left or right a sound at a point is heard by a listener.
#pragma once

#include "engine/core/Math.h"

namespace moorwake::engine {

struct ListenerPose {
    Vec3 position{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f}; // unit vector to the listener's right
};

struct SpatialRange {
    float minDistance = 2.0f;  // full volume up to here
    float maxDistance = 40.0f; // silent from here on
};

struct MixLevels {
    float gain = 1.0f;
    float pan = 0.0f;
};

// Gain falls linearly from 1 at minDistance to 0 at maxDistance; pan is the source's direction projected
// on the listener's right, so a sound straight ahead or behind is centred.
MixLevels SpatialMix(const ListenerPose& listener, const Vec3& source, const SpatialRange& range);

} // namespace moorwake::engine
