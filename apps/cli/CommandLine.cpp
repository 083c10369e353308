// One-line usage errors, CLI11's mistakes folded into them, and the port and endpoint readers.
#include "cli/CommandLine.h"

#include <cstdio>

namespace moorwake::apps {

// Turns a program's arguments into settings or an exit code, and reads ports and endpoints out of
// text. ParseCommandLine catches what CLI11 throws and passes mistakes to UsageError, which prints
// through PrintError, so each mistake comes out as one line. ParseEndpoint cuts the text into host
// and port and leaves the port's digits and range to ParsePort. Both readers report bad input in
// their return value and print nothing themselves.
void PrintError(const std::string& program, const std::string& message) {
    std::string line = message;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    std::fprintf(stderr, "%s: %s\n", program.c_str(), line.c_str());
    std::fflush(stderr);
}

int UsageError(const std::string& program, const std::string& message) {
    PrintError(program, message + " (see --help)");
    return EXIT_USAGE;
}

std::optional<int> ParseCommandLine(CLI::App& app, const std::string& program, int argc, char** argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e); // the help text, on stdout
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e); // "program VERSION", on stdout
    } catch (const CLI::RequiredError& e) {
        // Requirements are checked before unknown arguments: a misspelt flag would read as a missing one.
        const std::vector<std::string> unexpected = app.remaining();
        if (!unexpected.empty()) return UsageError(program, CLI::ExtrasError(unexpected).what());
        return UsageError(program, e.what());
    } catch (const CLI::ParseError& e) {
        return UsageError(program, e.what());
    }
    return std::nullopt;
}

std::optional<uint16_t> ParsePort(const std::string& text, bool allowZero) {
    // Five digits keep value at 99999 or less, so it cannot overflow before the range check.
    // Leading zeros count towards the length: "00080" reads as 80, "000080" is refused.
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 65535 || (value == 0 && !allowZero)) return std::nullopt;
    return static_cast<uint16_t>(value);
}

EndpointParse ParseEndpoint(const std::string& text, std::optional<uint16_t> defaultPort) {
    const std::string expected = defaultPort ? "expected HOST or HOST:PORT" : "expected HOST:PORT";
    std::string host = text;
    std::optional<std::string> portText;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos) return {std::nullopt, "'" + text + "': unclosed '[', " + expected};
        // For "[::1]:5055" close is 4, so the host is "::1" and the port text starts at index 6.
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return {std::nullopt, "'" + text + "': " + expected};
            portText = text.substr(close + 2);
        }
    } else if (const auto colon = text.rfind(':'); colon != std::string::npos) {
        host = text.substr(0, colon);
        // "host:" gives an empty port text, not a missing one, so it is an error even when there
        // is a default port.
        portText = text.substr(colon + 1);
    }
    if (host.empty()) return {std::nullopt, "'" + text + "': the host is missing, " + expected};
    if (!portText) {
        if (!defaultPort) return {std::nullopt, "'" + text + "': the port is missing, " + expected};
        return {Endpoint{host, *defaultPort}, {}};
    }
    const auto port = ParsePort(*portText);
    if (!port) {
        return {std::nullopt, "'" + text + "': the port '" + *portText + "' is not a number from 1 to 65535"};
    }
    return {Endpoint{host, *port}, {}};
}

} // namespace moorwake::apps
