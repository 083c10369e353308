// The end of a match on one peer: the notice, the reward, statistics, analytics, removal of the local
// character, payment, and the result buttons, which all go through an ad and end by leaving the room.
#include "game/match/GameHandler.h"

#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/character/CharHandler.h"
#include "game/match/Item.h"
#include "game/match/MatchRules.h"
#include "game/match/MatchStateRules.h"
#include "game/match/ObjectPooler.h"
#include "game/net/LobbyNetworkManager.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"
#include "game/services/AdMgr.h"
#include "game/services/AnalyticsMgr.h"
#include "game/ui/text/DataText.h"

#include <algorithm>

namespace moorwake::game {

// Ends the match on this peer, from the closing notice to the result buttons. GameEnd stops the
// running routines and the clock before it starts EndProcess; in the other order the end routine
// would be stopped with them. EndProcess keeps the result in the MatchState, announces it, removes
// the local character and calls PayAndReset, which pays from the kept result. Close and restart
// leave through the ad-finish subscription that PayAndReset sets up, while exit and reward bring
// their own.
void GameHandler::GameEnd(GameEndReason winReason, bool isWin) {
    GameEndReasonFromInt(static_cast<int32_t>(winReason), "winReason");
    StopAllRoutines();
    clockRoutine = 0;
    timeEvents.running = false;
    StopMatchClock(state);
    StartRoutine(EndProcess(winReason, isWin));
}

engine::Routine GameHandler::EndProcess(GameEndReason winReason, bool isWin) {
    DataPool& data = Services(world()).Data();
    auto& net = Net();
    CharHandler* mine = MyChar();
    if (winReason != GameEndReason::player_left) {
        const std::string key = EndNoticeKey(winReason);
        // A peer without a character has no side, so it reads the winning alias whatever isWin
        // says.
        const bool shownWin = mine != nullptr ? isWin : true;
        std::string text;
        if (!key.empty()) {
            text = DataText::GetTextValue(
                data, key,
                {data.GetClientAliasData(shownWin ? "TOP_NOTICE_TXT_WIN" : "TOP_NOTICE_TXT_LOSE")});
        }
        ShowNotice(text, 5.0f);
    }
    // A watcher stops here: it gets no result and no payment, and neither OnGameEnd nor
    // OnGameReset fires on it.
    if (mine == nullptr) co_return;

    ResultInput in;
    if (const netsvc::Player* local = net.Client().LocalPlayer()) in.me = *local;
    in.isWin = isWin;
    // -1 means that no T-Rex is present, as distinct from a T-Rex with 0 kills.
    in.dinoKillCnt = DinoChar() != nullptr ? DinoChar()->killCnt : -1;
    // Kept in the state because PayAndReset and the reward button read rewardInfo later, when this
    // local result is out of reach.
    KeepResult(state, ComputeResult(state, in));
    // Counted before the end handlers clear the deaths.
    SaveMatchCounts(mine);
    OnGameEndWithResult.Invoke(state.rewardInfo);
    OnGameEnd.Invoke();
    SetTimerText("");
    co_await engine::WaitRealSeconds(3.0);

    // Looked up again, since the character may have gone during the three seconds. The wait holds
    // back OnGameReset until no local character is left.
    if (CharHandler* still = MyChar()) {
        net.Destroy(still->Identity().viewId);
        co_await engine::WaitUntil([this] { return MyChar() == nullptr; });
    }
    PayAndReset();
}

void GameHandler::SaveMatchCounts(CharHandler* mine) {
    auto& prefs = Services(world()).Prefs();
    if (mine != nullptr && mine->IsHuman()) {
        (void)prefs.SetInt(GameManagerStatics::PLAYER_PREF_PLAY_HUMAN, 1);
    } else {
        (void)prefs.SetInt(GameManagerStatics::PLAYER_PREF_PLAY_DINO, 1);
    }
    (void)prefs.SetInt(GameManagerStatics::PLAYER_PREF_PLAY_COUNT,
                       prefs.GetInt(GameManagerStatics::PLAYER_PREF_PLAY_COUNT, 0) + 1);
    // Only the master logs the match, so one match does not produce one event per player.
    if (!Net().IsMasterClient()) return;
    if (AnalyticsMgr* analytics = AnalyticsMgr::GetInstance(world())) {
        analytics->SendEventLogs(std::string(ToName(state.lastEndReason)),
                                 {{"start_player", state.startedPlayerCnt},
                                  {"dino_player", static_cast<int32_t>(state.dinoPlayerList.size())},
                                  {"human_player", static_cast<int32_t>(state.humanPlayerList.size())},
                                  {"dead_player", static_cast<int32_t>(state.deadPlayerList.size())}});
    }
}

void GameHandler::PayAndReset() {
    auto& statics = Services(world()).Statics();
    statics.GetEXP(state.rewardInfo.rewardExp);
    statics.GetCorn(state.rewardInfo.rewardCorn);
    statics.SaveUserInfoData();
    if (AdMgr* ads = AdMgr::Instance(world())) {
        // The flag is ignored, so a failed ad leaves the room just as a finished one does. In a
        // private room the handler does nothing, and the players stay together for the next round.
        resultSub = ads->OnFinishInterstitialAd.Subscribe([this](bool) {
            if (IsPublicRoom()) {
                resultSub.Reset();
                Disconnect();
            }
        });
    }
    OnGameReset.Invoke();
    if (engine::GameObject* jail = dinoJailTube.Get()) jail->SetActive(false);
    SetJail(state, false);
    ClearDroppedItems();
}

void GameHandler::OnClickExitRoomBtn() {
    if (clickedExitBtn) return;
    clickedExitBtn = true;
    AdMgr* ads = AdMgr::Instance(world());
    if (ads == nullptr) {
        Disconnect();
        return;
    }
    // Subscribed before the ad is shown, so that even an immediate finish is heard.
    exitSub = ads->OnFinishInterstitialAd.Subscribe([this](bool) {
        exitSub.Reset();
        Disconnect();
    });
    ads->ShowInterstitialAds();
}

void GameHandler::OnClickResultCloseBtn() {
    if (clickResultCloseBtn) return;
    clickResultCloseBtn = true;
    if (AdMgr* ads = AdMgr::Instance(world())) ads->ShowInterstitialAds();
}

void GameHandler::OnClickResultRewardBtn() {
    if (clickResultRewardBtn) return;
    AdMgr* ads = AdMgr::Instance(world());
    if (ads == nullptr) return;
    // Set only once an ad manager is found, and cleared when the ad finishes, so a failed ad can
    // be tried again.
    clickResultRewardBtn = true;
    rewardSub = ads->OnFinishRewardAd.Subscribe([this](bool success) {
        rewardSub.Reset();
        clickResultRewardBtn = false;
        if (success && IsPublicRoom()) {
            auto& statics = Services(world()).Statics();
            // Comes on top of the normal payment: with a rewardExp of 10, PayAndReset hands over
            // 10 and this another 20, 30 in all.
            statics.GetEXP(2 * state.rewardInfo.rewardExp);
            statics.GetCorn(2 * state.rewardInfo.rewardCorn);
            statics.SaveUserInfoData();
            Disconnect();
        }
    });
    ads->ShowRewardedAds();
}

void GameHandler::OnClickResultRestartBtn() {
    // A second request in the lobby would find the first one connecting and only disconnect.
    if (!queuedRestart) {
        // Queued before the ad is shown, because the end of the ad can already take this peer out
        // of the room.
        queuedRestart = true;
        Services(world()).Statics().EnqueueSceneLoadedAct(
            GameManagerStatics::SCENE_NAME_LOBBY,
            ReflectInfo(typeid(LobbyNetworkManager), LobbyNetworkManager::OBJECT_NAME, "ConnectServer",
                        {typeid(ConnectBehavior)}, {ConnectBehavior::JoinRandomRoom}));
    }
    if (AdMgr* ads = AdMgr::Instance(world())) ads->ShowInterstitialAds();
}

} // namespace moorwake::game
