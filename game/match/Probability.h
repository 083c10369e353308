// Index picks by percent weights: the shared rule of the master's item draws.
#pragma once

#include <cstddef>
#include <vector>

namespace moorwake::engine {
class Random;
}

namespace moorwake::game {

class Probability {
  public:
    // Draws r in [0, 100] and walks the weights; the last index takes whatever the others leave.
    static size_t GetRandIdx(engine::Random& random, const std::vector<float>& weights);
    // The walk alone, for a given draw.
    static size_t PickIdx(float r, const std::vector<float>& weights);
};

} // namespace moorwake::game
