// Owns one POSIX file descriptor and closes it when it goes out of scope.
#pragma once

#include <utility>

namespace moorwake::versionsvc {

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.fd, -1));
        }
        return *this;
    }
    ~UniqueFd() { Reset(); }

    int Get() const { return fd; }
    bool Valid() const { return fd >= 0; }
    // Closes the descriptor held now, if any, and takes ownership of newFd.
    void Reset(int newFd = -1);

  private:
    int fd = -1;
};

} // namespace moorwake::versionsvc
