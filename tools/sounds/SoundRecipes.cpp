// Recipes: steps are short noise bursts with a low thump, splashes are band-passed noise with droplets,
// voices are saws through formants, the T-Rex growls on detuned saws, explosions are falling filtered noise.
#include "SoundRecipes.h"

#include "Synth.h"
#include "engine/audio/WavFile.h"

#include <cmath>

namespace moorwake::tools {

namespace {
// Builds the sound effects from synthesised layers and writes them as mono WAV files. A recipe
// makes sine, saw, voice or noise signals, shapes them with envelopes and filters, and mixes them
// into one signal at a start time and gain. Pitches and cutoffs are Contours, functions of time in
// seconds. Make passes the result through Finish and pairs it with a name; MakeAllSounds collects
// the list and WriteAllSounds saves it.
Contour Constant(float v) {
    return [v](float) { return v; };
}
// From a to b over `seconds`, exponentially (pitches and cutoffs sound even that way).
Contour Glide(float a, float b, float seconds) {
    // Equal times give equal ratios: from 95 to 60 over 0.5 s the value at 0.25 s is about 75.5,
    // not 77.5. After `seconds` it holds at b. Both ends must be positive, since b / a is raised
    // to fractions.
    return [=](float t) { return a * std::pow(b / a, std::min(1.0f, t / seconds)); };
}

Signal Click() {
    Signal tone = Sine(0.06f, Constant(1800.0f));
    AttackDecay(tone, 0.001f, 0.008f);
    Noise n(7);
    Signal tick = WhiteNoise(0.01f, n);
    HighPass(tick, Constant(3000.0f));
    AttackDecay(tick, 0.0005f, 0.002f);
    MixInto(tone, tick, 0.0f, 0.5f);
    return tone;
}

// Weaker overtones at 2 and 3 times the pitch colour the note. The decay scales with length, so a
// 0.2 s chime gets about 0.057 s.
Signal Chime(float hz, float seconds) {
    Signal s = Sine(seconds, Constant(hz));
    MixInto(s, Sine(seconds, Constant(hz * 2.0f)), 0.0f, 0.3f);
    MixInto(s, Sine(seconds, Constant(hz * 3.0f)), 0.0f, 0.1f);
    AttackDecay(s, 0.003f, seconds / 3.5f);
    return s;
}

Signal GetItem() {
    Signal s = Chime(880.0f, 0.14f);
    MixInto(s, Chime(1318.5f, 0.2f), 0.09f);
    return s;
}

Signal Potion() {
    // The silence is the bed for the layers: gulps of 0.08 s start every 0.09 s from 0.02, the
    // last ending at 0.37, and the sparkle from 0.25 ends at 0.55 with the bed.
    Signal s = Silence(0.55f);
    Noise n(11);
    for (int i = 0; i < 4; ++i) { // gulps: short rising sine bubbles
        const float from = n.Uniform(260.0f, 340.0f);
        Signal bubble = Sine(0.08f, Glide(from, from * 2.3f, 0.08f));
        AttackDecay(bubble, 0.005f, 0.03f);
        MixInto(s, bubble, 0.02f + 0.09f * static_cast<float>(i));
    }
    Signal sparkle =
        Sine(0.3f, [](float t) { return 2200.0f + 600.0f * std::sin(2.0f * 3.14159f * 9.0f * t); });
    AttackDecay(sparkle, 0.05f, 0.09f);
    MixInto(s, sparkle, 0.25f, 0.25f);
    return s;
}

struct VoiceShape {
    float pitchFrom, pitchTo, formant1, formant2;
};

Signal Shout(const VoiceShape& v, float seconds, uint32_t seed, bool whoosh) {
    Noise n(seed);
    Signal s = Voice(seconds, Glide(v.pitchFrom, v.pitchTo, seconds), v.formant1, v.formant2, 0.15f, n);
    AttackDecay(s, 0.02f, seconds / 3.0f);
    if (whoosh) { // the swing of the arm before the shout
        Signal air = WhiteNoise(0.18f, n);
        air = BandPass(air, Glide(500.0f, 2600.0f, 0.18f), 1.5f);
        // Attack and release add up to the full 0.18 s, so the air swells and fades with no steady
        // part.
        AttackRelease(air, 0.09f, 0.09f);
        MixInto(s, air, 0.0f, 0.8f);
    }
    return s;
}

// The falling pitch wavers by 3% either way, `tremble` times a second, and the release takes 60%
// of the length: 0.45 s of 0.75.
Signal Groan(const VoiceShape& v, float seconds, uint32_t seed, float tremble) {
    Noise n(seed);
    const Contour fall = Glide(v.pitchFrom, v.pitchTo, seconds);
    Signal s = Voice(
        seconds, [=](float t) { return fall(t) * (1.0f + 0.03f * std::sin(2.0f * 3.14159f * tremble * t)); },
        v.formant1, v.formant2, 0.25f, n);
    AttackRelease(s, 0.03f, seconds * 0.6f);
    return s;
}

// Cutoffs and pitches derive from the two arguments, so variants keep their balance. With cutoff
// 1500 the scuff closes to 600 Hz and the late tap sits at 1050.
Signal Footstep(uint32_t seed, float cutoff, float thumpHz) {
    Noise n(seed);
    Signal scuff = WhiteNoise(0.15f, n);
    LowPass(scuff, Glide(cutoff, cutoff * 0.4f, 0.1f));
    AttackDecay(scuff, 0.003f, 0.025f);
    Signal thump = Sine(0.12f, Glide(thumpHz, thumpHz * 0.6f, 0.1f));
    AttackDecay(thump, 0.002f, 0.03f);
    MixInto(scuff, thump, 0.0f, 0.6f);
    Signal heel = WhiteNoise(0.05f, n); // the toe landing just after the heel
    LowPass(heel, Constant(cutoff * 0.7f));
    AttackDecay(heel, 0.002f, 0.012f);
    MixInto(scuff, heel, 0.035f, 0.4f);
    return scuff;
}

Signal Splash(uint32_t seed, float seconds, float from, float to, float thumpHz, int droplets) {
    Noise n(seed);
    Signal wash = WhiteNoise(seconds, n);
    // The band's centre moves for the first half and then stays: 700 to 2400 Hz within 0.15 s of a
    // 0.3 s splash.
    wash = BandPass(wash, Glide(from, to, seconds * 0.5f), 1.2f);
    AttackDecay(wash, 0.012f, seconds * 0.25f);
    // Human steps pass 0 for no thump; the test also keeps Glide from dividing 0 by 0.
    if (thumpHz > 0.0f) {
        Signal thump = Sine(seconds * 0.5f, Glide(thumpHz, thumpHz * 0.7f, seconds * 0.5f));
        AttackDecay(thump, 0.003f, seconds * 0.15f);
        MixInto(wash, thump, 0.0f, 0.8f);
    }
    for (int i = 0; i < droplets; ++i) { // droplets falling back: tiny rising chirps
        const float hz = n.Uniform(1100.0f, 2600.0f);
        Signal drop = Sine(0.025f, Glide(hz, hz * 1.6f, 0.025f));
        AttackDecay(drop, 0.002f, 0.008f);
        // Drops start between 0.04 s and 80% of the length: in a 0.3 s splash the latest ends by
        // 0.265 s, inside the wash. `seconds` must stay above 0.05 to keep that range in order.
        MixInto(wash, drop, n.Uniform(0.04f, seconds * 0.8f), n.Uniform(0.15f, 0.35f));
    }
    return wash;
}

// The thump is the bed and outlasts the dirt, 0.45 s against 0.3; its pitch drops 30%, so 48 Hz
// ends near 34.
Signal Stomp(uint32_t seed, float thumpHz) {
    Noise n(seed);
    Signal s = Sine(0.45f, Glide(thumpHz, thumpHz * 0.7f, 0.3f));
    AttackDecay(s, 0.004f, 0.11f);
    Signal dirt = WhiteNoise(0.3f, n);
    LowPass(dirt, Glide(700.0f, 150.0f, 0.25f));
    AttackDecay(dirt, 0.003f, 0.07f);
    MixInto(s, dirt, 0.0f, 0.9f);
    return s;
}

// Several detuned saws under a closing low-pass, rough with fast amplitude wobble: the T-Rex's throat.
Signal Growl(float seconds, const Contour& pitch, const Contour& cutoff, float roughHz, uint32_t seed) {
    Noise n(seed);
    Signal s = Saw(seconds, pitch);
    // Slight mistuning makes the saws drift in and out of step: at 95 Hz the second runs at about
    // 96.2, a slow beat. The third sits just above the octave.
    MixInto(s, Saw(seconds, [&](float t) { return pitch(t) * 1.013f; }), 0.0f, 0.8f);
    MixInto(s, Saw(seconds, [&](float t) { return pitch(t) * 2.02f; }), 0.0f, 0.35f);
    Signal breath = WhiteNoise(seconds, n);
    MixInto(s,
            BandPass(
                breath, [&](float t) { return cutoff(t) * 0.8f; }, 1.0f),
            0.0f, 0.6f);
    LowPass(s, cutoff);
    // Loudness swings between 0.5 and 1.0, `roughHz` times a second, so the wobble alone never
    // silences the growl.
    Multiply(s, [=](float t) { return 0.75f + 0.25f * std::sin(2.0f * 3.14159f * roughHz * t); });
    return s;
}

Signal TrexAttack() {
    Signal s = Growl(0.55f, Glide(95.0f, 60.0f, 0.5f), Glide(1400.0f, 400.0f, 0.5f), 28.0f, 31);
    AttackDecay(s, 0.02f, 0.18f);
    Noise n(32);
    Signal snap = WhiteNoise(0.03f, n); // the jaws closing
    snap = BandPass(snap, Constant(2400.0f), 2.0f);
    AttackDecay(snap, 0.0005f, 0.006f);
    MixInto(s, snap, 0.12f, 1.5f);
    return s;
}

Signal TrexDamaged() {
    // A yelp: from 300 to about 500 Hz in 0.12 s, then decaying to about 250 by the end at 0.5 s.
    const Contour pitch = [](float t) {
        return t < 0.12f ? 300.0f + 1700.0f * t : 500.0f * std::exp(-(t - 0.12f) * 1.8f);
    };
    Signal s = Growl(0.5f, pitch, Constant(2200.0f), 40.0f, 41);
    AttackRelease(s, 0.02f, 0.3f);
    return s;
}

Signal TrexDead() {
    Signal s = Growl(1.5f, Glide(130.0f, 38.0f, 1.4f), Glide(2000.0f, 250.0f, 1.4f), 9.0f, 51);
    AttackRelease(s, 0.08f, 0.9f);
    Signal fall = Stomp(52, 40.0f); // the body hitting the ground
    // Starting at 1.05 s, the 0.45 s thud ends together with the 1.5 s growl.
    MixInto(s, fall, 1.05f, 0.9f);
    return s;
}

Signal TrexRoar() {
    // The two branches meet at 110 Hz at 0.5 s, and the cutoff's at 1800 Hz at 0.4 s, so neither
    // jumps. Change one branch and the other has to follow.
    const Contour pitch = [](float t) {
        return t < 0.5f ? 70.0f + 80.0f * t : 110.0f * std::exp(-(t - 0.5f) * 0.55f);
    };
    Signal s = Growl(
        1.6f, pitch, [](float t) { return t < 0.4f ? 600.0f + 3000.0f * t : 1800.0f; }, 31.0f, 61);
    AttackRelease(s, 0.15f, 0.45f);
    return s;
}

Signal Explosion(uint32_t seed, float seconds, float cutoffFrom, float cutoffTo, float tau, float thumpHz) {
    Noise n(seed);
    Signal s = WhiteNoise(seconds, n);
    LowPass(s, Glide(cutoffFrom, cutoffTo, seconds * 0.7f));
    // A second pass steepens the filter; it starts 1.5 times higher and ends at the same cutoff.
    LowPass(s, Glide(cutoffFrom * 1.5f, cutoffTo, seconds * 0.7f));
    AttackDecay(s, 0.004f, tau);
    Signal boom = Sine(seconds * 0.6f, Glide(thumpHz, thumpHz * 0.5f, seconds * 0.5f));
    AttackDecay(boom, 0.003f, tau * 0.7f);
    MixInto(s, boom, 0.0f, 0.9f);
    for (int i = 0; i < 24; ++i) { // debris crackling as the blast dies down
        Signal crack = WhiteNoise(0.006f, n);
        HighPass(crack, Constant(1500.0f));
        const float at = n.Uniform(0.05f, seconds * 0.75f);
        // Later cracks are quieter: with tau 0.3, one at 0.45 s gets 0.25 / e, about 0.09.
        MixInto(s, crack, at, 0.25f * std::exp(-at / (tau * 1.5f)));
    }
    return s;
}

SoundFile Make(std::string name, Signal s, float peak = 0.85f) {
    return {std::move(name), Finish(std::move(s), peak)};
}
} // namespace

std::vector<SoundFile> MakeAllSounds() {
    const VoiceShape man0{150.0f, 110.0f, 650.0f, 1150.0f};
    const VoiceShape man1{125.0f, 95.0f, 580.0f, 1000.0f};
    const VoiceShape woman0{290.0f, 230.0f, 850.0f, 1600.0f};
    const VoiceShape woman1{260.0f, 210.0f, 780.0f, 1450.0f};
    std::vector<SoundFile> out;
    out.push_back(Make("onClickBtn", Click(), 0.6f));
    out.push_back(Make("getItem", GetItem(), 0.7f));
    out.push_back(Make("usedPotion", Potion(), 0.7f));
    out.push_back(Make("man_attack_0", Shout(man0, 0.3f, 101, true)));
    out.push_back(Make("man_attack_1", Shout(man1, 0.32f, 102, true)));
    out.push_back(Make("woman_attack_0", Shout(woman0, 0.28f, 103, true)));
    out.push_back(Make("woman_attack_1", Shout(woman1, 0.3f, 104, true)));
    out.push_back(Make("man_dead_0", Groan({140.0f, 80.0f, 600.0f, 1000.0f}, 0.75f, 111, 6.0f)));
    out.push_back(Make("man_dead_1", Groan({120.0f, 70.0f, 520.0f, 900.0f}, 0.7f, 112, 8.0f)));
    out.push_back(Make("woman_dead_0", Groan({300.0f, 170.0f, 820.0f, 1500.0f}, 0.75f, 113, 6.5f)));
    out.push_back(Make("woman_dead_1", Groan({270.0f, 150.0f, 760.0f, 1400.0f}, 0.7f, 114, 7.5f)));
    out.push_back(Make("human_walk_ground_0", Footstep(121, 1500.0f, 95.0f), 0.5f));
    out.push_back(Make("human_walk_ground_1", Footstep(122, 1300.0f, 85.0f), 0.5f));
    out.push_back(Make("human_walk_water_0", Splash(131, 0.3f, 700.0f, 2400.0f, 0.0f, 4), 0.5f));
    out.push_back(Make("human_walk_water_1", Splash(132, 0.3f, 600.0f, 2100.0f, 0.0f, 5), 0.5f));
    out.push_back(Make("trex_walk_ground_0", Stomp(141, 48.0f), 0.8f));
    out.push_back(Make("trex_walk_ground_1", Stomp(142, 42.0f), 0.8f));
    out.push_back(Make("trex_walk_water_0", Splash(151, 0.55f, 380.0f, 1500.0f, 50.0f, 7), 0.8f));
    out.push_back(Make("trex_walk_water_1", Splash(152, 0.55f, 330.0f, 1300.0f, 44.0f, 8), 0.8f));
    out.push_back(Make("trex_attack", TrexAttack()));
    out.push_back(Make("trex_damaged", TrexDamaged()));
    out.push_back(Make("trex_dead", TrexDead()));
    out.push_back(Make("trex_roar", TrexRoar(), 0.9f));
    out.push_back(Make("explosion_00", Explosion(171, 1.2f, 3200.0f, 220.0f, 0.3f, 62.0f), 0.9f));
    out.push_back(Make("explosion_01", Explosion(172, 1.6f, 1800.0f, 110.0f, 0.45f, 48.0f), 0.9f));
    return out;
}

void WriteAllSounds(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    // The list is complete before the first file is written. The loop keeps the temporary alive,
    // so its samples can be moved out.
    for (auto& file : MakeAllSounds()) {
        const engine::AudioClip clip(file.name, SAMPLE_RATE, 1, std::move(file.samples));
        engine::WriteWavFile(dir / (clip.Name() + ".wav"), clip);
    }
}

} // namespace moorwake::tools
