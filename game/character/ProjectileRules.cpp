// The contact rules of thrown weapons.
#include "game/character/ProjectileRules.h"

#include <glm/geometric.hpp>

namespace moorwake::game {

// Picks a hit's values, a body part or a blast victim from its arguments alone; a victim other
// than Human, None included, takes the dino values.
Hit HitOn(const BulletData& data, CharType victim) {
    if (victim == CharType::Human) return {data.humanDamageValue, data.humanStunValue};
    return {data.dinoDamageValue, data.dinoStunValue};
}

std::optional<size_t> NearestBodyPart(engine::Vec3 point, std::span<const engine::Vec3> parts) {
    if (parts.empty()) return std::nullopt;
    size_t best = 0;
    float bestDistance = 100.0f;
    for (size_t i = 0; i < parts.size(); ++i) {
        const float d = glm::length(parts[i] - point);
        // The strict test keeps the earlier part on a tie: distances 0.4, 0.2 and 0.2 give index
        // 1. Parts at 100 or farther cannot win, so index 0 stands.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

std::optional<size_t> BlastTarget(std::span<const BlastVictim> reached) {
    for (size_t i = 0; i < reached.size(); ++i) {
        if (reached[i].character != nullptr && reached[i].isMine) return i;
    }
    return std::nullopt;
}

} // namespace moorwake::game
