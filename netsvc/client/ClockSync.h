// Estimates the server clock from ping round trips: the sample with the shortest round trip is trusted most.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace moorwake::netsvc {

// Keeps up to eight ping samples in a ring and takes the clock offset from the one with the
// shortest round trip. ServerTime adds that offset to a local time, so both must come from the
// same local clock.
class ClockSync {
  public:
    void Reset(int64_t serverTimeMs, int64_t localNowMs) {
        samples = {};
        count = 0;
        offsetMs = serverTimeMs - localNowMs;
        roundTripMs = 0;
    }

    void AddSample(int64_t sentLocalMs, int64_t serverTimeMs, int64_t receivedLocalMs) {
        const int64_t rtt = receivedLocalMs - sentLocalMs;
        if (rtt < 0) return;
        // Assumes the reply took half the trip: sent 1000, server 5050, received 1100 gives rtt
        // 100 and offset 5050 + 50 - 1100 = 4000.
        samples[next] = Sample{rtt, serverTimeMs + rtt / 2 - receivedLocalMs};
        next = (next + 1) % samples.size();
        if (count < samples.size()) ++count;
        int64_t best = std::numeric_limits<int64_t>::max();
        for (std::size_t i = 0; i < count; ++i)
            if (samples[i].rtt < best) {
                best = samples[i].rtt;
                offsetMs = samples[i].offset;
            }
        // The latest trip, not the best one.
        roundTripMs = rtt;
    }

    int64_t ServerTime(int64_t localNowMs) const { return localNowMs + offsetMs; }
    int64_t RoundTripMs() const { return roundTripMs; }

  private:
    struct Sample {
        int64_t rtt = 0;
        int64_t offset = 0;
    };
    std::array<Sample, 8> samples{};
    std::size_t count = 0;
    std::size_t next = 0;
    int64_t offsetMs = 0;
    int64_t roundTripMs = 0;
};

} // namespace moorwake::netsvc
