// Entropy seeds.
#include "engine/core/SeedSource.h"

#include <random>

namespace moorwake::engine {

uint32_t EntropySeedSource::NextSeed() {
    std::random_device device;
    uint32_t seed = device();
    // Zero asks a World for a seed of its own; never hand it out as one.
    while (seed == 0)
        seed = device();
    return seed;
}

} // namespace moorwake::engine
