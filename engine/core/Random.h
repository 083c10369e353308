// Seedable random generator whose sequence is fixed by our code (xoshiro128**), so peers sharing a seed
// agree.
#pragma once

#include <cstdint>

namespace moorwake::engine {

class Random {
  public:
    explicit Random(uint32_t seed = 0x9E3779B9u) { Seed(seed); }

    void Seed(uint32_t seed);
    uint32_t NextU32();
    // Whole number in [min, max); returns min when max <= min.
    int32_t Range(int32_t min, int32_t max);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

  private:
    uint32_t s[4] = {};
};

} // namespace moorwake::engine
