// The version server's event loop: accept, match the request, answer, close, and shed bad or idle clients.
#include "versionsvc/VersionServer.h"

#include "versionsvc/Sockets.h"
#include "versionsvc/UniqueFd.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <list>
#include <stdexcept>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>

namespace moorwake::versionsvc {
namespace {

using Clock = std::chrono::steady_clock;

// Everything a well-behaved client sends is the 14-byte request; anything past this is abuse.
constexpr size_t MAX_RECEIVED_BYTES = 64;
// Accepting stops for this long when the process runs out of descriptors and no client of ours can give
// one up, instead of spinning on a listening socket that stays readable.
constexpr std::chrono::milliseconds ACCEPT_BACKOFF{100};
// Bounds one wake-up's work so a flood of connects cannot starve clients already open.
constexpr int MAX_ACCEPTS_PER_WAKE = 64;
constexpr int MAX_EVENTS = 64;
// A descriptor shortage repeats on every accept; one warning per interval is enough to notice it.
constexpr std::chrono::seconds STARVED_WARNING_INTERVAL{10};

struct Connection {
    UniqueFd fd;
    std::string peer;
    size_t received = 0;
    size_t sent = 0;
    bool answering = false;
    bool peerClosed = false;
    uint32_t interest = 0;
    Clock::time_point lastActivity;
};

bool IsValidVersionText(const std::string& text) {
    return !text.empty() && text.size() <= VersionServer::MAX_VERSION_TEXT &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

} // namespace

class VersionServer::Loop {
  public:
    Loop(const VersionServerSettings& settings, UniqueFd boundListener)
        : settings(settings), listener(std::move(boundListener)) {
        epoll = UniqueFd(::epoll_create1(EPOLL_CLOEXEC));
        wake = UniqueFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
        if (!epoll.Valid() || !wake.Valid()) {
            throw std::system_error(errno, std::system_category(), "cannot create the version server's loop");
        }
        Add(listener.Get());
        Add(wake.Get());
    }

    // Called from the owning thread; the loop sees the eventfd become readable and returns.
    void RequestStop() {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wake.Get(), &one, sizeof one);
    }

    void Run() {
        std::array<epoll_event, MAX_EVENTS> events{};
        while (true) {
            const int n = ::epoll_wait(epoll.Get(), events.data(), MAX_EVENTS, WaitMilliseconds());
            if (n < 0 && errno != EINTR) {
                Warn("epoll_wait failed: {}", ErrorText(errno));
                return;
            }
            for (int i = 0; i < n; ++i) {
                const int fd = events[static_cast<size_t>(i)].data.fd;
                const uint32_t what = events[static_cast<size_t>(i)].events;
                if (fd == wake.Get()) {
                    return;
                }
                if (fd == listener.Get()) {
                    AcceptAll();
                } else {
                    Serve(fd, what);
                }
            }
            ExpireIdle();
            ResumeAccepting();
        }
    }

  private:
    using List = std::list<Connection>;

    template <typename... Args> void Debug(spdlog::format_string_t<Args...> format, Args&&... args) {
        if (settings.logger) {
            settings.logger->debug(format, std::forward<Args>(args)...);
        }
    }
    template <typename... Args> void Warn(spdlog::format_string_t<Args...> format, Args&&... args) {
        if (settings.logger) {
            settings.logger->warn(format, std::forward<Args>(args)...);
        }
    }

    // Only while constructing, on the owner's thread, where a throw reaches Start's caller.
    void Add(int fd) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        if (::epoll_ctl(epoll.Get(), EPOLL_CTL_ADD, fd, &ev) != 0) {
            throw std::system_error(errno, std::system_category(), "epoll_ctl");
        }
    }

    int WaitMilliseconds() const {
        auto until = Clock::time_point::max();
        if (!byActivity.empty()) {
            until = byActivity.front().lastActivity + settings.idleTimeout;
        }
        if (acceptPaused) {
            until = std::min(until, acceptResume);
        }
        if (until == Clock::time_point::max()) {
            return -1;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
    }

    void AcceptAll() {
        for (int i = 0; i < MAX_ACCEPTS_PER_WAKE; ++i) {
            const int fd = ::accept4(listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                const int error = errno;
                if (error == EAGAIN || error == EWOULDBLOCK) {
                    return;
                }
                if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                    const auto now = Clock::now();
                    if (now - lastStarvedWarning >= STARVED_WARNING_INTERVAL) {
                        Warn("accept failed ({}); shedding the least recently active clients",
                             ErrorText(error));
                        lastStarvedWarning = now;
                    }
                    // The least recently active client gives up its descriptor for the newcomer; with none
                    // of ours to give, the shortage is elsewhere in the process and accepting waits.
                    if (byActivity.empty()) {
                        PauseAccepting();
                        return;
                    }
                    Close(byActivity.begin());
                    continue;
                }
                // ECONNABORTED, EINTR, EPROTO and the like concern one connect only.
                continue;
            }
            Admit(UniqueFd(fd));
        }
    }

    void Admit(UniqueFd fd) {
        if (byFd.size() >= settings.maxConnections && !byActivity.empty()) {
            Debug("connection cap {} reached, closing {}", settings.maxConnections, byActivity.front().peer);
            Close(byActivity.begin());
        }
        Connection connection;
        connection.peer = PeerText(fd.Get());
        connection.fd = std::move(fd);
        connection.lastActivity = Clock::now();
        connection.interest = EPOLLIN;
        const int raw = connection.fd.Get();
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = raw;
        if (::epoll_ctl(epoll.Get(), EPOLL_CTL_ADD, raw, &ev) != 0) {
            Warn("cannot watch {}: {}", connection.peer, ErrorText(errno));
            return;
        }
        Debug("accepted {}", connection.peer);
        byActivity.push_back(std::move(connection));
        byFd.emplace(raw, std::prev(byActivity.end()));
    }

    void Serve(int fd, uint32_t what) {
        const auto found = byFd.find(fd);
        if (found == byFd.end()) {
            return;
        }
        const List::iterator it = found->second;
        if ((what & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0 && !Read(it)) {
            return;
        }
        if ((what & EPOLLOUT) != 0 && it->answering) {
            Write(it);
        }
    }

    // Returns false when the connection was closed.
    bool Read(List::iterator it) {
        std::array<char, MAX_RECEIVED_BYTES> buffer{};
        while (true) {
            const ssize_t n = ::recv(it->fd.Get(), buffer.data(), buffer.size(), 0);
            if (n > 0) {
                const auto count = static_cast<size_t>(n);
                Touch(it);
                if (it->received + count > MAX_RECEIVED_BYTES) {
                    Debug("{} sent more than {} bytes, closing", it->peer, MAX_RECEIVED_BYTES);
                    Close(it);
                    return false;
                }
                if (!MatchesRequest(*it, buffer.data(), count)) {
                    Debug("{} sent something other than the version request, closing", it->peer);
                    Close(it);
                    return false;
                }
                it->received += count;
                if (!it->answering && it->received >= VERSION_REQUEST.size()) {
                    it->answering = true;
                    if (!Write(it)) {
                        return false;
                    }
                }
                continue;
            }
            if (n == 0) {
                it->peerClosed = true;
                // Half-closed after a whole request: the answer still goes out, then the socket closes.
                if (!it->answering || it->sent == settings.currentVersion.size()) {
                    Close(it);
                    return false;
                }
                SetInterest(it, EPOLLOUT);
                return true;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return true;
            }
            Close(it);
            return false;
        }
    }

    // Bytes past the request (after it has been answered) are read and dropped until the limit.
    static bool MatchesRequest(const Connection& connection, const char* data, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const size_t at = connection.received + i;
            if (at < VERSION_REQUEST.size() && data[i] != VERSION_REQUEST[at]) {
                return false;
            }
        }
        return true;
    }

    // Returns false when the connection was closed.
    bool Write(List::iterator it) {
        const std::string& answer = settings.currentVersion;
        while (it->sent < answer.size()) {
            const ssize_t n =
                ::send(it->fd.Get(), answer.data() + it->sent, answer.size() - it->sent, MSG_NOSIGNAL);
            if (n > 0) {
                it->sent += static_cast<size_t>(n);
                Touch(it);
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                SetInterest(it, it->peerClosed ? EPOLLOUT : (EPOLLIN | EPOLLOUT));
                return true;
            }
            Close(it);
            return false;
        }
        Debug("answered {}", it->peer);
        if (it->peerClosed) {
            Close(it);
            return false;
        }
        // Closing with the client's bytes still unread would send a reset that can destroy the answer in
        // flight, so the write side closes first and the socket closes when the client hangs up.
        ::shutdown(it->fd.Get(), SHUT_WR);
        SetInterest(it, EPOLLIN);
        return true;
    }

    void SetInterest(List::iterator it, uint32_t events) {
        if (it->interest == events) {
            return;
        }
        it->interest = events;
        epoll_event ev{};
        ev.events = events;
        ev.data.fd = it->fd.Get();
        ::epoll_ctl(epoll.Get(), EPOLL_CTL_MOD, it->fd.Get(), &ev);
    }

    void Touch(List::iterator it) {
        it->lastActivity = Clock::now();
        byActivity.splice(byActivity.end(), byActivity, it);
    }

    void Close(List::iterator it) {
        byFd.erase(it->fd.Get());
        // Closing the descriptor also removes it from the epoll set.
        byActivity.erase(it);
    }

    void ExpireIdle() {
        const auto now = Clock::now();
        while (!byActivity.empty() && byActivity.front().lastActivity + settings.idleTimeout <= now) {
            Debug("{} idle, closing", byActivity.front().peer);
            Close(byActivity.begin());
        }
    }

    void PauseAccepting() {
        acceptPaused = true;
        acceptResume = Clock::now() + ACCEPT_BACKOFF;
        WatchListener(0);
    }

    void ResumeAccepting() {
        if (acceptPaused && Clock::now() >= acceptResume) {
            acceptPaused = false;
            WatchListener(EPOLLIN);
        }
    }

    // On the loop's thread, where a throw would end the process: a failure is logged and the loop goes on.
    void WatchListener(uint32_t events) {
        epoll_event ev{};
        ev.events = events;
        ev.data.fd = listener.Get();
        if (::epoll_ctl(epoll.Get(), EPOLL_CTL_MOD, listener.Get(), &ev) != 0) {
            Warn("cannot change the listener's events: {}", ErrorText(errno));
        }
    }

    const VersionServerSettings& settings;
    UniqueFd listener;
    UniqueFd epoll;
    UniqueFd wake;
    // Least recently active first, so idle expiry and the connection cap look only at the front.
    List byActivity;
    std::unordered_map<int, List::iterator> byFd;
    bool acceptPaused = false;
    Clock::time_point lastStarvedWarning;
    Clock::time_point acceptResume;
};

VersionServer::VersionServer(VersionServerSettings settings) : settings(std::move(settings)) {}

VersionServer::~VersionServer() {
    Stop();
}

void VersionServer::Start() {
    if (Running()) {
        return;
    }
    if (!IsValidVersionText(settings.currentVersion)) {
        throw std::invalid_argument("the current version must be 1 to 64 printable ASCII characters");
    }
    if (settings.maxConnections == 0 || settings.idleTimeout <= std::chrono::milliseconds::zero()) {
        throw std::invalid_argument("the connection cap and the idle time-out must be positive");
    }
    UniqueFd listener = OpenListener(settings.bindAddress, settings.port);
    boundPort = LocalPort(listener.Get());
    state = std::make_unique<Loop>(settings, std::move(listener));
    loop = std::thread([state = state.get()] { state->Run(); });
}

void VersionServer::Stop() {
    if (!loop.joinable()) {
        return;
    }
    state->RequestStop();
    loop.join();
    state.reset();
}

} // namespace moorwake::versionsvc
