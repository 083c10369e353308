// The one database file of a data directory, shared by the preference store and the save store.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

struct sqlite3;

namespace spdlog {
class logger;
}

namespace moorwake::engine {

class DataDirectory;

struct StorageOptions {
    // How long a write waits for another process that holds the file's write lock before it fails.
    std::chrono::milliseconds busyTimeout{2000};
    // A cap on the file's size in database pages; 0 leaves it to the disk. Writes past it fail as a full
    // disk.
    int64_t maxPageCount = 0;
    // Opens for reading only, for tools that inspect a player's data; every write then fails.
    bool readOnly = false;
    // Where to log recovery; the default logger when empty.
    std::shared_ptr<spdlog::logger> logger;
};

// Owned by the World and opened once per run. Every commit is synced to disk before it returns, so a save
// the game was told succeeded survives a crash or a power cut. Main thread only.
//
// A file that is not a readable database (damaged, or overwritten with something else) is moved aside as
// "moorwake.db.corrupt-<UTC stamp>", kept for support, and a fresh database is started in its place.
class StorageDatabase {
  public:
    // Throws StorageError when the file can neither be opened nor started afresh.
    explicit StorageDatabase(const DataDirectory& directory, StorageOptions storageOptions = {});
    explicit StorageDatabase(std::filesystem::path databaseFile, StorageOptions storageOptions = {});
    ~StorageDatabase();
    StorageDatabase(const StorageDatabase&) = delete;
    StorageDatabase& operator=(const StorageDatabase&) = delete;

    const std::filesystem::path& File() const { return file; }
    // Where an unreadable earlier file was moved at open; empty when the file opened normally.
    const std::filesystem::path& SetAsideFile() const { return setAsideFile; }

    sqlite3* Handle() const { return db; }
    spdlog::logger& Logger() const { return *logger; }

  private:
    void Open();
    void SetAside();

    std::filesystem::path file;
    StorageOptions options;
    std::shared_ptr<spdlog::logger> logger;
    std::filesystem::path setAsideFile;
    sqlite3* db = nullptr;
};

} // namespace moorwake::engine
