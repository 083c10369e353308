// Slows down repeated failed sign-ins from one address: after a few failures each further attempt waits a
// delay that doubles, up to a minute. A success clears the address.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace moorwake::accountsvc {

struct ThrottleSettings {
    int freeFailures = 5;        // failures before any wait
    int64_t firstDelayMs = 1000; // the wait after the first failure beyond those
    int64_t maxDelayMs = 60000;
    int64_t forgetAfterMs = 15 * 60 * 1000; // an address quiet this long starts over
    size_t maxAddresses = 100000;           // memory bound: the oldest entries are dropped past it
};

class SignInThrottle {
  public:
    explicit SignInThrottle(ThrottleSettings settings = {}) : settings(settings) {}

    // Milliseconds the address must still wait before its next attempt (0: go ahead).
    int64_t WaitMs(const std::string& address, int64_t nowMs);
    void Failed(const std::string& address, int64_t nowMs);
    void Succeeded(const std::string& address);

  private:
    struct Entry {
        int failures = 0;
        int64_t lastFailureMs = 0;
        int64_t blockedUntilMs = 0;
    };
    void Prune(int64_t nowMs);

    ThrottleSettings settings;
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
};

} // namespace moorwake::accountsvc
