// The data directory's lock file: flock, with the holder's pid written inside.
#include "engine/storage/DataDirectoryLock.h"

#include "engine/storage/DataDirectory.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace moorwake::engine {
namespace {

constexpr std::size_t PID_RECORD_BYTES = 16;

// The pid the holder wrote; 0 when the file does not (yet) hold one.
pid_t ReadHolder(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    pid_t pid = 0;
    if (got > 0) std::from_chars(text, text + got, pid);
    return pid;
}

} // namespace

DataDirectoryInUse::DataDirectoryInUse(const std::filesystem::path& directory, pid_t holderPid)
    : StorageError("the data directory " + directory.string() + " is in use by another running client" +
                   (holderPid > 0 ? " (pid " + std::to_string(holderPid) + ")" : std::string())),
      holder(holderPid) {}

DataDirectoryLock::DataDirectoryLock(const DataDirectory& directory) : DataDirectoryLock(directory.Path()) {}

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& directory) {
    const std::filesystem::path file = directory / LOCK_FILE_NAME;
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw StorageError("cannot open " + file.string() + ": " + std::strerror(errno));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        const pid_t holder = error == EWOULDBLOCK ? ReadHolder(fd) : 0;
        ::close(fd);
        fd = -1;
        if (error == EWOULDBLOCK) throw DataDirectoryInUse(directory, holder);
        throw StorageError("cannot lock " + file.string() + ": " + std::strerror(error));
    }
    // One fixed-width write, so a client that lost the race reads a whole pid, never a torn one. The pid is
    // only for that client's message: the lock holds whether or not the write lands.
    std::string record = std::to_string(::getpid());
    record.resize(PID_RECORD_BYTES, ' ');
    record.back() = '\n';
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, record.data(), record.size(), 0);
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd >= 0) ::close(fd);
}

} // namespace moorwake::engine
