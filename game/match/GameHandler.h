// The match rules of the match scene: the three clocks, the time events, the player lists, the dropped-item
// registry, the local role set-up, the T-Rex's cage and the end of a match with its rewards.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/boot/Enums.h"
#include "game/match/RewardInfo.h"
#include "game/match/Stopwatch.h"
#include "netsvc/client/NetTypes.h"

#include <map>
#include <string>
#include <vector>

namespace moorwake::game {

class CharHandler;
class Item;
class ObjectPooler;

using PlayerList = std::vector<netsvc::Player>;

class GameHandler : public engine::Component {
  public:
    static GameHandler* GetInstance(engine::World& world);

    // Scene settings.
    int32_t minPlayerCnt = 4;
    int32_t gameTime = 190;
    int32_t gameWaitingTime = 30;
    int32_t dinoWaitingTime = 10;
    engine::Ref<ObjectPooler> objPooler;
    engine::Ref<engine::GameObject> dinoJailTube;

    // Run-time state.
    int64_t serverMilliSec = 0;
    Stopwatch stopwatch;
    Stopwatch waitingStopwatch;
    int32_t dinoTime = 11;
    // Length of the waiting countdown that runs: a peer admitted during one counts down what was left, and
    // answers the next arrival from that, should it become the master.
    int32_t waitingLength = 30;
    engine::Ref<CharHandler> myCharCtrl;
    engine::Ref<CharHandler> dinoChar;
    uint8_t startedPlayerCnt = 0;
    PlayerList playUserList;
    PlayerList dinoPlayerList;
    PlayerList humanPlayerList;
    PlayerList deadPlayerList;
    PlayerList startHumanPlayerList;
    std::vector<PlayerAttribute> dinoPlayerAttributeList;
    std::map<int32_t, engine::Ref<CharHandler>> CharCtrlDic; // by owner actor
    std::map<uint8_t, engine::Ref<Item>> item_active_Dic;
    uint8_t potionIdx = 0;
    RewardInfo rewardInfo;
    bool clickedExitBtn = false;
    bool clickResultCloseBtn = false;
    bool queuedRestart = false; // the lobby's random-match request is queued once per scene
    bool clickResultRewardBtn = false;
    bool isJailActive = false;
    std::string timerText; // what the clock label shows
    GameEndReason lastEndReason = GameEndReason::draw;

    int32_t NowGameTime() const;
    int32_t WaitingTime() const;
    // Running, not "more than 0 ms": a start check in the countdown's first frame reads 0 ms.
    bool IsWaitingTimerOn() const { return waitingStopwatch.IsRunning(); }
    int32_t DinoTime() const { return dinoTime; }
    CharHandler* DinoChar() const;
    CharHandler* MyChar() const;

    // Clocks, called by the match network manager on every peer.
    void StopTimer();
    void StartWaitingTimer();
    void StartWaitingTimer(int32_t timer);
    void StartDinoTimer();
    void StartTimer();
    void PermissionRevoke();
    void PermissionRevoke(int64_t timeMilliSec, int64_t messageServerTimeMs);
    void SetDino();
    void WhenAppearDino();
    void GameEnd(GameEndReason winReason, bool isWin);

    // Character reports.
    void SetMyCharCtrl(CharHandler* character);
    void OnKill(CharHandler& victim, DeathType deathType);
    void OnDeath(CharHandler& character, DeathType deathType);
    Item* CreateItem(uint8_t itemTypeIdx, const engine::Vec3& position, const engine::Vec3& eulerAngles);
    void RemoveItem(uint8_t itemDicIdx, ItemGroup itemGroup);
    void RemoveItemByZone(uint8_t itemZoneIdx, ItemGroup itemGroup);
    void ShowMDNotice(const std::string& text) { OnShowMDNotice.Invoke(text); }
    void ShowNotice(const std::string& text, float seconds) { OnShowNotice.Invoke(text, seconds); }
    void ShowAliasNotice(const std::string& key, float seconds) { OnShowAliasNotice.Invoke(key, seconds); }

    // Result buttons.
    void OnClickExitRoomBtn();
    void OnClickResultCloseBtn();
    void OnClickResultRewardBtn();
    void OnClickResultRestartBtn();

    engine::Event<const std::string&> OnShowMDNotice;
    engine::Event<const std::string&, float> OnShowNotice;
    engine::Event<const std::string&, float> OnShowAliasNotice;
    engine::Event<const std::string&> OnChangeTimerTxt;
    engine::Event<> OnTimeEvent_60;
    engine::Event<> OnTimeEvent_40;
    engine::Event<> OnTimeEvent_End;
    engine::Event<uint8_t, ItemGroup> OnRemoveItem_ByZone;
    engine::Event<ItemGroup> OnCreateItem_ToZone;
    engine::Event<CharHandler&, DeathType> OnDeathPlayer;
    engine::Event<CharHandler&> OnCreateMyChar;
    engine::Event<> OnKillByMyChar;
    engine::Event<> OnDeathMyChar;
    engine::Event<> OnStartDinoTimer;
    engine::Event<bool> OnSetDinoComplete;
    engine::Event<> OnSetDinoCancel;
    engine::Event<> OnDisableJail;
    engine::Event<> OnPermissionRevoke;
    engine::Event<> OnGameEnd;
    engine::Event<const RewardInfo&> OnGameEndWithResult;
    engine::Event<> OnGameReset;
    engine::Event<> OnWaitingTimerFinish;

    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine WaitingTimerProcess(int32_t length, bool fixedLength);
    engine::Routine DinoTimerProcess();
    engine::Routine TimerProcess();
    engine::Routine TimeEventProcess();
    engine::Routine JailProcess();
    engine::Routine EndProcess(GameEndReason winReason, bool isWin);
    void StopClock();
    void SetTimerText(const std::string& text);
    void OnSetDinoAct(bool isDino);
    bool IsPublicRoom() const;
    void Disconnect();

    uint64_t clockRoutine = 0;
    engine::Subscription setDinoSub;
    engine::Subscription showFailSub;
    engine::Subscription exitSub;
    engine::Subscription rewardSub;
    engine::Subscription resultSub;
};

} // namespace moorwake::game
