// The client side of the version check: one request to the version server on a thread of its own.
#pragma once

#include "versionsvc/UniqueFd.h"
#include "versionsvc/VersionProtocol.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace moorwake::versionsvc {

struct VersionQuerySettings {
    // A numeric address or a name the system resolver knows ("localhost").
    std::string host;
    uint16_t port = DEFAULT_VERSION_PORT;
    // Covers every address the host resolves to, together.
    std::chrono::milliseconds connectTimeout = DEFAULT_VERSION_TIMEOUT;
    std::chrono::milliseconds sendTimeout = DEFAULT_VERSION_TIMEOUT;
    std::chrono::milliseconds receiveTimeout = DEFAULT_VERSION_TIMEOUT;
};

// Starts when constructed. Exactly one of the two handlers is called, once, on the query's own thread: the
// game hands the result to its main thread from there. Destroying the query at any time cancels it
// promptly (a pending connect, write or read is abandoned): once the destructor returns no handler runs,
// and one already under way is waited for, so a handler must not block on its query's owner.
// Only the host-name lookup cannot be interrupted; it is bounded by the system resolver's own time-outs.
class VersionQuery {
  public:
    // The server's answer: the whole receive buffer decoded as ASCII with NULs stripped from both ends.
    using AnswerHandler = std::function<void(std::string answer)>;
    // Why no answer came (refused, timed out, closed early ...), for logs; the boot goes on regardless.
    using FailureHandler = std::function<void(std::string reason)>;

    // Throws std::system_error only when no thread can be started; every other failure goes to onFailure.
    VersionQuery(VersionQuerySettings settings, AnswerHandler onAnswer, FailureHandler onFailure);
    ~VersionQuery();
    VersionQuery(const VersionQuery&) = delete;
    VersionQuery& operator=(const VersionQuery&) = delete;

  private:
    void Run();

    VersionQuerySettings settings;
    AnswerHandler onAnswer;
    FailureHandler onFailure;
    // Becomes readable when the owner cancels; every wait of the worker polls it beside the socket.
    UniqueFd cancel;
    // Why cancel could not be made, read on the constructing thread (errno is per thread).
    int cancelError = 0;
    // Last, so that everything above exists before the worker starts.
    std::thread worker;
};

} // namespace moorwake::versionsvc
