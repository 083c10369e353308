// Weighted index picks.
#include "game/match/Probability.h"

#include "engine/core/Random.h"

namespace moorwake::game {

// Turns a percent draw into an index by subtracting each weight passed over.
size_t Probability::GetRandIdx(engine::Random& random, const std::vector<float>& weights) {
    if (weights.size() <= 1) return 0;
    return PickIdx(random.Range(0.0f, 100.0f), weights);
}

// With weights 50, 30, 20, a draw of 60 leaves 10 after the first and picks index 1.
size_t Probability::PickIdx(float r, const std::vector<float>& weights) {
    for (size_t i = 0; i < weights.size(); ++i) {
        if (i + 1 == weights.size()) return i;
        if (r < weights[i]) return i;
        r -= weights[i];
    }
    return 0;
}

} // namespace moorwake::game
