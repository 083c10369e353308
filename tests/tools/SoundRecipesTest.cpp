// The kept clips under assets/sounds are what the recipes make, and each sounds like a usable one-shot.
#include "SoundRecipes.h"
#include "Synth.h"
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace moorwake::tools {
namespace {

// Made() renders the recipes once, on its first call, and lends the same static vector to each of
// the three tests, so they can run alone or in another order. The first test compares that fresh
// render with the wav files on disk, sample by sample. The second judges loudness, edges and
// length on the render alone, and the third compares paired step clips. Only the first one reads
// the disk, so a stale file shows up there and nowhere else.
const std::vector<SoundFile>& Made() {
    static const std::vector<SoundFile> made = MakeAllSounds();
    return made;
}

TEST(SoundRecipes, KeptClipsMatchTheRecipes) {
    const std::filesystem::path dir = std::filesystem::path(MOORWAKE_ASSET_DIR) / "sounds";
    // The loop over the recipes looks files up by name and cannot see a leftover clip; the count
    // can.
    size_t kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        kept += entry.path().extension() == ".wav" ? 1 : 0;
    EXPECT_EQ(kept, Made().size()) << "a clip in assets/sounds that no recipe makes, or one missing";
    for (const auto& file : Made()) {
        const engine::AudioClip clip = engine::ReadWavFile(dir / (file.name + ".wav"));
        EXPECT_EQ(clip.SampleRate(), SAMPLE_RATE) << file.name;
        // Fatal, because the loop below walks both vectors with one index and would read past the
        // end of a shorter clip.
        ASSERT_EQ(clip.Samples().size(), file.samples.size())
            << file.name << ": rebuild the target moorwake_sounds_refresh";
        int worst = 0;
        for (size_t i = 0; i < file.samples.size(); ++i)
            worst = std::max(worst, std::abs(clip.Samples()[i] - file.samples[i]));
        // A rounding step of slack for other compilers' maths libraries; a changed recipe moves far more.
        EXPECT_LE(worst, 2) << file.name << ": rebuild the target moorwake_sounds_refresh";
    }
}

TEST(SoundRecipes, EveryClipIsAudibleUnclippedAndEndsInSilence) {
    for (const auto& file : Made()) {
        ASSERT_FALSE(file.samples.empty()) << file.name;
        int peak = 0;
        // Widened to int first, so -32768 becomes 32768 and fails the clipping check as 32767
        // does.
        for (int16_t v : file.samples)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        // 32767 / 4 is 8191 in integers, so the loudest sample must reach at least 8192.
        EXPECT_GT(peak, 32767 / 4) << file.name << " is too quiet";
        EXPECT_LT(peak, 32767) << file.name << " clips";
        EXPECT_LT(std::abs(file.samples.back()), 64) << file.name << " ends with a click";
        EXPECT_LT(std::abs(file.samples.front()), 64) << file.name << " starts with a click";
        const double seconds = static_cast<double>(file.samples.size()) / SAMPLE_RATE;
        EXPECT_GT(seconds, 0.03) << file.name;
        EXPECT_LT(seconds, 2.0) << file.name << ": one-shots stay short";
    }
}

// Steps alternate between two clips: the pair must not be one sound twice.
TEST(SoundRecipes, StepVariantsDiffer) {
    std::map<std::string, const SoundFile*> byName;
    for (const auto& f : Made())
        byName[f.name] = &f;
    for (const char* stem :
         {"human_walk_ground", "human_walk_water", "trex_walk_ground", "trex_walk_water"}) {
        // operator[] adds a null entry for a name no recipe has, which the assertion catches
        // before the pointers are used.
        const auto* a = byName[std::string(stem) + "_0"];
        const auto* b = byName[std::string(stem) + "_1"];
        ASSERT_TRUE(a != nullptr && b != nullptr) << stem;
        EXPECT_NE(a->samples, b->samples) << stem;
    }
}

} // namespace
} // namespace moorwake::tools
