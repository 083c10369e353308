// The SDK thread waits out its start-up delay on a stop token so that destruction is prompt.
#include "game/services/AdSdk.h"

#include <condition_variable>
#include <mutex>

namespace moorwake::game {

AdSdk::~AdSdk() {
    if (worker.joinable()) {
        worker.request_stop();
        worker.join();
    }
}

void AdSdk::Initialize(std::chrono::milliseconds startupDelay, Callback onInitialized) {
    worker = std::jthread([startupDelay, cb = std::move(onInitialized)](std::stop_token stop) {
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock lock(m);
        if (cv.wait_for(lock, stop, startupDelay, [] { return false; }) || stop.stop_requested()) return;
        cb();
    });
}

bool AdSdk::RequestInterstitial(const std::string& unitId, const Callback& onLoadFailed) {
    if (unitId.empty()) {
        if (onLoadFailed) onLoadFailed();
        return false;
    }
    return true;
}

bool AdSdk::RequestRewarded(const std::string& unitId) {
    return !unitId.empty();
}

} // namespace moorwake::game
