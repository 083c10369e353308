// The synthesis primitives.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace moorwake::tools {

namespace {
// Builds clips as float signals. Oscillators and noise create samples, filters and envelopes
// reshape them, and MixInto layers them. Finish comes last, turning the float signal into 16-bit
// samples. Contours are read at the time of each sample, counted from the start of the signal they
// act on.
constexpr float DT = 1.0f / SAMPLE_RATE;
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

// Negative durations become zero samples and fractions are cut off: 0.004 s gives 88 samples, not
// 88.2.
size_t SamplesFor(float seconds) {
    return static_cast<size_t>(std::max(0.0f, seconds) * SAMPLE_RATE);
}
float Time(size_t i) {
    return static_cast<float>(i) * DT;
}
} // namespace

float Noise::Next() {
    // A nonzero state never becomes 0 under these three shifts, so the sequence cannot get stuck.
    // State 1 becomes 270369, which maps to about -0.9999.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483647.5f - 1.0f;
}

float Noise::Uniform(float lo, float hi) {
    return lo + (Next() + 1.0f) * 0.5f * (hi - lo);
}

Signal Silence(float seconds) {
    return Signal(SamplesFor(seconds), 0.0f);
}

Signal WhiteNoise(float seconds, Noise& noise) {
    Signal s(SamplesFor(seconds));
    for (float& v : s)
        v = noise.Next();
    return s;
}

Signal Sine(float seconds, const Contour& hz) {
    Signal s(SamplesFor(seconds));
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = std::sin(phase);
        // Adding up phase, instead of taking the sine of frequency times time, keeps the wave
        // continuous while the pitch moves. Wrapping preserves float precision in long clips.
        phase = std::fmod(phase + TWO_PI * hz(Time(i)) * DT, TWO_PI);
    }
    return s;
}

Signal Saw(float seconds, const Contour& hz) {
    Signal s(SamplesFor(seconds));
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] = 2.0f * phase - 1.0f;
        phase += hz(Time(i)) * DT;
        // Phase stays a fraction of one cycle, from 0 up to 1, which the line above stretches to
        // -1 to 1.
        phase -= std::floor(phase);
    }
    return s;
}

void LowPass(Signal& s, const Contour& cutoffHz) {
    float y = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        // The share of the gap to the input closed per sample: about 0.25 at 1000 Hz, and 0 at 0
        // Hz, where the output holds still.
        const float a = 1.0f - std::exp(-TWO_PI * cutoffHz(Time(i)) * DT);
        y += a * (s[i] - y);
        s[i] = y;
    }
}

void HighPass(Signal& s, const Contour& cutoffHz) {
    Signal low = s;
    LowPass(low, cutoffHz);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] -= low[i];
}

Signal BandPass(const Signal& s, const Contour& centreHz, float q) {
    Signal out(s.size());
    float low = 0.0f;
    float band = 0.0f;
    // Higher q means less damping; q 6 gives 0.167, and the floor of 0.5 limits damping to 2.
    const float damping = 1.0f / std::max(0.5f, q);
    for (size_t i = 0; i < s.size(); ++i) {
        // Kept below a sixth of the rate, where this filter form stays stable.
        const float fc = std::min(centreHz(Time(i)), SAMPLE_RATE / 6.0f);
        const float f = 2.0f * std::sin(std::numbers::pi_v<float> * fc * DT);
        // The order matters: low uses the previous band, then high uses the new low, then band
        // uses the new high.
        low += f * band;
        const float high = s[i] - low - damping * band;
        band += f * high;
        out[i] = band;
    }
    return out;
}

void AttackDecay(Signal& s, float attack, float tau) {
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // With attack 0 the first branch is never taken, so nothing is divided by zero and the
        // clip starts at full level.
        s[i] *= t < attack ? t / attack : std::exp(-(t - attack) / tau);
    }
}

void AttackRelease(Signal& s, float attack, float release) {
    const float length = Time(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float up = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
        const float down = release > 0.0f ? std::clamp((length - t) / release, 0.0f, 1.0f) : 1.0f;
        // When attack and release overlap in a short clip, both ramps apply at once.
        s[i] *= up * down;
    }
}

void Multiply(Signal& s, const Contour& gain) {
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= gain(Time(i));
}

void MixInto(Signal& into, const Signal& part, float at, float gain) {
    const size_t start = SamplesFor(at);
    if (into.size() < start + part.size()) into.resize(start + part.size(), 0.0f);
    for (size_t i = 0; i < part.size(); ++i)
        into[start + i] += gain * part[i];
}

std::vector<int16_t> Finish(Signal s, float peak) {
    float max = 0.0f;
    for (float v : s)
        max = std::max(max, std::abs(v));
    // A silent or empty signal gets scale 0, avoiding a division by zero.
    const float scale = max > 0.0f ? peak / max : 0.0f;
    // Half the length at most, so the two fades never overlap. With fewer than two samples the
    // fade is 0 and neither division below runs.
    const size_t fade = std::min(s.size() / 2, SamplesFor(0.004f));
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        float edge = 1.0f;
        if (i < fade) edge = static_cast<float>(i) / static_cast<float>(fade);
        if (s.size() - i <= fade) edge = static_cast<float>(s.size() - i - 1) / static_cast<float>(fade);
        out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i] * scale * edge, -1.0f, 1.0f) * 32767.0f));
    }
    return out;
}

Signal Voice(float seconds, const Contour& pitchHz, float formant1, float formant2, float breath,
             Noise& noise) {
    Signal source = Saw(seconds, pitchHz);
    Signal air = WhiteNoise(seconds, noise);
    MixInto(source, air, 0.0f, breath);
    Signal a = BandPass(
        source, [=](float) { return formant1; }, 6.0f);
    Signal b = BandPass(
        source, [=](float) { return formant2; }, 8.0f);
    // Both filters read the same source, so the formants share pitch and breath; the second is
    // mixed in at 0.6.
    MixInto(a, b, 0.0f, 0.6f);
    return a;
}

} // namespace moorwake::tools
