// Durations of a server's service passes in 10-microsecond buckets up to 50 ms, for the p99 of its
// statistics line.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace moorwake::netsvc {

class LoopTimes {
  public:
    static constexpr int64_t BUCKET_US = 10;
    static constexpr std::size_t BUCKETS = 5000;

    void Add(int64_t micros) {
        ++counts[static_cast<std::size_t>(std::clamp<int64_t>(micros / BUCKET_US, 0, BUCKETS))];
        ++total;
    }
    // The upper edge of the bucket holding that fraction of the passes, in milliseconds; the last bucket
    // holds every pass of 50 ms or more.
    double PercentileMs(double fraction) const {
        const auto wanted = static_cast<uint64_t>(fraction * static_cast<double>(total));
        uint64_t seen = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            seen += counts[i];
            if (seen > wanted) return static_cast<double>((static_cast<int64_t>(i) + 1) * BUCKET_US) / 1000.0;
        }
        return 0.0;
    }
    uint64_t Count() const { return total; }
    void Clear() {
        counts.fill(0);
        total = 0;
    }

  private:
    std::array<uint32_t, BUCKETS + 1> counts{};
    uint64_t total = 0;
};

} // namespace moorwake::netsvc
