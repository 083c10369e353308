// Listener set-up and address formatting over getaddrinfo/getnameinfo.
#include "versionsvc/Sockets.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <system_error>

namespace moorwake::versionsvc {

// Turns a numeric address and port into a listening socket, and sockets back into text and port
// numbers for reporting. OpenListener tries the resolved addresses in turn and hands the caller
// ownership of the first that both binds and listens. The two query helpers only borrow a
// descriptor and answer with a fallback value instead of throwing.
std::string ErrorText(int error) {
    return std::system_category().message(error);
}

UniqueFd OpenListener(const std::string& address, uint16_t port) {
    const std::string where = address + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // AI_NUMERICHOST rejects host names, so no name lookup happens here. AI_PASSIVE matters only
    // for the null host passed for an empty address: it then means all local interfaces.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int rc =
        ::getaddrinfo(address.empty() ? nullptr : address.c_str(), service.c_str(), &hints, &found);
    if (rc != 0) {
        throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                                "cannot resolve bind address " + where + ": " + ::gai_strerror(rc));
    }
    // Reported only if the address list offers nothing to try; otherwise the last failed call
    // replaces it.
    int lastError = EADDRNOTAVAIL;
    UniqueFd listener;
    for (addrinfo* ai = found; ai != nullptr && !listener.Valid(); ai = ai->ai_next) {
        UniqueFd fd(::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol));
        if (!fd.Valid()) {
            lastError = errno;
            continue;
        }
        // Lets a restarted server bind while old connections sit in TIME_WAIT.
        const int on = 1;
        ::setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd.Get(), ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd.Get(), SOMAXCONN) != 0) {
            lastError = errno;
            continue;
        }
        // Ends the loop through its Valid() test. A candidate that fails is closed when fd leaves
        // scope.
        listener = std::move(fd);
    }
    ::freeaddrinfo(found);
    if (!listener.Valid()) {
        throw std::system_error(lastError, std::system_category(), "cannot listen on " + where);
    }
    return listener;
}

// Gives the real port after a bind to port 0, where the system made the choice.
uint16_t LocalPort(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        return 0;
    }
    // The family decides which structure the storage holds. Ports are stored in network byte
    // order, hence ntohs.
    if (addr.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in*>(&addr)->sin_port);
    }
    if (addr.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&addr)->sin6_port);
    }
    return 0;
}

std::string PeerText(int fd) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        return "?";
    }
    char host[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    // The numeric flags prevent a reverse name lookup, which could stall the caller just to write
    // a log line.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&addr), len, host, sizeof host, service,
                      sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        return "?";
    }
    return std::string(host) + ":" + service;
}

} // namespace moorwake::versionsvc
