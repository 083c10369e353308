// The failed sign-in counter per address.
#include "accountsvc/SignInThrottle.h"

#include <algorithm>

namespace moorwake::accountsvc {

int64_t SignInThrottle::WaitMs(const std::string& address, int64_t nowMs) {
    std::lock_guard lock(mutex);
    auto it = entries.find(address);
    if (it == entries.end()) return 0;
    if (nowMs - it->second.lastFailureMs >= settings.forgetAfterMs) {
        entries.erase(it);
        return 0;
    }
    return std::max<int64_t>(0, it->second.blockedUntilMs - nowMs);
}

void SignInThrottle::Failed(const std::string& address, int64_t nowMs) {
    std::lock_guard lock(mutex);
    if (entries.size() >= settings.maxAddresses) Prune(nowMs);
    Entry& e = entries[address];
    if (e.failures > 0 && nowMs - e.lastFailureMs >= settings.forgetAfterMs) e = Entry{};
    ++e.failures;
    e.lastFailureMs = nowMs;
    const int over = e.failures - settings.freeFailures;
    if (over > 0) {
        const int shift = std::min(over - 1, 20);
        e.blockedUntilMs = nowMs + std::min(settings.maxDelayMs, settings.firstDelayMs << shift);
    }
}

void SignInThrottle::Succeeded(const std::string& address) {
    std::lock_guard lock(mutex);
    entries.erase(address);
}

void SignInThrottle::Prune(int64_t nowMs) {
    std::erase_if(entries,
                  [&](const auto& kv) { return nowMs - kv.second.lastFailureMs >= settings.forgetAfterMs; });
    // Still full (a flood of addresses): start over rather than grow without bound.
    if (entries.size() >= settings.maxAddresses) entries.clear();
}

} // namespace moorwake::accountsvc
