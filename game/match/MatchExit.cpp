// Leaving the match scene through an ad.
#include "game/match/MatchExit.h"

#include "engine/core/World.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/match/Fillers.h"
#include "game/match/GameHandler.h"
#include "game/net/LobbyNetworkManager.h"
#include "game/net/NetworkService.h"
#include "game/services/AdMgr.h"

#include <stdexcept>

namespace moorwake::game {

// Has to run before Awake, which throws if the handler or the network service is absent. The
// service is held as a plain pointer and not owned here, so it must outlive this component.
void MatchExit::Setup(Scene scene) {
    gameHandler = std::move(scene.gameHandler);
    net = scene.net;
}

void MatchExit::Awake() {
    if (net == nullptr || !gameHandler) throw std::logic_error("MatchExit needs its scene handed in");
    AdMgr* ads = AdMgr::Instance(world());
    if (ads == nullptr) return;
    // With no ad to wait for, a listed room is left at once; in an unlisted room a failed ad
    // changes nothing here.
    showFailSub = ads->OnShowInterstitialAdFail.Subscribe([this] {
        if (IsPublicRoom()) Disconnect();
    });
    // After the end's payment, a listed room is left once the next ad has been shown.
    resetSub = gameHandler->OnGameReset.Subscribe([this, ads] {
        resultSub = ads->OnFinishInterstitialAd.Subscribe([this](bool) {
            if (IsPublicRoom()) {
                // Dropped before leaving, so a later ad cannot disconnect a second time. In an
                // unlisted room the subscription stays and the room is tested again at the next
                // ad.
                resultSub.Reset();
                Disconnect();
            }
        });
    });
}

void MatchExit::OnDestroy() {
    // The handlers capture this component, so none of them may stay subscribed once it is gone.
    resetSub.Reset();
    showFailSub.Reset();
    exitSub.Reset();
    rewardSub.Reset();
    resultSub.Reset();
}

bool MatchExit::IsPublicRoom() const {
    return net->InRoom() && net->Room().isVisible;
}

void MatchExit::Disconnect() {
    net->Client().Disconnect();
}

void MatchExit::OnClickExitRoomBtn() {
    if (clickedExitBtn) return;
    clickedExitBtn = true;
    AdMgr* ads = AdMgr::Instance(world());
    if (ads == nullptr) {
        Disconnect();
        return;
    }
    // Subscribed before the ad is requested, so a finish reported during that call is not missed.
    // The flag is ignored: the player leaves either way.
    exitSub = ads->OnFinishInterstitialAd.Subscribe([this](bool) {
        exitSub.Reset();
        Disconnect();
    });
    ads->ShowInterstitialAds();
}

bool MatchExit::IsPractice() const {
    const Fillers* fillers = world().FindComponent<Fillers>();
    return fillers != nullptr && fillers->IsPractice();
}

void MatchExit::OnClickResultCloseBtn() {
    // A practice room stays after its match: its Lobby button leaves it like the exit button.
    if (IsPractice()) {
        OnClickExitRoomBtn();
        return;
    }
    if (clickResultCloseBtn) return;
    clickResultCloseBtn = true;
    if (AdMgr* ads = AdMgr::Instance(world())) ads->ShowInterstitialAds();
}

void MatchExit::OnClickResultRewardBtn() {
    if (clickResultRewardBtn) return;
    AdMgr* ads = AdMgr::Instance(world());
    if (ads == nullptr) return;
    // Set only once an ad manager is found, and cleared when the ad finishes, so an unsuccessful
    // ad can be tried again.
    clickResultRewardBtn = true;
    rewardSub = ads->OnFinishRewardAd.Subscribe([this](bool success) {
        rewardSub.Reset();
        clickResultRewardBtn = false;
        if (success && IsPublicRoom() && gameHandler) {
            auto& statics = Services(world()).Statics();
            // Passes on twice the stored result: 30 exp and 150 corn become 60 and 300. Both are
            // handed over before the save, and the save comes before the disconnect.
            statics.GetEXP(2 * gameHandler->State().rewardInfo.rewardExp);
            statics.GetCorn(2 * gameHandler->State().rewardInfo.rewardCorn);
            statics.SaveUserInfoData();
            Disconnect();
        }
    });
    ads->ShowRewardedAds();
}

void MatchExit::OnClickResultRestartBtn() {
    // Another practice match in the same room: the fillers start it at once.
    if (Fillers* fillers = world().FindComponent<Fillers>(); fillers != nullptr && fillers->IsPractice()) {
        fillers->PlayAgain();
        return;
    }
    // A second request in the lobby would find the first one connecting and only disconnect.
    if (!queuedRestart) {
        queuedRestart = true;
        Services(world()).Statics().EnqueueSceneLoadedAct(
            GameManagerStatics::SCENE_NAME_LOBBY,
            ReflectInfo(typeid(LobbyNetworkManager), LobbyNetworkManager::OBJECT_NAME, "ConnectServer",
                        {typeid(ConnectBehavior)}, {ConnectBehavior::JoinRandomRoom}));
    }
    if (AdMgr* ads = AdMgr::Instance(world())) ads->ShowInterstitialAds();
}

} // namespace moorwake::game
