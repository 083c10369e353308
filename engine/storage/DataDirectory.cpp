// Where this user's saved data lives on the device, and making sure the folder exists.
#include "engine/storage/DataDirectory.h"

#include "engine/storage/StorageError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace moorwake::engine {
namespace {

// Picks the folder for saved data and makes sure it exists before the object can be used. Resolve
// chooses the path from the override or the environment, then CreateFolders makes whatever is
// missing along it. The mode applies only to folders created here; existing ones keep their
// permissions. If either step fails, the constructor throws, so a constructed DataDirectory has a
// resolved path.
constexpr mode_t PRIVATE_FOLDER_MODE = 0700;

// Unset, empty and relative values all give nullopt, so Resolve simply moves on to its next
// choice.
std::optional<std::filesystem::path>
AbsoluteFromEnvironment(const DataDirectory::EnvironmentLookup& environment, const char* name) {
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path candidate(*value);
    // A relative base directory is invalid by the XDG rules and would depend on the working directory.
    if (!candidate.is_absolute()) return std::nullopt;
    return candidate;
}

void CreateFolders(const std::filesystem::path& target) {
    std::filesystem::path partial;
    // Goes from the root down, as mkdir makes one level at a time: /home, then /home/user, then
    // /home/user/.local.
    for (const std::filesystem::path& part : target) {
        partial /= part;
        struct stat info {};
        // stat follows symbolic links, so a link to a directory counts as a directory.
        if (::stat(partial.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) {
                throw StorageError("data directory " + target.string() +
                                   " cannot be created: " + partial.string() + " is not a directory");
            }
            continue;
        }
        // EEXIST is accepted because another process may create the folder between the stat and
        // the mkdir.
        if (::mkdir(partial.c_str(), PRIVATE_FOLDER_MODE) != 0 && errno != EEXIST) {
            throw StorageError("data directory " + target.string() +
                               " cannot be created: " + partial.string() + ": " + std::strerror(errno));
        }
    }
}

} // namespace

DataDirectory::DataDirectory(const std::filesystem::path& overrideDir)
    : DataDirectory(overrideDir, &DataDirectory::ProcessEnvironment) {}

DataDirectory::DataDirectory(const std::filesystem::path& overrideDir, const EnvironmentLookup& environment)
    : path(Resolve(overrideDir, environment)) {
    CreateFolders(path);
}

std::filesystem::path DataDirectory::Resolve(const std::filesystem::path& overrideDir,
                                             const EnvironmentLookup& environment) {
    // Unlike the environment values, a relative override is allowed and is taken from the current
    // working directory.
    if (!overrideDir.empty()) return std::filesystem::absolute(overrideDir).lexically_normal();
    if (auto dataHome = AbsoluteFromEnvironment(environment, "XDG_DATA_HOME")) {
        return (*dataHome / APP_FOLDER_NAME).lexically_normal();
    }
    if (auto home = AbsoluteFromEnvironment(environment, "HOME")) {
        return (*home / ".local" / "share" / APP_FOLDER_NAME).lexically_normal();
    }
    throw StorageError("no data directory: HOME is unset or not an absolute path; set XDG_DATA_HOME or HOME, "
                       "or pass a data directory");
}

std::optional<std::string> DataDirectory::ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    // Copied because a later change to the environment may invalidate getenv's pointer.
    return std::string(value);
}

} // namespace moorwake::engine
