// RIFF/WAVE: a "fmt " chunk (PCM, 16 bits, mono or stereo) and a "data" chunk; other chunks are skipped.
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace moorwake::engine {

namespace {
// Turns RIFF/WAVE bytes into clips and back in memory, with file wrappers around both directions.
// Decoding walks the chunks from byte 12, keeps the rate and channels of the format chunk and
// returns at the first data chunk after it. Numbers are put together byte by byte, lowest first,
// so the host's byte order does not matter. The read helpers check no bounds; their callers must.
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t ReadU16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
bool Tag(std::span<const uint8_t> b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}
} // namespace

AudioClip DecodeWav(std::span<const uint8_t> b, const std::string& clipName) {
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) Fail("not a RIFF/WAVE file");
    int rate = 0;
    int channels = 0;
    bool haveFormat = false;
    size_t at = 12;
    // A chunk header takes 8 bytes, so a shorter tail is ignored and the subtraction below cannot
    // wrap.
    while (at + 8 <= b.size()) {
        const uint32_t size = ReadU32(b, at + 4);
        const size_t body = at + 8;
        if (size > b.size() - body) Fail("chunk runs past the end of the file");
        if (Tag(b, at, "fmt ")) {
            if (size < 16) Fail("format chunk too short");
            if (ReadU16(b, body) != 1) Fail("not PCM (format " + std::to_string(ReadU16(b, body)) + ")");
            channels = ReadU16(b, body + 2);
            // A rate beyond the int range turns negative here, and the AudioClip constructor then
            // refuses it.
            rate = static_cast<int>(ReadU32(b, body + 4));
            if (ReadU16(b, body + 14) != 16)
                Fail(std::to_string(ReadU16(b, body + 14)) + " bits per sample (only 16)");
            haveFormat = true;
        } else if (Tag(b, at, "data")) {
            if (!haveFormat) Fail("data before the format chunk");
            // An odd size loses its last byte: 5 bytes give 2 samples.
            std::vector<int16_t> samples(size / 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<int16_t>(ReadU16(b, body + 2 * i));
            try {
                return AudioClip(clipName, rate, channels, std::move(samples));
            } catch (const std::invalid_argument& ex) {
                // std::invalid_argument is not a runtime_error, so without this translation it
                // would slip past the catch in ReadWavFile and lose the path.
                Fail(ex.what());
            }
        }
        // A 5-byte chunk with its body at 20 puts the next header at 26, not 25.
        at = body + size + (size & 1u); // chunks are padded to an even length
    }
    Fail(haveFormat ? "no data chunk" : "no format chunk");
}

AudioClip ReadWavFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be opened");
    // The extra parentheses stop this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return DecodeWav(bytes, path.stem().string());
    } catch (const std::runtime_error& ex) {
        throw std::runtime_error(path.string() + ": " + ex.what());
    }
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    const auto& s = clip.Samples();
    const auto dataBytes = static_cast<uint32_t>(s.size() * 2);
    const auto channels = static_cast<uint16_t>(clip.Channels());
    const auto rate = static_cast<uint32_t>(clip.SampleRate());
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size leaves out the 8 bytes of tag and size before it: 4 samples make 8 data bytes, 52
    // in all, and 44 here.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out, rate * channels * 2);
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (int16_t v : s)
        PutU16(out, static_cast<uint16_t>(v));
    return out;
}

void WriteWavFile(const std::filesystem::path& path, const AudioClip& clip) {
    const auto bytes = EncodeWav(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a late write failure shows in the test below.
    out.close();
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

} // namespace moorwake::engine
