// Reading and writing clips as RIFF/WAVE files of 16-bit PCM, the only format the game ships.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace moorwake::engine {

// Throws std::runtime_error naming what is wrong; the clip is named after the bytes' source.
AudioClip DecodeWav(std::span<const uint8_t> bytes, const std::string& clipName);
// Throws std::runtime_error with the file and the reason.
AudioClip ReadWavFile(const std::filesystem::path& path);

std::vector<uint8_t> EncodeWav(const AudioClip& clip);
// Throws std::runtime_error when the file cannot be written whole.
void WriteWavFile(const std::filesystem::path& path, const AudioClip& clip);

} // namespace moorwake::engine
