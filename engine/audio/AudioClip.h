// A sound clip: 16-bit PCM samples held in memory, shared cheaply between copies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace moorwake::engine {

struct AudioClipData {
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples; // interleaved when there are two channels
};

class AudioClip {
  public:
    AudioClip() = default;
    // Throws std::invalid_argument for a rate or channel count the backends cannot play.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    bool Empty() const { return data == nullptr || data->samples.empty(); }
    const std::string& Name() const;
    int SampleRate() const { return data ? data->sampleRate : 0; }
    int Channels() const { return data ? data->channels : 0; }
    size_t Frames() const { return data ? data->samples.size() / static_cast<size_t>(data->channels) : 0; }
    double LengthSeconds() const { return data ? static_cast<double>(Frames()) / data->sampleRate : 0.0; }
    const std::vector<int16_t>& Samples() const;
    // The shared sample block; backends key their converted copies by it.
    const std::shared_ptr<const AudioClipData>& Data() const { return data; }

  private:
    std::shared_ptr<const AudioClipData> data;
};

} // namespace moorwake::engine
