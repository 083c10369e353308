// Where this user's saved data lives on the device, and making sure the folder exists.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace moorwake::engine {

// The folder is, in order of preference: the app's data-directory flag, $XDG_DATA_HOME/moorwake,
// $HOME/.local/share/moorwake. Folders it creates get mode 0700, as profiles are private to the user.
class DataDirectory {
  public:
    static constexpr const char* APP_FOLDER_NAME = "moorwake";
    static constexpr const char* DATABASE_FILE_NAME = "moorwake.db";

    // Reads one environment variable; empty when it is unset. Tests pass their own so that they never
    // have to change the process environment.
    using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

    // Resolves the folder and creates it (with its parents). An empty overrideDir means "no flag given".
    // Throws StorageError when no folder can be found or created.
    explicit DataDirectory(const std::filesystem::path& overrideDir = {});
    DataDirectory(const std::filesystem::path& overrideDir, const EnvironmentLookup& environment);

    // Resolution alone, without touching the file system.
    static std::filesystem::path Resolve(const std::filesystem::path& overrideDir,
                                         const EnvironmentLookup& environment);
    static std::optional<std::string> ProcessEnvironment(const char* name);

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path DatabaseFile() const { return path / DATABASE_FILE_NAME; }

  private:
    std::filesystem::path path;
};

} // namespace moorwake::engine
