// The error raised when the data directory or the database cannot be used at all.
#pragma once

#include <stdexcept>
#include <string>

namespace moorwake::engine {

class StorageError : public std::runtime_error {
  public:
    // code is the database's result code when the failure came from it, 0 otherwise.
    explicit StorageError(const std::string& message, int resultCode = 0)
        : std::runtime_error(message), code(resultCode) {}

    int Code() const { return code; }

  private:
    int code;
};

} // namespace moorwake::engine
