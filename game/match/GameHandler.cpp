// The match rules: clocks, time events, role set-up, cage, dropped items and character reports.
#include "game/match/GameHandler.h"

#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/character/CharHandler.h"
#include "game/match/Item.h"
#include "game/match/MatchRules.h"
#include "game/match/ObjectPooler.h"
#include "game/net/NetworkService.h"
#include "game/services/AdMgr.h"

#include <cmath>
#include <stdexcept>

namespace moorwake::game {

namespace {
struct GameHandlerInstance {
    engine::Ref<GameHandler> instance;
};
} // namespace

GameHandler* GameHandler::GetInstance(engine::World& world) {
    auto* inst = world.FindService<GameHandlerInstance>();
    return inst != nullptr ? inst->instance.Get() : nullptr;
}

void GameHandler::Awake() {
    auto& inst = world().Service<GameHandlerInstance>();
    if (inst.instance && inst.instance.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    inst.instance = SelfRef<GameHandler>();
    const AppConfig& cfg = Services(world()).Config();
    if (cfg.gameTimeOverride > 0) gameTime = cfg.gameTimeOverride;
    if (cfg.gameWaitingTimeOverride > 0) gameWaitingTime = cfg.gameWaitingTimeOverride;
    if (cfg.minPlayerCntOverride > 0) minPlayerCnt = cfg.minPlayerCntOverride;
    auto& net = Net(world());
    if (Services(world()).Statics().IsTest() || !net.Room().isVisible) minPlayerCnt = 2;
    auto clock = [w = &world()] { return static_cast<int64_t>(w->GetClock().Now() * 1000.0); };
    stopwatch.SetClock(clock);
    waitingStopwatch.SetClock(clock);
    setDinoSub = OnSetDinoComplete.Subscribe([this](bool isDino) { OnSetDinoAct(isDino); });
    if (AdMgr* ads = AdMgr::Instance(world())) {
        showFailSub = ads->OnShowInterstitialAdFail.Subscribe([this] {
            if (IsPublicRoom()) Disconnect();
        });
    }
}

void GameHandler::OnDestroy() {
    StopAllRoutines();
    OnTimeEvent_40.Clear();
    OnRemoveItem_ByZone.Clear();
    OnCreateItem_ToZone.Clear();
    showFailSub.Reset();
    exitSub.Reset();
    rewardSub.Reset();
    resultSub.Reset();
    auto* inst = world().FindService<GameHandlerInstance>();
    if (inst != nullptr && inst->instance.Get() == this) inst->instance.Reset();
}

int32_t GameHandler::NowGameTime() const {
    return SecondsLeft(gameTime, serverMilliSec + stopwatch.ElapsedMilliseconds());
}

int32_t GameHandler::WaitingTime() const {
    return SecondsLeft(waitingLength, serverMilliSec + waitingStopwatch.ElapsedMilliseconds());
}

CharHandler* GameHandler::DinoChar() const {
    return dinoChar.Get();
}
CharHandler* GameHandler::MyChar() const {
    return myCharCtrl.Get();
}

bool GameHandler::IsPublicRoom() const {
    return Net(world()).InRoom() && Net(world()).Room().isVisible;
}

void GameHandler::Disconnect() {
    Net(world()).Client().Disconnect();
}

void GameHandler::SetTimerText(const std::string& text) {
    timerText = text;
    OnChangeTimerTxt.Invoke(text);
}

void GameHandler::StopClock() {
    if (clockRoutine != 0) StopRoutine(clockRoutine);
    clockRoutine = 0;
}

void GameHandler::StopTimer() {
    serverMilliSec = 0;
    waitingLength = gameWaitingTime;
    stopwatch.Reset();
    waitingStopwatch.Reset();
    StopClock();
}

void GameHandler::StartWaitingTimer() {
    StopTimer();
    waitingLength = gameWaitingTime;
    clockRoutine = StartRoutine(WaitingTimerProcess(gameWaitingTime, false));
}

void GameHandler::StartWaitingTimer(int32_t timer) {
    StopTimer();
    waitingLength = timer;
    clockRoutine = StartRoutine(WaitingTimerProcess(timer, true));
}

engine::Routine GameHandler::WaitingTimerProcess(int32_t length, bool fixedLength) {
    waitingStopwatch.Restart();
    auto left = [&] { return SecondsLeft(length, serverMilliSec + waitingStopwatch.ElapsedMilliseconds()); };
    int32_t shown = fixedLength ? left() : WaitingTime();
    while (shown > 0) {
        co_await engine::WaitRealSeconds(0.1);
        if (!fixedLength) shown = WaitingTime();
        SetTimerText(ClockText(shown));
        if (fixedLength) shown = left();
    }
    SetTimerText("");
    co_await engine::WaitRealSeconds(1.0);
    waitingStopwatch.Reset();
    clockRoutine = 0;
    OnWaitingTimerFinish.Invoke();
}

void GameHandler::StartDinoTimer() {
    StopTimer();
    clockRoutine = StartRoutine(DinoTimerProcess());
}

engine::Routine GameHandler::DinoTimerProcess() {
    serverMilliSec = 0;
    dinoTime = dinoWaitingTime + 1;
    OnStartDinoTimer.Invoke();
    ShowAliasNotice("TOP_NOTICE_TXT_DINO_SOON", 8.0f);
    while (dinoTime > 1) {
        --dinoTime;
        SetTimerText(std::to_string(dinoTime));
        co_await engine::WaitRealSeconds(1.0);
    }
}

void GameHandler::StartTimer() {
    StopTimer();
    clockRoutine = StartRoutine(TimerProcess());
}

engine::Routine GameHandler::TimerProcess() {
    stopwatch.Restart();
    while (true) {
        if (NowGameTime() <= 0) {
            co_await engine::WaitRealSeconds(1.0);
            stopwatch.Reset();
            SetTimerText("0:00");
            clockRoutine = 0;
            OnTimeEvent_End.Invoke();
            co_return;
        }
        co_await engine::WaitRealSeconds(0.1);
        SetTimerText(ClockText(NowGameTime()));
    }
}

engine::Routine GameHandler::TimeEventProcess() {
    float loopTimer = 0.0f;
    bool fired60 = false;
    bool fired40 = false;
    while (true) {
        const int32_t now = NowGameTime();
        if (now <= 0) co_return;
        if (now == 60 && !fired60) {
            fired60 = true;
            OnTimeEvent_60.Invoke();
        }
        if (now == 40 && !fired40) {
            fired40 = true;
            OnTimeEvent_40.Invoke();
        }
        if (std::fmod(loopTimer, 7.0f) < 0.1f) OnCreateItem_ToZone.Invoke(ItemGroup::Food);
        if (std::fmod(loopTimer, 30.0f) < 0.1f) OnCreateItem_ToZone.Invoke(ItemGroup::Active);
        loopTimer += 0.1f;
        co_await engine::WaitRealSeconds(0.1);
    }
}

void GameHandler::PermissionRevoke() {
    StartTimer();
    OnPermissionRevoke.Invoke();
}

void GameHandler::PermissionRevoke(int64_t timeMilliSec, int64_t messageServerTimeMs) {
    StartTimer();
    const int64_t transit = std::llabs(messageServerTimeMs - Net(world()).Client().ServerTimestampMs());
    serverMilliSec = timeMilliSec - transit;
    OnPermissionRevoke.Invoke();
}

void GameHandler::SetDino() {
    CharHandler* mine = MyChar();
    DataPool& data = Services(world()).Data();
    bool isDino = true;
    if (mine != nullptr && mine->IsHuman()) {
        isDino = false;
        ShowAliasNotice("TOP_NOTICE_TXT_SET_DINO", 10.0f);
        static constexpr ItemType ITEMS[] = {ItemType::Active_GPS, ItemType::Active_Potion_Stamina,
                                             ItemType::Active_Potion_SteamPack};
        static constexpr const char* KEYS[] = {"ITEM_GPS", "POTION_STAMINA", "ITEM_POTION_STEAMPACK"};
        const int32_t r = world().Rand().Range(0, 3);
        std::string& sb = Services(world()).Statics().StringBuilder();
        sb += data.GetClientAliasData(KEYS[r]);
        sb += ' ';
        sb += data.GetClientAliasData("MD_NOTICE_TXT_ITEM_GIVE");
        ShowMDNotice(sb);
        mine->SetSkillType(ITEMS[r]);
    } else if (mine != nullptr) {
        ShowAliasNotice("TOP_NOTICE_TXT_IM_DINO", 10.0f);
        mine->SetSkillType(ItemType::TrexSkill);
    }
    OnSetDinoComplete.Invoke(isDino);
    StartRoutine(TimeEventProcess());
}

void GameHandler::OnSetDinoAct(bool) {
    dinoPlayerAttributeList.clear();
    for (const auto& p : dinoPlayerList)
        dinoPlayerAttributeList.push_back({p.nickname, p.userId});
    startHumanPlayerList = humanPlayerList;
}

void GameHandler::WhenAppearDino() {
    StartRoutine(JailProcess());
}

engine::Routine GameHandler::JailProcess() {
    if (engine::GameObject* jail = dinoJailTube.Get()) {
        jail->SetActive(true);
        if (CharHandler* dino = DinoChar())
            jail->transform().SetPosition(dino->transform().Position() - engine::Vec3(0, 1, 0));
    }
    isJailActive = true;
    co_await engine::WaitRealSeconds(9.0);
    co_await engine::WaitRealSeconds(1.0);
    if (engine::GameObject* jail = dinoJailTube.Get()) jail->SetActive(false);
    isJailActive = false;
    OnDisableJail.Invoke();
}

void GameHandler::SetMyCharCtrl(CharHandler* character) {
    myCharCtrl = character != nullptr ? character->SelfRef<CharHandler>() : engine::Ref<CharHandler>();
    if (character != nullptr) OnCreateMyChar.Invoke(*character);
}

void GameHandler::OnKill(CharHandler&, DeathType) {
    OnKillByMyChar.Invoke();
}

void GameHandler::OnDeath(CharHandler& character, DeathType deathType) {
    if (character.isMine) OnDeathMyChar.Invoke();
    OnDeathPlayer.Invoke(character, deathType);
}

Item* GameHandler::CreateItem(uint8_t itemTypeIdx, const engine::Vec3& position,
                              const engine::Vec3& eulerAngles) {
    ObjectPooler* pooler = objPooler.Get();
    Item* item = pooler != nullptr ? pooler->GetItem(itemTypeIdx) : nullptr;
    if (item == nullptr) return nullptr;
    item->isZoneItem = false;
    item->transform().SetParent(nullptr);
    item->transform().SetPosition(position);
    item->transform().SetRotation(engine::Quat(glm::radians(eulerAngles)));
    ++potionIdx; // 255 wraps to 0
    item->spawnZoneIdx = potionIdx;
    item_active_Dic[potionIdx] = item->SelfRef<Item>();
    return item;
}

void GameHandler::RemoveItem(uint8_t itemDicIdx, ItemGroup itemGroup) {
    if (itemGroup != ItemGroup::Active && itemGroup != ItemGroup::Food) throw std::out_of_range("itemGroup");
    if (itemGroup == ItemGroup::Food) return;
    auto it = item_active_Dic.find(itemDicIdx);
    if (it == item_active_Dic.end()) return;
    Item* item = it->second.Get();
    item_active_Dic.erase(it);
    if (item != nullptr && objPooler) objPooler->RemoveItem(*item);
}

void GameHandler::RemoveItemByZone(uint8_t itemZoneIdx, ItemGroup itemGroup) {
    OnRemoveItem_ByZone.Invoke(itemZoneIdx, itemGroup);
}

} // namespace moorwake::game
