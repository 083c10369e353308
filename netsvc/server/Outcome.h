// What an operation came to: done, refused with an error code for the sender, or a violation that drops the
// peer.
#pragma once

#include <cstdint>
#include <string>

#include "netsvc/protocol/ErrorCode.h"

namespace moorwake::netsvc {

struct Outcome {
    int32_t code = error_code::OK;
    std::string message;
    bool violation = false;

    static Outcome Ok() { return {}; }
    static Outcome Refused(int32_t code, std::string message) { return {code, std::move(message), false}; }
    static Outcome Violation(std::string reason) {
        return {error_code::INVALID_OPERATION, std::move(reason), true};
    }
    // Dropped without an answer: unreliable traffic and calls to players who just left.
    static Outcome Quiet() { return {error_code::OK, {}, false}; }
    bool IsOk() const { return code == error_code::OK && !violation; }
};

} // namespace moorwake::netsvc
