// A rate bound: a peer may spend a burst at once and then ratePerSecond on average.
#pragma once

#include <algorithm>
#include <cstdint>

namespace moorwake::netsvc {

class TokenBucket {
  public:
    TokenBucket() = default;
    TokenBucket(double ratePerSecond, double burst, int64_t nowMs)
        : rate(ratePerSecond / 1000.0), capacity(burst), tokens(burst), lastMs(nowMs) {}

    bool Take(int64_t nowMs) {
        if (nowMs > lastMs) {
            tokens = std::min(capacity, tokens + static_cast<double>(nowMs - lastMs) * rate);
            lastMs = nowMs;
        }
        if (tokens < 1.0) return false;
        tokens -= 1.0;
        return true;
    }

  private:
    double rate = 0.0; // tokens per millisecond
    double capacity = 0.0;
    double tokens = 0.0;
    int64_t lastMs = 0;
};

} // namespace moorwake::netsvc
