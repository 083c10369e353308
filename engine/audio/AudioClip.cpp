// Clip construction with the limits every backend accepts.
#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace moorwake::engine {

// Checks rate, channel count and whole frames before it builds the shared block, so a clip that
// holds data has a nonzero channel count to divide by; a default-made clip holds none, and its
// accessors return empty values.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples) {
    if (sampleRate < 8000 || sampleRate > 192000)
        throw std::invalid_argument("sample rate " + std::to_string(sampleRate) + " is out of range");
    if (channels != 1 && channels != 2)
        throw std::invalid_argument(std::to_string(channels) + " channels (only mono or stereo)");
    // Channels is 1 or 2 here, so 5 stereo samples throw while 5 mono samples pass.
    if (samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("a stereo clip with half a frame");
    auto d = std::make_shared<AudioClipData>();
    d->name = std::move(name);
    d->sampleRate = sampleRate;
    d->channels = channels;
    d->samples = std::move(samples);
    data = std::move(d);
}

const std::string& AudioClip::Name() const {
    static const std::string none;
    return data ? data->name : none;
}

const std::vector<int16_t>& AudioClip::Samples() const {
    static const std::vector<int16_t> none;
    return data ? data->samples : none;
}

} // namespace moorwake::engine
