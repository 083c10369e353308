// The signed-in account of this device, kept in the data directory (readable by its user only): the name,
// the session token and the cloud save's revision this device last saved or loaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace moorwake::game {

struct AccountSession {
    static constexpr const char* FILE_NAME = "account-session.json";

    std::string name;
    std::string token;       // empty: signed out
    int64_t expiresAtMs = 0; // the service's clock
    int64_t cloudRevision = 0;

    bool SignedIn(int64_t nowMs) const { return !token.empty() && expiresAtMs > nowMs; }
};

// Empty when there is no file or it does not parse (then nobody is signed in).
std::optional<AccountSession> LoadAccountSession(const std::filesystem::path& dataDir);
// Written whole (a temporary file renamed over the old one) with mode 0600; false when it could not be.
bool SaveAccountSession(const std::filesystem::path& dataDir, const AccountSession& session);

} // namespace moorwake::game
