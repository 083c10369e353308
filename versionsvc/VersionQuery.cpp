// Connect, write the request, one read, decode: each step bounded by its time-out and by cancellation.
#include "versionsvc/VersionQuery.h"

#include "versionsvc/Sockets.h"

#include <cerrno>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace moorwake::versionsvc {
namespace {

using Clock = std::chrono::steady_clock;

// Result of one wait. Ready means only that the descriptor has something to report, which may be
// an error. After Failed, errno still holds the reason from poll.
enum class Wait { Ready, TimedOut, Cancelled, Failed };

// Waits for events on fd until the deadline; the cancel descriptor wins over everything.
Wait WaitFor(int fd, short events, Clock::time_point deadline, int cancel) {
    while (true) {
        // Recomputed from the fixed deadline on every pass, so interruptions do not extend the
        // wait. Rounding up turns a remaining 0.3 ms into 1 ms instead of an early time-out.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return Wait::TimedOut;
        }
        pollfd fds[2] = {{cancel, POLLIN, 0}, {fd, events, 0}};
        // The cap keeps the value within int. Longer waits just loop: 150 s is spent as 60, 60 and
        // 30. A poll that returns 0 falls through to the deadline test above.
        const int n = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 60'000)));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Wait::Failed;
        }
        // The event is never read, so once signalled it stays readable and also stops any later
        // wait.
        if ((fds[0].revents & POLLIN) != 0) {
            return Wait::Cancelled;
        }
        // Errors and hang-ups count as ready: the next socket call reports what happened.
        if (fds[1].revents != 0) {
            return Wait::Ready;
        }
    }
}

// Non-ASCII bytes decode as "?", as an ASCII decoder does.
std::string DecodeAnswer(const std::vector<char>& buffer) {
    std::string text(buffer.begin(), buffer.end());
    for (char& c : text) {
        // char may be signed, so the cast is needed for bytes above 0x7f to compare as large
        // values.
        if (static_cast<unsigned char>(c) > 0x7f) {
            c = '?';
        }
    }
    // Trims the zero padding of the buffer at both ends, so "1.2.0" followed by zeros becomes
    // "1.2.0". Zeros between other characters stay. A buffer of zeros alone gives an empty text,
    // which still counts as an answer.
    const size_t first = text.find_first_not_of('\0');
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of('\0');
    return text.substr(first, last - first + 1);
}

// Holds one of three results: cancelled, an answer, or a failure text. The answer is optional so
// that an empty answer differs from none.
struct Outcome {
    bool cancelled = false;
    std::optional<std::string> answer;
    std::string failure;
};

Outcome Cancelled() {
    return {true, std::nullopt, {}};
}
Outcome Failed(std::string reason) {
    return {false, std::nullopt, std::move(reason)};
}

// One run of the exchange, made on the worker thread. Connect and SendRequest return nullopt on
// success, or the outcome that ends the run; ReceiveAnswer always produces the final outcome. It
// keeps a reference to the settings and borrows the cancel descriptor, so both must outlive it,
// while the connected socket is its own.
class Exchange {
  public:
    Exchange(const VersionQuerySettings& settings, int cancel, int cancelError)
        : settings(settings), cancel(cancel), cancelError(cancelError),
          where(settings.host + ":" + std::to_string(settings.port)) {}

    Outcome Run() {
        // poll ignores negative descriptors, so without this check the exchange would run but
        // could not be cancelled.
        if (cancel < 0) {
            return Failed("cannot create the cancellation event: " + ErrorText(cancelError));
        }
        if (auto failed = Connect()) {
            return *failed;
        }
        if (auto failed = SendRequest()) {
            return *failed;
        }
        return ReceiveAnswer();
    }

  private:
    std::optional<Outcome> Connect() {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string service = std::to_string(settings.port);
        const int rc = ::getaddrinfo(settings.host.c_str(), service.c_str(), &hints, &found);
        if (rc != 0) {
            return Failed("cannot resolve " + settings.host + ": " + ::gai_strerror(rc));
        }
        // Set once the name is resolved and shared by all addresses: with 10 s allowed, a first
        // address that fails after 4 s leaves 6 s for the rest.
        const auto deadline = Clock::now() + settings.connectTimeout;
        // Stands only when the list is empty; after that, the result of the latest attempt
        // replaces it.
        std::optional<Outcome> result = Failed("no address to connect to for " + where);
        for (addrinfo* ai = found; ai != nullptr; ai = ai->ai_next) {
            result = ConnectOne(*ai, deadline);
            // An empty result means connected. Cancellation or a spent deadline also ends the
            // search, while other failures move on to the next address.
            if (!result || result->cancelled || Clock::now() >= deadline) {
                break;
            }
        }
        ::freeaddrinfo(found);
        return result;
    }

    std::optional<Outcome> ConnectOne(const addrinfo& ai, Clock::time_point deadline) {
        UniqueFd fd(::socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol));
        if (!fd.Valid()) {
            return Failed("cannot create a socket: " + ErrorText(errno));
        }
        if (::connect(fd.Get(), ai.ai_addr, ai.ai_addrlen) != 0) {
            // A non-blocking connect normally reports EINPROGRESS and finishes in the background;
            // any other error is final for this address.
            if (errno != EINPROGRESS) {
                return Failed("connect to " + where + " failed: " + ErrorText(errno));
            }
            switch (WaitFor(fd.Get(), POLLOUT, deadline, cancel)) {
            case Wait::Cancelled:
                return Cancelled();
            case Wait::TimedOut:
                return Failed("connect to " + where + " timed out");
            case Wait::Failed:
                return Failed("waiting for the connect failed: " + ErrorText(errno));
            case Wait::Ready:
                break;
            }
            // Becoming writable only says that the attempt has ended. SO_ERROR tells whether it
            // succeeded, with 0 meaning connected.
            int error = 0;
            socklen_t len = sizeof error;
            if (::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &error, &len) != 0) {
                error = errno;
            }
            if (error != 0) {
                return Failed("connect to " + where + " failed: " + ErrorText(error));
            }
        }
        // Kept only after success; on every earlier return fd closes the failed attempt.
        socket = std::move(fd);
        return std::nullopt;
    }

    std::optional<Outcome> SendRequest() {
        const auto deadline = Clock::now() + settings.sendTimeout;
        size_t sent = 0;
        while (sent < VERSION_REQUEST.size()) {
            // The socket may accept only part of the request: after 5 of the 14 bytes, the next
            // call sends the remaining 9. MSG_NOSIGNAL makes a closed peer an EPIPE error instead
            // of a SIGPIPE that could end the process.
            const ssize_t n = ::send(socket.Get(), VERSION_REQUEST.data() + sent,
                                     VERSION_REQUEST.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // Sending is tried first, and the wait below is reached only when the socket takes
            // nothing for now.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                return Failed("sending the request failed: " + ErrorText(errno));
            }
            switch (WaitFor(socket.Get(), POLLOUT, deadline, cancel)) {
            case Wait::Cancelled:
                return Cancelled();
            case Wait::TimedOut:
                return Failed("sending the request timed out");
            case Wait::Failed:
                return Failed("waiting to send failed: " + ErrorText(errno));
            case Wait::Ready:
                break;
            }
        }
        return std::nullopt;
    }

    // One read into a zero-filled buffer of the socket's receive-buffer size; the whole buffer is decoded.
    Outcome ReceiveAnswer() {
        int bufferSize = 0;
        socklen_t len = sizeof bufferSize;
        if (::getsockopt(socket.Get(), SOL_SOCKET, SO_RCVBUF, &bufferSize, &len) != 0 || bufferSize <= 0) {
            return Failed("cannot read the receive buffer size: " + ErrorText(errno));
        }
        std::vector<char> buffer(static_cast<size_t>(bufferSize), '\0');
        const auto deadline = Clock::now() + settings.receiveTimeout;
        // The buffer starts out zeroed, so whatever the read leaves unfilled is padding that
        // DecodeAnswer trims.
        switch (WaitFor(socket.Get(), POLLIN, deadline, cancel)) {
        case Wait::Cancelled:
            return Cancelled();
        case Wait::TimedOut:
            return Failed("no answer from " + where + ": receive timed out");
        case Wait::Failed:
            return Failed("waiting for the answer failed: " + ErrorText(errno));
        case Wait::Ready:
            break;
        }
        ssize_t n = -1;
        do {
            n = ::recv(socket.Get(), buffer.data(), buffer.size(), 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            return Failed("receiving the answer failed: " + ErrorText(errno));
        }
        // An empty read would decode to an empty answer; saying so plainly is more useful in the log.
        if (n == 0) {
            return Failed(where + " closed the connection without answering");
        }
        // The exchange needs nothing more from the server, so the connection closes before any
        // handler runs.
        socket.Reset();
        return {false, DecodeAnswer(buffer), {}};
    }

    const VersionQuerySettings& settings;
    int cancel;
    int cancelError;
    std::string where;
    UniqueFd socket;
};

} // namespace

// Starts the exchange at once on the worker thread, which also calls the handlers. errno is saved
// in cancelError because it is separate for each thread, so the worker could not read it later. A
// failed eventfd does not throw here; Exchange::Run turns it into a failure for the handler.
VersionQuery::VersionQuery(VersionQuerySettings settings, AnswerHandler onAnswer, FailureHandler onFailure)
    : settings(std::move(settings)), onAnswer(std::move(onAnswer)), onFailure(std::move(onFailure)),
      cancel(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), cancelError(cancel.Valid() ? 0 : errno),
      worker([this] { Run(); }) {}

VersionQuery::~VersionQuery() {
    if (cancel.Valid()) {
        const uint64_t one = 1;
        // Makes the event readable, which wakes the worker from its current poll or stops its next
        // one.
        [[maybe_unused]] const ssize_t n = ::write(cancel.Get(), &one, sizeof one);
    }
    // A handler may destroy its own query; the worker then touches nothing of this object afterwards.
    if (worker.get_id() == std::this_thread::get_id()) {
        worker.detach();
    } else if (worker.joinable()) {
        worker.join();
    }
}

void VersionQuery::Run() {
    // Moved out first: a handler that destroys this query must not destroy the handler it is running in.
    AnswerHandler answerHandler = std::move(onAnswer);
    FailureHandler failureHandler = std::move(onFailure);
    // The temporary Exchange, with its reference to settings, is gone after this statement. From
    // here on only locals are used, which is what lets a handler destroy the query.
    Outcome outcome = Exchange(settings, cancel.Get(), cancelError).Run();
    // A cancelled query calls neither handler.
    if (outcome.cancelled) {
        return;
    }
    if (outcome.answer) {
        // Either handler may be left empty; calling an empty std::function would throw on the
        // worker thread.
        if (answerHandler) {
            answerHandler(std::move(*outcome.answer));
        }
    } else if (failureHandler) {
        failureHandler(std::move(outcome.failure));
    }
}

} // namespace moorwake::versionsvc
