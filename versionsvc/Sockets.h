// Small POSIX socket helpers shared by the version server and the version query.
#pragma once

#include "versionsvc/UniqueFd.h"

#include <cstdint>
#include <string>

namespace moorwake::versionsvc {

// The system's text for an errno value.
std::string ErrorText(int error);

// A non-blocking listening TCP socket bound to a numeric address and port (port 0 picks a free one).
// Throws std::system_error with the address in its message.
UniqueFd OpenListener(const std::string& address, uint16_t port);

// The local port a socket is bound to, 0 when it cannot be read.
uint16_t LocalPort(int fd);

// "address:port" of a connected socket's peer, for logs.
std::string PeerText(int fd);

} // namespace moorwake::versionsvc
