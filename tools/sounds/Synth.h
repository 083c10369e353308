// Small sound-synthesis kit for the game's clips: noise, oscillators with pitch contours, filters whose
// cutoff moves over time, envelopes. Everything is deterministic: the same recipe writes the same samples.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace moorwake::tools {

constexpr int SAMPLE_RATE = 22050;

using Signal = std::vector<float>;
// A value that changes over the clip, given the time in seconds.
using Contour = std::function<float(float)>;

// xorshift32: our own sequence, not the standard library's, so every machine writes the same files.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state(seed == 0 ? 1u : seed) {}
    float Next(); // uniform in [-1, 1]
    float Uniform(float lo, float hi);

  private:
    uint32_t state;
};

Signal Silence(float seconds);
Signal WhiteNoise(float seconds, Noise& noise);
Signal Sine(float seconds, const Contour& hz);
// Naive (not band-limited) saw: the growls are filtered afterwards anyway.
Signal Saw(float seconds, const Contour& hz);

// Filters in place. The cutoff contour is read at every sample.
void LowPass(Signal& s, const Contour& cutoffHz);
void HighPass(Signal& s, const Contour& cutoffHz);
// Resonant band-pass (state-variable filter); q above 1 rings more.
Signal BandPass(const Signal& s, const Contour& centreHz, float q);

// Linear attack to 1, then exponential decay with time constant tau (seconds).
void AttackDecay(Signal& s, float attack, float tau);
// Linear attack, hold at 1, linear release over the last `release` seconds.
void AttackRelease(Signal& s, float attack, float release);
void Multiply(Signal& s, const Contour& gain);
// Adds `part` into `into` starting at `at` seconds, scaled by gain; `into` grows when needed.
void MixInto(Signal& into, const Signal& part, float at, float gain = 1.0f);

// Peak-normalises to `peak`, fades the ends by a few milliseconds against clicks, converts to 16-bit.
std::vector<int16_t> Finish(Signal s, float peak);

// Vowel-like voice: a saw through two formant band-passes, with breath noise.
Signal Voice(float seconds, const Contour& pitchHz, float formant1, float formant2, float breath,
             Noise& noise);

} // namespace moorwake::tools
