// --version and the log level from the flag or the environment.
#include "cli/CommonFlags.h"

#include <cstdlib>

namespace moorwake::apps {
namespace {

constexpr const char* LEVEL_NAMES[] = {"trace", "debug", "info",     "warn", "warning",
                                       "err",   "error", "critical", "off"};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

const char* ProgramVersion() {
    return MOORWAKE_PROGRAM_VERSION;
}

std::optional<spdlog::level::level_enum> LogLevelNamed(std::string_view name) {
    for (const char* known : LEVEL_NAMES)
        if (name == known) return spdlog::level::from_str(std::string(name));
    return std::nullopt;
}

std::optional<spdlog::level::level_enum> LogLevelFromEnvironmentText(std::string_view text,
                                                                     std::string_view loggerName) {
    std::optional<spdlog::level::level_enum> everyLogger;
    std::optional<spdlog::level::level_enum> named;
    while (!text.empty()) {
        const auto comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const auto equals = entry.find('=');
        if (equals == std::string_view::npos) {
            if (const auto level = LogLevelNamed(Trimmed(entry))) everyLogger = level;
        } else if (Trimmed(entry.substr(0, equals)) == loggerName) {
            if (const auto level = LogLevelNamed(Trimmed(entry.substr(equals + 1)))) named = level;
        }
    }
    return named ? named : everyLogger;
}

CommonFlags::CommonFlags(CLI::App& app, const std::string& program) {
    app.set_version_flag("--version", program + " " + ProgramVersion(), "print the version and exit");
    app.add_option("--log-level", logLevel,
                   "least severe log lines shown: trace, debug, info, warn, error, critical or off "
                   "(default: SPDLOG_LEVEL, else info)")
        ->check(
            CLI::IsMember({"trace", "debug", "info", "warn", "warning", "err", "error", "critical", "off"}));
}

spdlog::level::level_enum CommonFlags::LogLevel(std::string_view loggerName,
                                                spdlog::level::level_enum fallback) const {
    if (const auto flag = LogLevelNamed(logLevel)) return *flag;
    if (const char* environment = std::getenv("SPDLOG_LEVEL")) {
        if (const auto level = LogLevelFromEnvironmentText(environment, loggerName)) return *level;
    }
    return fallback;
}

} // namespace moorwake::apps
