// Relay latencies in 10-microsecond buckets up to two seconds; percentiles without keeping every sample.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace moorwake::netsvc::load {

class LatencyHistogram {
  public:
    static constexpr int64_t BUCKET_US = 10;
    static constexpr std::size_t BUCKETS = 200000;

    LatencyHistogram() : counts(BUCKETS + 1, 0) {}

    void Add(int64_t micros) {
        const auto bucket = static_cast<std::size_t>(std::clamp<int64_t>(micros / BUCKET_US, 0, BUCKETS));
        ++counts[bucket];
        ++total;
        maxUs = std::max(maxUs, micros);
    }
    void Merge(const LatencyHistogram& other) {
        for (std::size_t i = 0; i < counts.size(); ++i)
            counts[i] += other.counts[i];
        total += other.total;
        maxUs = std::max(maxUs, other.maxUs);
    }
    // The upper edge of the bucket holding the given fraction of samples, in milliseconds.
    double PercentileMs(double fraction) const {
        if (total == 0) return 0.0;
        const auto wanted = static_cast<uint64_t>(fraction * static_cast<double>(total));
        uint64_t seen = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            seen += counts[i];
            if (seen > wanted) return static_cast<double>((static_cast<int64_t>(i) + 1) * BUCKET_US) / 1000.0;
        }
        return static_cast<double>(maxUs) / 1000.0;
    }
    double MaxMs() const { return static_cast<double>(maxUs) / 1000.0; }
    uint64_t Count() const { return total; }
    void Clear() {
        std::fill(counts.begin(), counts.end(), 0);
        total = 0;
        maxUs = 0;
    }

  private:
    std::vector<uint64_t> counts;
    uint64_t total = 0;
    int64_t maxUs = 0;
};

} // namespace moorwake::netsvc::load
