// The mixer backend on SDL's dummy and disk drivers, and its fall-back to silence when no device opens.
#include "engine/audio/sdl/SdlMixerBackend.h"

#include <gtest/gtest.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

namespace moorwake::engine {
namespace {

struct CapturedLog {
    std::ostringstream text;
    spdlog::logger log{"audio-test", std::make_shared<spdlog::sinks::ostream_sink_st>(text)};
    size_t Lines() const {
        const std::string s = text.str();
        return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
    }
};

void PlayAFew(AudioBackend& backend) {
    const AudioClip mono("step", 22050, 1, std::vector<int16_t>(2205, 3000));
    const AudioClip stereo("wide", 48000, 2, std::vector<int16_t>(960, -3000));
    for (float pan : {-1.0f, 0.0f, 0.4f, 1.0f}) {
        backend.Play({&mono, 0.8f, pan, 1});
        backend.Play({&stereo, 0.3f, pan, 2});
    }
    backend.Play({nullptr, 1.0f, 0.0f, 3});
    const AudioClip empty;
    backend.Play({&empty, 1.0f, 0.0f, 3});
}

TEST(SdlMixerBackend, NoDeviceMeansSilenceAndOneLogLine) {
    ::setenv("SDL_AUDIODRIVER", "moorwake-no-such-driver", 1);
    CapturedLog c;
    auto backend = OpenSdlMixerBackend(c.log);
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(backend->HasDevice());
    PlayAFew(*backend);
    EXPECT_EQ(c.Lines(), 1u) << c.text.str();
    EXPECT_NE(c.text.str().find("no sound device"), std::string::npos) << c.text.str();
}

TEST(SdlMixerBackend, DummyDeviceOpensPlaysAndIsNotOpenedTwice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    CapturedLog c;
    auto backend = OpenSdlMixerBackend(c.log);
    ASSERT_TRUE(backend->HasDevice()) << c.text.str();
    EXPECT_NE(c.text.str().find("dummy driver"), std::string::npos) << c.text.str();
    PlayAFew(*backend);
    // A second World in this process gets silence rather than a fight over the one device.
    CapturedLog second;
    auto other = OpenSdlMixerBackend(second.log);
    EXPECT_FALSE(other->HasDevice());
    EXPECT_EQ(second.Lines(), 1u);
    backend.reset();
    CapturedLog again;
    EXPECT_TRUE(OpenSdlMixerBackend(again.log)->HasDevice()) << "closing gives the device back";
}

// The check that headless clients open no device relies on the disk driver leaving its file behind.
TEST(SdlMixerBackend, DiskDriverLeavesItsFileWhenADeviceOpens) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("moorwake-disk-audio-" + std::to_string(std::random_device{}()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    CapturedLog c;
    EXPECT_TRUE(OpenSdlMixerBackend(c.log)->HasDevice()) << c.text.str();
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
}

} // namespace
} // namespace moorwake::engine
