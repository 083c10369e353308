// Activations and the attribution start, sent through the analytics manager's outbox.
#include "game/services/AppEventsMgr.h"

#include "engine/core/World.h"
#include "game/services/AnalyticsMgr.h"

namespace moorwake::game {

namespace {
// Per World: the app-events "SDK" is initialised, the attribution "SDK" started.
struct AppSdkState {
    bool appEventsReady = false;
    bool attributionStarted = false;
};
} // namespace

void AppEventsMgr::Awake() {
    auto& sdk = world().Service<AppSdkState>();
    if (sdk.appEventsReady) {
        Activate();
    } else {
        pendingActivation = true; // initialisation completes at the first frame, when the managers all exist
    }
}

void AppEventsMgr::Start() {
    auto& sdk = world().Service<AppSdkState>();
    sdk.appEventsReady = true;
    if (pendingActivation) Activate();
    pendingActivation = false;
}

void AppEventsMgr::OnApplicationPause(bool paused) {
    if (!paused) Activate();
}

void AppEventsMgr::Activate() {
    ++activations;
    if (AnalyticsMgr* analytics = AnalyticsMgr::GetInstance(world()))
        analytics->SendServiceEvent(EVENT_APP_ACTIVATION);
}

void AttributionMgr::Awake() {
    auto& sdk = world().Service<AppSdkState>();
    if (sdk.attributionStarted) return;
    sdk.attributionStarted = true;
    if (AnalyticsMgr* analytics = AnalyticsMgr::GetInstance(world()))
        analytics->SendServiceEvent(EVENT_ATTRIBUTION_START);
}

} // namespace moorwake::game
