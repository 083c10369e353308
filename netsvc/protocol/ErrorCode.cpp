// Readable names of disconnect causes for logs and notices.
#include "netsvc/protocol/ErrorCode.h"

namespace moorwake::netsvc {

// Turns a disconnect cause into a short fixed phrase; each result is a string literal, so callers
// never free it and may keep the pointer.
const char* DisconnectCauseName(DisconnectCause cause) {
    switch (cause) {
    case DisconnectCause::None:
        return "none";
    case DisconnectCause::ClientRequest:
        return "client request";
    case DisconnectCause::ServerShutdown:
        return "server shutdown";
    case DisconnectCause::Timeout:
        return "timeout";
    case DisconnectCause::ProtocolViolation:
        return "protocol violation";
    case DisconnectCause::MaxConcurrentUsers:
        return "maximum concurrent users reached";
    case DisconnectCause::IncompatibleProtocol:
        return "incompatible protocol";
    case DisconnectCause::BackgroundTimeout:
        return "paused longer than the keep-alive time";
    case DisconnectCause::ConnectFailed:
        return "connect failed";
    case DisconnectCause::KickedByServer:
        return "kicked by the server";
    }
    // Reached only by a value outside the enumerators, such as 10 cast from a byte. The switch has
    // no default label, so compilers that warn about unhandled enumerators can point out a new
    // cause without a phrase.
    return "unknown";
}

} // namespace moorwake::netsvc
