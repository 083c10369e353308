// The session file as JSON.
#include "game/services/AccountSession.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace moorwake::game {

std::optional<AccountSession> LoadAccountSession(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / AccountSession::FILE_NAME);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) return std::nullopt;
    AccountSession s;
    s.name = j["name"].get<std::string>();
    s.token = j.value("token", std::string());
    s.expiresAtMs = j.value("expiresAt", int64_t{0});
    s.cloudRevision = j.value("cloudRevision", int64_t{0});
    return s;
}

bool SaveAccountSession(const std::filesystem::path& dataDir, const AccountSession& s) {
    const auto file = dataDir / AccountSession::FILE_NAME;
    const auto temp = dataDir / (std::string(AccountSession::FILE_NAME) + ".tmp");
    const std::string text = nlohmann::json{
        {"name", s.name},
        {"token", s.token},
        {"expiresAt", s.expiresAtMs},
        {"cloudRevision",
         s.cloudRevision}}.dump();
    // Made private before the token is written into it.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    const bool written =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (written) std::filesystem::rename(temp, file, ec);
    if (!written || ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace moorwake::game
