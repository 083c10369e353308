// The ads SDK stand-in: initialises on a thread of its own and loads one ad of each format.
// No ad is ever shown in this game; the SDK exists so that start-up and its callbacks behave as on a device.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace moorwake::game {

class AdSdk {
  public:
    using Callback = std::function<void()>;

    AdSdk() = default;
    ~AdSdk();
    AdSdk(const AdSdk&) = delete;
    AdSdk& operator=(const AdSdk&) = delete;

    // Calls onInitialized from the SDK's thread after the start-up delay, unless destroyed first.
    void Initialize(std::chrono::milliseconds startupDelay, Callback onInitialized);
    // A load request succeeds when the unit id is non-empty; a failed interstitial load reports on the
    // thread.
    bool RequestInterstitial(const std::string& unitId, const Callback& onLoadFailed);
    bool RequestRewarded(const std::string& unitId);

  private:
    std::jthread worker;
};

} // namespace moorwake::game
