// Clips survive a write and a read; broken files are refused with the reason.
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace moorwake::engine {
namespace {

// Works on a copy, so the caller's bytes stay intact for the next case. It overwrites in place
// without a bounds check: at + with.size() must not exceed the size of bytes.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> with) {
    for (size_t i = 0; i < with.size(); ++i)
        bytes[at + i] = with[i];
    return bytes;
}

TEST(WavFile, StereoClipRoundTripsThroughAFile) {
    // The samples include both 16-bit extremes. Six values over two channels make three frames.
    const AudioClip clip("duet", 44100, 2, {0, -1, 32767, -32768, 1234, -4321});
    const auto path = std::filesystem::temp_directory_path() / "moorwake-wav-roundtrip.wav";
    WriteWavFile(path, clip);
    const AudioClip back = ReadWavFile(path);
    std::filesystem::remove(path);
    // The name comes from the file name without its extension, not from the written clip's "duet".
    EXPECT_EQ(back.Name(), "moorwake-wav-roundtrip");
    EXPECT_EQ(back.SampleRate(), 44100);
    EXPECT_EQ(back.Channels(), 2);
    EXPECT_EQ(back.Frames(), 3u);
    EXPECT_EQ(back.Samples(), clip.Samples());
}

TEST(WavFile, RefusesWhatTheGameCannotPlay) {
    const auto good = EncodeWav(AudioClip("ok", 22050, 1, {1, 2, 3, 4}));
    // A chunk the reader does not know, put before the format, is skipped (odd size: one pad byte).
    std::vector<uint8_t> withList(good.begin(), good.begin() + 12);
    // The size field says 3, little-endian, and leaves out the pad byte. A reader that did not
    // step over the pad would look for the format chunk one byte too early.
    for (uint8_t b : std::initializer_list<uint8_t>{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0})
        withList.push_back(b);
    withList.insert(withList.end(), good.begin() + 12, good.end());
    EXPECT_EQ(DecodeWav(withList, "ok").Samples(), (std::vector<int16_t>{1, 2, 3, 4}));

    struct Bad {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Offsets follow the WAV header: form type at 8, format chunk at 12, encoding at 20, channels
    // at 22, rate at 24, bits at 34, data chunk at 36. Renaming the chunk at 12 to data puts data
    // ahead of any format. The space after "sample rate 1 " keeps a longer number such as 16000
    // from matching.
    const Bad cases[] = {
        {"empty", {}, "not a RIFF/WAVE"},
        {"another format", Patched(good, 8, {'A', 'V', 'I', ' '}), "not a RIFF/WAVE"},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 3), "runs past the end"},
        {"compressed", Patched(good, 20, {3, 0}), "not PCM"},
        {"8-bit", Patched(good, 34, {8, 0}), "8 bits per sample"},
        {"six channels", Patched(good, 22, {6, 0}), "6 channels"},
        {"absurd rate", Patched(good, 24, {1, 0, 0, 0}), "sample rate 1 "},
        {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no data chunk"},
        {"data first", Patched(good, 12, {'d', 'a', 't', 'a'}), "data before the format"},
    };
    for (const auto& c : cases) {
        try {
            DecodeWav(c.bytes, "bad");
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const std::runtime_error& ex) {
            EXPECT_NE(std::string(ex.what()).find(c.reason), std::string::npos)
                << c.what << ": " << ex.what();
        }
    }
    try {
        // The error must carry the path, so that a missing sound can be traced from the message
        // alone.
        ReadWavFile("/nonexistent/step.wav");
        ADD_FAILURE() << "a missing file was read";
    } catch (const std::runtime_error& ex) {
        EXPECT_NE(std::string(ex.what()).find("/nonexistent/step.wav"), std::string::npos);
    }
}

} // namespace
} // namespace moorwake::engine
