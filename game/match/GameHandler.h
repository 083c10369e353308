// The match rules of the match scene: owner of the MatchState, the three clocks and the time events, the
// local role set-up, the T-Rex's cage, the dropped items, the characters present and the end of a match.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/boot/Enums.h"
#include "game/match/MatchState.h"
#include "game/match/RewardInfo.h"

#include <map>
#include <string>
#include <vector>

namespace moorwake::game {

class CharHandler;
class Item;
class NetworkService;
class ObjectPooler;

class GameHandler : public engine::Component {
  public:
    static GameHandler* GetInstance(engine::World& world);

    // What the scene hands in before Awake.
    struct Scene {
        MatchSettings settings;
        engine::Ref<engine::GameObject> dinoJailTube;
        NetworkService* net = nullptr;
    };
    void Setup(Scene scene);
    // The object pool is built after the rules, whose events its items subscribe to.
    void UsePooler(engine::Ref<ObjectPooler> pooler) { objPooler = std::move(pooler); }

    // The match state; changed only by applying the rule functions of MatchStateRules.h.
    const MatchState& State() const { return state; }
    template <typename Rule> decltype(auto) Apply(Rule&& rule) { return rule(state); }
    const MatchSettings& Settings() const { return settings; }
    int32_t MinPlayerCnt() const { return minPlayerCnt; }

    // Milliseconds of the World's real clock, the time base of every match clock.
    int64_t NowMs() const;
    int64_t MatchElapsedMs() const;
    int32_t NowGameTime() const;
    int32_t WaitingTime() const;
    // Running, not "more than 0 ms": a start check in the countdown's first frame reads 0 ms.
    bool IsWaitingTimerOn() const { return state.clocks.waitingStartMs.has_value(); }
    int32_t DinoTime() const { return state.clocks.dinoTime; }
    const std::string& TimerText() const { return timerText; }

    // Characters present in the scene, by seat: the owner's actor, or a filler's id.
    CharHandler* DinoChar() const;
    CharHandler* MyChar() const;
    CharHandler* CharOf(int32_t actor) const;
    const std::map<int32_t, engine::Ref<CharHandler>>& Characters() const { return charCtrlDic; }
    void RegisterCharacter(CharHandler& character);
    void UnregisterCharacter(CharHandler& character);

    // Clocks, called by the match network manager on every peer.
    void StopTimer();
    void StartWaitingTimer();
    void StartWaitingTimer(int32_t timer);
    void StartDinoTimer();
    void StartTimer();
    void PermissionRevoke();
    void PermissionRevoke(int64_t timeMilliSec, int64_t transitMs);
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
    void ClearDroppedItems();
    void ShowMDNotice(const std::string& text) { OnShowMDNotice.Invoke(text); }
    void ShowNotice(const std::string& text, float seconds) { OnShowNotice.Invoke(text, seconds); }
    void ShowAliasNotice(const std::string& key, float seconds) { OnShowAliasNotice.Invoke(key, seconds); }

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
    engine::Event<CharHandler&, EmoteType> OnEmote; // a character's emote played on this peer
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
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    // The time events of a running match, stepped on the fixed step from the match clock.
    struct TimeEvents {
        bool running = false;
        bool fired60 = false;
        bool fired40 = false;
        int64_t nextFoodMs = 0;
        int64_t nextActiveMs = 0;
        int64_t startMs = 0;
    };
    engine::Routine WaitingTimerProcess();
    engine::Routine DinoTimerProcess();
    engine::Routine TimerProcess();
    engine::Routine JailProcess();
    engine::Routine EndProcess(GameEndReason winReason, bool isWin);
    void PayAndReset();
    void StepTimeEvents();
    void StopClock();
    void SetTimerText(const std::string& text);
    void OnSetDinoAct(bool isDino);
    void GiveStartingItem(CharHandler& mine);
    void SaveMatchCounts(CharHandler* mine);

    NetworkService& Net() const { return *net; }

    MatchState state;
    MatchSettings settings;
    NetworkService* net = nullptr;
    int32_t minPlayerCnt = 4;
    engine::Ref<ObjectPooler> objPooler;
    engine::Ref<engine::GameObject> dinoJailTube;
    engine::Ref<CharHandler> myCharCtrl;
    std::map<int32_t, engine::Ref<CharHandler>> charCtrlDic; // by seat
    std::map<uint8_t, engine::Ref<Item>> droppedItemObjects; // the registry's pooled objects
    TimeEvents timeEvents;
    std::string timerText; // what the clock label shows
    uint64_t clockRoutine = 0;
    engine::Subscription setDinoSub;
};

} // namespace moorwake::game
