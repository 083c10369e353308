// What a thrown weapon's contact decides, as plain rules: which body part a spear sticks into, whom a
// grenade's blast hurts on this peer, and what a hit takes from a human or the T-Rex.
#pragma once

#include "engine/core/Math.h"
#include "game/boot/Enums.h"
#include "game/character/BulletData.h"

#include <optional>
#include <span>

namespace moorwake::game {

// Characters within this distance of a grenade's blast are hurt.
inline constexpr float GRENADE_RADIUS = 4.5f;
// A grenade cannot go off in its thrower's hand: it arms itself this long after leaving it.
inline constexpr float GRENADE_ARM_TIME = 0.1f;

struct Hit {
    float damage = 0.0f;
    float stunTime = 0.0f;
    bool operator==(const Hit&) const = default;
};
Hit HitOn(const BulletData& data, CharType victim);

// The body part nearest to `point` (starting from a best distance of 100 and the first part, taking a
// part only when strictly nearer); none for no parts.
std::optional<size_t> NearestBodyPart(engine::Vec3 point, std::span<const engine::Vec3> parts);

// One character a blast reached, in the order the overlap query gave them; the same character may come
// once per collider it has.
struct BlastVictim {
    const void* character = nullptr;
    CharType type = CharType::None;
    bool isMine = false;
};
// The one character this peer hurts: the first reached that it owns. Each peer hurts at most its own
// character, once per grenade.
std::optional<size_t> BlastTarget(std::span<const BlastVictim> reached);

} // namespace moorwake::game
