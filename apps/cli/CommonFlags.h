// The flags every Moorwake program takes: --version, and --log-level with the SPDLOG_LEVEL environment
// variable behind it.
#pragma once

#include <CLI/CLI.hpp>
#include <spdlog/common.h>

#include <optional>
#include <string>
#include <string_view>

namespace moorwake::apps {

// The version of this build, the same for every program.
const char* ProgramVersion();

// A level name as spdlog spells them (trace, debug, info, warn or warning, err or error, critical, off).
std::optional<spdlog::level::level_enum> LogLevelNamed(std::string_view name);

// The level SPDLOG_LEVEL's text sets for the logger named loggerName, read as spdlog reads it: entries
// separated by commas, each a bare level for every logger or NAME=LEVEL for one; the named entry wins, and
// an entry with an unknown level is skipped. Empty when the text sets nothing for the logger.
std::optional<spdlog::level::level_enum> LogLevelFromEnvironmentText(std::string_view text,
                                                                     std::string_view loggerName);

class CommonFlags {
  public:
    // Adds --version ("program VERSION" on stdout, exit 0) and --log-level to app.
    CommonFlags(CLI::App& app, const std::string& program);

    // --log-level when given; else what SPDLOG_LEVEL sets for loggerName; else fallback.
    spdlog::level::level_enum LogLevel(std::string_view loggerName,
                                       spdlog::level::level_enum fallback = spdlog::level::info) const;
    bool LogLevelGiven() const { return !logLevel.empty(); }

  private:
    std::string logLevel;
};

} // namespace moorwake::apps
