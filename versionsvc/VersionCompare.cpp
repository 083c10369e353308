// Part-by-part numeric comparison of dotted version texts.
#include "versionsvc/VersionCompare.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace moorwake::versionsvc {
namespace {

// Only plain digits are accepted: from_chars alone would take a leading "-" and stop at trailing junk.
std::optional<uint64_t> ParsePart(std::string_view part) {
    if (part.empty()) {
        return std::nullopt;
    }
    for (char c : part) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<uint64_t>> ParseVersion(std::string_view text) {
    std::vector<uint64_t> parts;
    while (true) {
        const size_t dot = text.find('.');
        const auto value = ParsePart(text.substr(0, dot));
        if (!value) {
            return std::nullopt;
        }
        parts.push_back(*value);
        if (dot == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(dot + 1);
    }
}

} // namespace

bool CheckHasNewVersion(std::string_view appVersion, std::string_view serverVersion) {
    const auto server = ParseVersion(serverVersion);
    const auto app = ParseVersion(appVersion);
    // A malformed own version is a build fault; treating it as current keeps the game playable.
    if (!server || !app) {
        return false;
    }
    for (size_t i = 0; i < server->size(); ++i) {
        const uint64_t appPart = i < app->size() ? (*app)[i] : 0;
        const uint64_t serverPart = (*server)[i];
        if (appPart < serverPart) {
            return true;
        }
        if (appPart > serverPart) {
            return false;
        }
    }
    return false;
}

VersionCheckOutcome Evaluate(std::string_view appVersion, std::string_view answer) {
    if (appVersion == answer) {
        return VersionCheckOutcome::Current;
    }
    return CheckHasNewVersion(appVersion, answer) ? VersionCheckOutcome::NewerAvailable
                                                  : VersionCheckOutcome::Current;
}

} // namespace moorwake::versionsvc
