// The outcome of one write to a store: a failed write is reported to the caller, never swallowed.
#pragma once

#include <string>

namespace moorwake::engine {

struct [[nodiscard]] StorageResult {
    bool ok = true;
    // Empty on success; otherwise says what was being written and why it failed, fit for a log line.
    std::string message;

    explicit operator bool() const { return ok; }

    static StorageResult Success() { return {}; }
    static StorageResult Failure(std::string why) { return {false, std::move(why)}; }
};

} // namespace moorwake::engine
