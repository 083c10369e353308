// The client's command-line flags.
#pragma once

#include "HeadlessPlayer.h"
#include "game/boot/AppConfig.h"

#include <spdlog/common.h>

#include <string>

namespace moorwake::apps {

inline constexpr const char* PROGRAM = "moorwake";

struct ClientOptions {
    game::AppConfig config;
    bool headless = false;
    bool versionServerGiven = false; // otherwise an embedded version server answers on loopback
    bool exitInLobby = false;
    double maxSeconds = 0.0; // 0: run until closed
    int headlessFps = 60;
    bool roomServerGiven = false;           // otherwise an embedded room server runs on loopback
    std::string embeddedBind = "127.0.0.1"; // "0.0.0.0" lets others on the network join the embedded server
    uint16_t embeddedPort = 0;              // 0 picks a free port
    bool accountServerGiven = false;        // otherwise an embedded account service runs on loopback
    HeadlessPlay play;
    spdlog::level::level_enum logLevel = spdlog::level::info;
    // The window's models and shaders; a headless client loads no art.
    std::string artDirectory;
    std::string shaderDirectory;
};

// Parses argv; returns false with the exit code set when the program should stop (help, bad flags).
bool ParseClientOptions(int argc, char** argv, ClientOptions& out, int& exitCode);

} // namespace moorwake::apps
