// One running client per data directory: an exclusive lock on a file in it, held for the whole run.
#pragma once

#include "engine/storage/StorageError.h"

#include <filesystem>
#include <sys/types.h>

namespace moorwake::engine {

class DataDirectory;

// Raised when another process holds the directory; nothing in the directory has been changed.
class DataDirectoryInUse : public StorageError {
  public:
    DataDirectoryInUse(const std::filesystem::path& directory, pid_t holder);
    pid_t Holder() const { return holder; }

  private:
    pid_t holder;
};

// The lock is the kernel's (flock on "moorwake.lock"): it goes with the process, so a client killed
// without a chance to clean up never blocks the next start. The file holds the holder's pid for the
// message the next client prints. Two locks on one folder conflict even within one process.
class DataDirectoryLock {
  public:
    static constexpr const char* LOCK_FILE_NAME = "moorwake.lock";

    // Throws DataDirectoryInUse when another holder has it, StorageError when the file cannot be made.
    explicit DataDirectoryLock(const DataDirectory& directory);
    explicit DataDirectoryLock(const std::filesystem::path& directory);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  private:
    int fd = -1;
};

} // namespace moorwake::engine
