// The recipes of every clip the game plays, and writing them as WAV files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace moorwake::tools {

struct SoundFile {
    std::string name;             // file name without ".wav"
    std::vector<int16_t> samples; // mono at SAMPLE_RATE
};

std::vector<SoundFile> MakeAllSounds();
// Writes every clip into dir (made when missing); throws std::runtime_error on a write failure.
void WriteAllSounds(const std::filesystem::path& dir);

} // namespace moorwake::tools
