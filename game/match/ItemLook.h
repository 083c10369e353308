// How a pick-up lying in the scene looks over its life, the same on every screen: it turns half a turn
// every 0.8 s, grows to full size over its first 0.5 s (eased in and out) and shrinks away over the 3 s it
// spends shrinking before it is gone (eased out).
#pragma once

#include "engine/core/Math.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace moorwake::game {

inline constexpr float ITEM_SPIN_SECONDS = 0.8f; // for each 180 degrees
inline constexpr float ITEM_GROW_SECONDS = 0.5f;
inline constexpr float ITEM_SHRINK_SECONDS = 3.0f;

// The share of full size after `age` seconds in the scene, `shrinkAge` of them shrinking.
inline float ItemScale(float age, float shrinkAge) {
    const float grow = std::clamp(age / ITEM_GROW_SECONDS, 0.0f, 1.0f);
    const float eased = 0.5f - 0.5f * std::cos(glm::pi<float>() * grow); // sine in and out
    // The shrink eases out exponentially: quick at first, the last of it slow, gone at the end.
    const float shrink = std::clamp(shrinkAge / ITEM_SHRINK_SECONDS, 0.0f, 1.0f);
    return shrink >= 1.0f ? 0.0f : eased * std::exp2(-10.0f * shrink);
}

// The turn about the vertical after `age` seconds.
inline engine::Quat ItemSpin(float age) {
    const float turns = age / ITEM_SPIN_SECONDS;
    return glm::angleAxis(glm::pi<float>() * (turns - 2.0f * std::floor(turns / 2.0f)),
                          engine::Vec3(0.0f, 1.0f, 0.0f));
}

} // namespace moorwake::game
