// The command-line convention of every Moorwake program: --help on stdout with exit code 0; a mistake in the
// flags as one line "program: what is wrong" on stderr with EXIT_USAGE; a failure to run with EXIT_FAILED.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace moorwake::apps {

inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_FAILED = 1; // the flags were fine, but the program could not start or do its work
inline constexpr int EXIT_USAGE = 2;  // the flags were wrong; nothing was attempted

// Prints "program: message" as one line on stderr (line breaks in message become spaces).
void PrintError(const std::string& program, const std::string& message);

// Prints the usage mistake as one line and returns EXIT_USAGE.
int UsageError(const std::string& program, const std::string& message);

// Parses argv into app. Empty when the program should go on; otherwise the code to exit with at once
// (EXIT_OK after --help, EXIT_USAGE after a mistake, which has been printed).
std::optional<int> ParseCommandLine(CLI::App& app, const std::string& program, int argc, char** argv);

// A port written in decimal digits only, 1 to 65535 (or 0 to 65535 when allowZero).
std::optional<uint16_t> ParsePort(const std::string& text, bool allowZero = false);

// "HOST:PORT", or "HOST" alone when a default port is given; an IPv6 address goes in brackets
// ("[::1]:5055"). Either the endpoint or, in error, what is wrong with the text.
struct Endpoint {
    std::string host;
    uint16_t port = 0;
};
struct EndpointParse {
    std::optional<Endpoint> endpoint;
    std::string error;
};
EndpointParse ParseEndpoint(const std::string& text, std::optional<uint16_t> defaultPort);

} // namespace moorwake::apps
