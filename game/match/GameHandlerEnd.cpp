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
#include "game/match/ObjectPooler.h"
#include "game/net/LobbyNetworkManager.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"
#include "game/services/AdMgr.h"
#include "game/services/AnalyticsMgr.h"
#include "game/ui/text/DataText.h"

#include <algorithm>

namespace moorwake::game {

void GameHandler::GameEnd(GameEndReason winReason, bool isWin) {
    GameEndReasonFromInt(static_cast<int32_t>(winReason), "winReason");
    lastEndReason = winReason;
    StopAllRoutines();
    clockRoutine = 0;
    serverMilliSec = 0;
    stopwatch.Reset();
    StartRoutine(EndProcess(winReason, isWin));
}

engine::Routine GameHandler::EndProcess(GameEndReason winReason, bool isWin) {
    DataPool& data = Services(world()).Data();
    auto& statics = Services(world()).Statics();
    auto& net = Net(world());
    CharHandler* mine = MyChar();
    if (winReason != GameEndReason::player_left) {
        const std::string key = EndNoticeKey(winReason);
        const bool shownWin = mine != nullptr ? isWin : true;
        std::string text;
        if (!key.empty()) {
            text = DataText::GetTextValue(
                data, key,
                {data.GetClientAliasData(shownWin ? "TOP_NOTICE_TXT_WIN" : "TOP_NOTICE_TXT_LOSE")});
        }
        ShowNotice(text, 5.0f);
    }
    if (mine == nullptr) co_return;

    auto inList = [](const PlayerList& list, int32_t actor) {
        return std::any_of(list.begin(), list.end(),
                           [&](const netsvc::Player& p) { return p.actorNumber == actor; });
    };
    std::vector<PlayerAttribute> alive;
    std::vector<PlayerAttribute> notAlive;
    for (const auto& p : startHumanPlayerList) {
        (inList(humanPlayerList, p.actorNumber) ? alive : notAlive).push_back({p.nickname, p.userId});
    }
    netsvc::Player me;
    if (const netsvc::Player* local = net.Client().LocalPlayer()) me = *local;
    const PlayerAttribute L{me.nickname, me.userId};
    const bool isDino = std::find(dinoPlayerAttributeList.begin(), dinoPlayerAttributeList.end(), L) !=
                        dinoPlayerAttributeList.end();
    const bool isDead = std::find(notAlive.begin(), notAlive.end(), L) != notAlive.end();
    RewardInput in;
    in.isWin = isWin;
    in.isDino = isDino;
    in.isDead = isDead;
    in.startedPlayerCnt = startedPlayerCnt;
    in.dinoKillCnt = DinoChar() != nullptr ? DinoChar()->killCnt : -1;
    in.deadPlayerCnt = deadPlayerList.size();
    in.aliveHumanCnt = humanPlayerList.size();
    const RewardOutput reward = ComputeReward(in);
    rewardInfo = RewardInfo(isWin, !isDino, isDead, me, startedPlayerCnt, dinoPlayerAttributeList, alive,
                            notAlive, reward.exp, reward.corn);
    const auto dinoCnt = static_cast<int32_t>(dinoPlayerList.size());
    const auto humanCnt = static_cast<int32_t>(humanPlayerList.size());
    const auto deadCnt = static_cast<int32_t>(deadPlayerList.size());

    OnGameEndWithResult.Invoke(rewardInfo);
    OnGameEnd.Invoke();
    dinoChar.Reset();
    SetTimerText("");

    auto& prefs = Services(world()).Prefs();
    mine = MyChar();
    if (mine != nullptr && mine->IsHuman()) {
        (void)prefs.SetInt(GameManagerStatics::PLAYER_PREF_PLAY_HUMAN, 1);
    } else {
        (void)prefs.SetInt(GameManagerStatics::PLAYER_PREF_PLAY_DINO, 1);
    }
    (void)prefs.SetInt(GameManagerStatics::PLAYER_PREF_PLAY_COUNT,
                       prefs.GetInt(GameManagerStatics::PLAYER_PREF_PLAY_COUNT, 0) + 1);
    if (net.IsMasterClient()) {
        if (AnalyticsMgr* analytics = AnalyticsMgr::GetInstance(world())) {
            analytics->SendEventLogs(std::string(ToName(winReason)), {{"start_player", startedPlayerCnt},
                                                                      {"dino_player", dinoCnt},
                                                                      {"human_player", humanCnt},
                                                                      {"dead_player", deadCnt}});
        }
    }
    co_await engine::WaitRealSeconds(3.0);

    if (CharHandler* still = MyChar()) {
        net.Destroy(still->Identity().viewId);
        co_await engine::WaitUntil([this] { return MyChar() == nullptr; });
    }

    statics.GetEXP(rewardInfo.rewardExp);
    statics.GetCorn(rewardInfo.rewardCorn);
    statics.SaveUserInfoData();
    if (AdMgr* ads = AdMgr::Instance(world())) {
        resultSub = ads->OnFinishInterstitialAd.Subscribe([this](bool) {
            if (IsPublicRoom()) {
                resultSub.Reset();
                Disconnect();
            }
        });
    }
    OnGameReset.Invoke();
    if (engine::GameObject* jail = dinoJailTube.Get()) jail->SetActive(false);
    isJailActive = false;
    potionIdx = 0;
    item_active_Dic.clear();
}

void GameHandler::OnClickExitRoomBtn() {
    if (clickedExitBtn) return;
    clickedExitBtn = true;
    AdMgr* ads = AdMgr::Instance(world());
    if (ads == nullptr) {
        Disconnect();
        return;
    }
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
    clickResultRewardBtn = true;
    rewardSub = ads->OnFinishRewardAd.Subscribe([this](bool success) {
        rewardSub.Reset();
        clickResultRewardBtn = false;
        if (success && IsPublicRoom()) {
            auto& statics = Services(world()).Statics();
            statics.GetEXP(2 * rewardInfo.rewardExp);
            statics.GetCorn(2 * rewardInfo.rewardCorn);
            statics.SaveUserInfoData();
            Disconnect();
        }
    });
    ads->ShowRewardedAds();
}

void GameHandler::OnClickResultRestartBtn() {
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
