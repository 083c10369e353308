// The match rules: clocks, time events, role set-up, cage, dropped items and character reports.
#include "game/match/GameHandler.h"

#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/character/CharHandler.h"
#include "game/match/Item.h"
#include "game/match/MatchRules.h"
#include "game/match/MatchStateRules.h"
#include "game/match/ObjectPooler.h"
#include "game/net/NetworkService.h"
#include "game/services/AdMgr.h"

#include <cmath>
#include <stdexcept>

namespace moorwake::game {

namespace {
// Held as a service of the World, so each World has its own handler instead of one for the whole
// process.
struct GameHandlerInstance {
    engine::Ref<GameHandler> instance;
};
constexpr int64_t FOOD_EVERY_MS = 7000;
constexpr int64_t ACTIVE_ITEM_EVERY_MS = 30000;
} // namespace

// Gives null until a handler has run Awake and again after that handler's OnDestroy, so callers
// have to test the result.
GameHandler* GameHandler::GetInstance(engine::World& world) {
    auto* inst = world.FindService<GameHandlerInstance>();
    return inst != nullptr ? inst->instance.Get() : nullptr;
}

// Must be called before Awake, which throws std::logic_error when no net has been handed in.
void GameHandler::Setup(Scene scene) {
    settings = scene.settings;
    dinoJailTube = std::move(scene.dinoJailTube);
    net = scene.net;
}

void GameHandler::Awake() {
    auto& inst = world().Service<GameHandlerInstance>();
    // A second handler in the same World destroys its own object and leaves before it subscribes
    // to anything, so the first stays in charge.
    if (inst.instance && inst.instance.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    if (net == nullptr) throw std::logic_error("GameHandler needs its scene handed in");
    inst.instance = SelfRef<GameHandler>();
    const AppConfig& cfg = Services(world()).Config();
    // The overrides have to be applied before the player minimum and the waiting length are
    // derived from the settings below. A value of 0 or less keeps what the scene gave.
    if (cfg.gameTimeOverride > 0) settings.gameTime = cfg.gameTimeOverride;
    if (cfg.gameWaitingTimeOverride > 0) settings.gameWaitingTime = cfg.gameWaitingTimeOverride;
    if (cfg.minPlayerCntOverride > 0) settings.minPlayerCnt = cfg.minPlayerCntOverride;
    minPlayerCnt = MinPlayersToStart(settings.minPlayerCnt, Services(world()).Statics().IsTest(),
                                     !Net().InRoom() || Net().Room().isVisible);
    state.clocks.waitingLength = settings.gameWaitingTime;
    setDinoSub = OnSetDinoComplete.Subscribe([this](bool isDino) { OnSetDinoAct(isDino); });
    if (AdMgr* ads = AdMgr::Instance(world())) {
        showFailSub = ads->OnShowInterstitialAdFail.Subscribe([this] {
            if (IsPublicRoom()) Disconnect();
        });
    }
}

// A handler turned away in Awake passes through here as well, which is why the shared instance is
// cleared only if it is this one.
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

int64_t GameHandler::NowMs() const {
    return static_cast<int64_t>(world().GetClock().Now() * 1000.0);
}
int64_t GameHandler::MatchElapsedMs() const {
    return game::MatchElapsedMs(state, NowMs());
}
int32_t GameHandler::NowGameTime() const {
    return MatchSecondsLeft(state, settings.gameTime, NowMs());
}
int32_t GameHandler::WaitingTime() const {
    return WaitingSecondsLeft(state, NowMs());
}

// Skips characters that are already gone and returns the first that is not human, or null if there
// is none.
CharHandler* GameHandler::DinoChar() const {
    for (const auto& [actor, ref] : charCtrlDic) {
        if (CharHandler* c = ref.Get(); c != nullptr && !c->IsHuman()) return c;
    }
    return nullptr;
}
CharHandler* GameHandler::MyChar() const {
    return myCharCtrl.Get();
}
CharHandler* GameHandler::CharOf(int32_t actor) const {
    auto it = charCtrlDic.find(actor);
    return it != charCtrlDic.end() ? it->second.Get() : nullptr;
}

// A later character with the same owner replaces the earlier entry.
void GameHandler::RegisterCharacter(CharHandler& character) {
    charCtrlDic[character.ownerActor] = character.SelfRef<CharHandler>();
}

void GameHandler::UnregisterCharacter(CharHandler& character) {
    auto it = charCtrlDic.find(character.ownerActor);
    // Erases the entry only if it is this character's or its character is gone. If a new character
    // of the same owner has registered meanwhile, the late farewell of the old one leaves it in
    // place.
    if (it != charCtrlDic.end() && (it->second.Get() == &character || !it->second)) charCtrlDic.erase(it);
}

bool GameHandler::IsPublicRoom() const {
    return Net().InRoom() && Net().Room().isVisible;
}

void GameHandler::Disconnect() {
    Net().Client().Disconnect();
}

void GameHandler::SetTimerText(const std::string& text) {
    timerText = text;
    OnChangeTimerTxt.Invoke(text);
}

// An id of 0 means that no clock is running. The waiting and match routines set it to 0 themselves
// before they raise their final event.
void GameHandler::StopClock() {
    if (clockRoutine != 0) StopRoutine(clockRoutine);
    clockRoutine = 0;
}

// Each of the three timers calls this first, so at most one of them drives the timer text at a
// time.
void GameHandler::StopTimer() {
    StopClocks(state, settings.gameWaitingTime);
    StopClock();
}

void GameHandler::StartWaitingTimer() {
    StartWaitingTimer(settings.gameWaitingTime);
}

// The waiting clock must be set before the routine starts, since the routine begins by reading
// WaitingTime().
void GameHandler::StartWaitingTimer(int32_t timer) {
    StopTimer();
    StartWaitingClock(state, NowMs(), timer);
    clockRoutine = StartRoutine(WaitingTimerProcess());
}

// The time left is worked out anew from the clock on every pass instead of being counted down, so
// late wake-ups do not add up. At 0 the text is cleared, and the finish event follows a second
// later.
engine::Routine GameHandler::WaitingTimerProcess() {
    int32_t shown = WaitingTime();
    while (shown > 0) {
        co_await engine::WaitRealSeconds(0.1);
        shown = WaitingTime();
        SetTimerText(ClockText(shown));
    }
    SetTimerText("");
    co_await engine::WaitRealSeconds(1.0);
    state.clocks.waitingStartMs.reset();
    // Cleared before the event so that a listener may start the next timer; otherwise StopClock
    // would try to stop the very routine that is calling it.
    clockRoutine = 0;
    OnWaitingTimerFinish.Invoke();
}

void GameHandler::StartDinoTimer() {
    StopTimer();
    clockRoutine = StartRoutine(DinoTimerProcess());
}

// Unlike the waiting and match clocks, this one steps a count kept in the state, once per second
// of waiting, and ends when DinoTime() is 1 or less.
engine::Routine GameHandler::DinoTimerProcess() {
    StartDinoCountdown(state, settings.dinoWaitingTime);
    OnStartDinoTimer.Invoke();
    ShowAliasNotice("TOP_NOTICE_TXT_DINO_SOON", 8.0f);
    while (DinoTime() > 1) {
        SetTimerText(std::to_string(TickDinoCountdown(state)));
        co_await engine::WaitRealSeconds(1.0);
    }
}

void GameHandler::StartTimer() {
    StopTimer();
    StartMatchClock(state, NowMs());
    clockRoutine = StartRoutine(TimerProcess());
}

// Lets one more second pass after the time has run out before it ends the match. The clock is
// stopped and the id cleared before the event, so listeners find the timer already finished.
engine::Routine GameHandler::TimerProcess() {
    while (true) {
        if (NowGameTime() <= 0) {
            co_await engine::WaitRealSeconds(1.0);
            StopMatchClock(state);
            SetTimerText("0:00");
            clockRoutine = 0;
            OnTimeEvent_End.Invoke();
            co_return;
        }
        co_await engine::WaitRealSeconds(0.1);
        SetTimerText(ClockText(NowGameTime()));
    }
}

void GameHandler::FixedUpdate() {
    if (timeEvents.running) StepTimeEvents();
}

// Works with two clocks: the 60 and 40 second marks follow the match time left, while item spawns
// follow the fixed time since SetDino.
void GameHandler::StepTimeEvents() {
    const int32_t now = NowGameTime();
    if (now <= 0) {
        timeEvents.running = false;
        return;
    }
    // The seconds left stay at 60 for many fixed steps, so the flag keeps the event to a single
    // call. If fewer than 60 seconds are left when the events begin, this mark is passed over.
    if (now == 60 && !timeEvents.fired60) {
        timeEvents.fired60 = true;
        OnTimeEvent_60.Invoke();
    }
    if (now == 40 && !timeEvents.fired40) {
        timeEvents.fired40 = true;
        OnTimeEvent_40.Invoke();
    }
    // Spawns follow the fixed step's time, so they come at the same moments whatever the frame rate.
    const auto elapsed =
        static_cast<int64_t>(std::llround(world().GetTime().fixedTime * 1000.0)) - timeEvents.startMs;
    // The next spawn is counted from the planned moment, not the actual one: a spawn due at 7000
    // that comes at 7010 is followed by one due at 14000. After a long gap, overdue spawns come
    // one per step.
    if (elapsed >= timeEvents.nextFoodMs) {
        timeEvents.nextFoodMs += FOOD_EVERY_MS;
        OnCreateItem_ToZone.Invoke(ItemGroup::Food);
    }
    if (elapsed >= timeEvents.nextActiveMs) {
        timeEvents.nextActiveMs += ACTIVE_ITEM_EVERY_MS;
        OnCreateItem_ToZone.Invoke(ItemGroup::Active);
    }
}

void GameHandler::PermissionRevoke() {
    StartTimer();
    OnPermissionRevoke.Invoke();
}

void GameHandler::PermissionRevoke(int64_t timeMilliSec, int64_t transitMs) {
    StartTimer();
    // Replaces the start that StartTimer has just set, so it has to come second; StartTimer would
    // wipe an earlier value. A time of 5000 with 80 in transit is passed on as 4920.
    StartMatchClock(state, NowMs(), timeMilliSec - transitMs);
    OnPermissionRevoke.Invoke();
}

void GameHandler::SetDino() {
    CharHandler* mine = MyChar();
    bool isDino = true;
    if (mine != nullptr && mine->IsHuman()) {
        isDino = false;
        ShowAliasNotice("TOP_NOTICE_TXT_SET_DINO", 10.0f);
        GiveStartingItem(*mine);
    } else if (mine != nullptr) {
        ShowAliasNotice("TOP_NOTICE_TXT_IM_DINO", 10.0f);
        mine->SetSkillType(ItemType::TrexSkill);
    }
    OnSetDinoComplete.Invoke(isDino);
    // Resets the fired marks and the spawn schedule together. startMs is rounded from fixedTime
    // just as in StepTimeEvents, so the elapsed time starts at 0, and the call below raises
    // whatever is due at once.
    timeEvents = {};
    timeEvents.running = true;
    timeEvents.startMs = static_cast<int64_t>(std::llround(world().GetTime().fixedTime * 1000.0));
    StepTimeEvents();
}

void GameHandler::GiveStartingItem(CharHandler& mine) {
    // ITEMS and KEYS are parallel: one draw picks from both, so 1 gives the stamina potion and its
    // text. A new entry needs a place in both arrays and a wider range in the draw.
    static constexpr ItemType ITEMS[] = {ItemType::Active_GPS, ItemType::Active_Potion_Stamina,
                                         ItemType::Active_Potion_SteamPack};
    static constexpr const char* KEYS[] = {"ITEM_GPS", "POTION_STAMINA", "ITEM_POTION_STEAMPACK"};
    // The peer's own draw: every human gets an item of its own.
    const int32_t r = world().Rand().Range(0, 3);
    DataPool& data = Services(world()).Data();
    std::string& sb = Services(world()).Statics().StringBuilder();
    sb += data.GetClientAliasData(KEYS[r]);
    sb += ' ';
    sb += data.GetClientAliasData("MD_NOTICE_TXT_ITEM_GIVE");
    ShowMDNotice(sb);
    mine.SetSkillType(ITEMS[r]);
}

// Reached through the subscription made in Awake, when SetDino raises OnSetDinoComplete.
void GameHandler::OnSetDinoAct(bool) {
    KeepRolesForReward(state);
}

void GameHandler::WhenAppearDino() {
    StartRoutine(JailProcess());
}

// Runs apart from clockRoutine, so stopping or changing the timer does not cut the jail short. The
// state and the final event are handled even when there is no tube object to show.
engine::Routine GameHandler::JailProcess() {
    if (engine::GameObject* jail = dinoJailTube.Get()) {
        jail->SetActive(true);
        if (CharHandler* dino = DinoChar())
            jail->transform().SetPosition(dino->transform().Position() - engine::Vec3(0, 1, 0));
    }
    SetJail(state, true);
    co_await engine::WaitRealSeconds(9.0);
    co_await engine::WaitRealSeconds(1.0);
    // Looked up again because the object may have been destroyed during the ten seconds of
    // waiting.
    if (engine::GameObject* jail = dinoJailTube.Get()) jail->SetActive(false);
    SetJail(state, false);
    OnDisableJail.Invoke();
}

// Null clears the reference without raising OnCreateMyChar.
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

// Returns null, with nothing registered, when there is no pooler or it has no item to give. The
// angles are in degrees.
Item* GameHandler::CreateItem(uint8_t itemTypeIdx, const engine::Vec3& position,
                              const engine::Vec3& eulerAngles) {
    ObjectPooler* pooler = objPooler.Get();
    Item* item = pooler != nullptr ? pooler->GetItem(itemTypeIdx) : nullptr;
    if (item == nullptr) return nullptr;
    item->isZoneItem = false;
    item->transform().SetParent(nullptr);
    item->transform().SetPosition(position);
    item->transform().SetRotation(engine::Quat(glm::radians(eulerAngles)));
    const uint8_t key = RegisterDroppedItem(state, item->GetItemType());
    // For a dropped item this field holds the registry key, not a zone, and RemoveItem expects
    // that same key.
    item->spawnZoneIdx = key;
    droppedItemObjects[key] = item->SelfRef<Item>();
    return item;
}

// Only active items are looked up among the dropped ones. Food is ignored, and any other group
// throws.
void GameHandler::RemoveItem(uint8_t itemDicIdx, ItemGroup itemGroup) {
    if (itemGroup != ItemGroup::Active && itemGroup != ItemGroup::Food) throw std::out_of_range("itemGroup");
    if (itemGroup == ItemGroup::Food) return;
    // A key that is not registered ends the call here, so removing the same item twice does no
    // harm.
    if (!UnregisterDroppedItem(state, itemDicIdx)) return;
    auto it = droppedItemObjects.find(itemDicIdx);
    if (it == droppedItemObjects.end()) return;
    Item* item = it->second.Get();
    droppedItemObjects.erase(it);
    if (item != nullptr && objPooler) objPooler->RemoveItem(*item);
}

void GameHandler::RemoveItemByZone(uint8_t itemZoneIdx, ItemGroup itemGroup) {
    OnRemoveItem_ByZone.Invoke(itemZoneIdx, itemGroup);
}

// Both collections share their keys and have to be emptied together. The item objects themselves
// are left as they are.
void GameHandler::ClearDroppedItems() {
    ClearDroppedItemRegistry(state);
    droppedItemObjects.clear();
}

} // namespace moorwake::game
