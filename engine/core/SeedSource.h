// Where a World's own generator gets its seed: real entropy for the app, a fixed number for tests.
#pragma once

#include <cstdint>

namespace moorwake::engine {

class SeedSource {
  public:
    virtual ~SeedSource() = default;
    virtual uint32_t NextSeed() = 0;
};

// The operating system's entropy (std::random_device, getrandom on Linux): two fresh clients started in
// the same millisecond still draw different nicknames and room codes.
class EntropySeedSource final : public SeedSource {
  public:
    uint32_t NextSeed() override;
};

class FixedSeedSource final : public SeedSource {
  public:
    explicit FixedSeedSource(uint32_t seed) : seed(seed) {}
    uint32_t NextSeed() override { return seed; }

  private:
    uint32_t seed;
};

} // namespace moorwake::engine
