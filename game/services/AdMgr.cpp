// Ads start-up: the SDK's callbacks are handed to the main thread through the game manager's queue.
#include "game/services/AdMgr.h"

#include "engine/core/World.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"

namespace moorwake::game {

namespace {
// Keeps one ad manager per World and starts the ad SDK for it. Start claims the place in the
// AdInstance service, picks the test or production ad unit ids and calls Init, which needs those
// ids. The SDK's callbacks only put work in the game manager's queue; the manager's fields are
// touched when that work runs.
struct AdInstance {
    engine::Ref<AdMgr> instance;
};
} // namespace

AdMgr* AdMgr::Instance(engine::World& world) {
    auto* inst = world.FindService<AdInstance>();
    return inst != nullptr ? inst->instance.Get() : nullptr;
}

void AdMgr::Start() {
    auto& inst = world().Service<AdInstance>();
    // The object survives scene loads, so loading the boot scene again makes a second manager. The
    // newcomer destroys itself before it starts an SDK of its own.
    if (inst.instance && inst.instance.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    inst.instance = SelfRef<AdMgr>();
    const AppConfig& cfg = Services(world()).Config();
    const bool test = GameManager::Statics(world()).IsTest();
    InterstitialAdUnitId = test ? cfg.interstitialAdUnitId : cfg.productionInterstitialAdUnitId;
    RewardedAdUnitId = test ? cfg.rewardedAdUnitId : cfg.productionRewardedAdUnitId;
    Init();
    world().DontDestroyOnLoad(gameObject());
}

void AdMgr::Init() {
    sdk = std::make_unique<AdSdk>();
    GameManagerStatics* statics = &GameManager::Statics(world());
    engine::Ref<AdMgr> self = SelfRef<AdMgr>();
    // Runs on the SDK's thread: only the queue is touched there.
    sdk->Initialize(Services(world()).Config().adInitDelay, [statics, self] {
        statics->EnqueueAct([self, statics] {
            // The queued work may run after the manager is gone, so the reference is resolved here
            // and not when the work is queued.
            AdMgr* mgr = self.Get();
            if (mgr == nullptr) return;
            mgr->adObjectsMade = true;
            mgr->interstitialLoaded =
                mgr->sdk->RequestInterstitial(mgr->InterstitialAdUnitId, [statics, self] {
                    statics->EnqueueAct([self] {
                        if (AdMgr* m = self.Get()) m->OnShowInterstitialAdFail.Invoke();
                    });
                });
            mgr->rewardedLoaded = mgr->sdk->RequestRewarded(mgr->RewardedAdUnitId);
        });
    });
}

void AdMgr::OnDestroy() {
    // A duplicate that left Start early has no SDK, and resetting an empty pointer does nothing.
    sdk.reset();
}

} // namespace moorwake::game
