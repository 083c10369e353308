// xoshiro128** seeded through splitmix32; ranges use rejection so every platform draws the same numbers.
#include "engine/core/Random.h"

namespace moorwake::engine {
namespace {
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t SplitMix32(uint32_t& state) {
    uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
} // namespace

void Random::Seed(uint32_t seed) {
    uint32_t st = seed;
    for (auto& word : s)
        word = SplitMix32(st);
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::NextU32() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Reject the top sliver that would bias the modulo.
    const uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
    uint32_t draw = NextU32();
    while (draw >= limit)
        draw = NextU32();
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

float Random::Range(float min, float max) {
    // 24 bits give every float step of [0, 1] with 1 reachable.
    const float unit = static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1u);
    return min + (max - min) * unit;
}

} // namespace moorwake::engine
