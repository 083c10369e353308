// The dropped item's push from the attacker's position.
#include "game/match/ItemPush.h"

#include <cmath>

namespace moorwake::game {
namespace {

constexpr float PUSH_FORCE = 40.0f;

// The coordinate's remainder by 11 (its sign follows the coordinate), turned over when the coordinate is
// odd by exactly one: a spread that looks random yet needs no shared seed.
float PushAxis(float coordinate) {
    const float r = std::fmod(coordinate, 11.0f);
    return std::fmod(coordinate, 2.0f) == 1.0f ? -r : r;
}

} // namespace

engine::Vec3 DropPush(engine::Vec3 attackerPos) {
    return PUSH_FORCE *
           engine::Vec3(PushAxis(attackerPos.x), PushAxis(attackerPos.y), PushAxis(attackerPos.z));
}

} // namespace moorwake::game
