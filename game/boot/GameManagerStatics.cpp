// Profile and option properties, skin ownership, the action queue and deferred calls of one World.
#include "game/boot/GameManagerStatics.h"

#include "engine/core/World.h"
#include "game/boot/DataPool.h"

#include <spdlog/logger.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace moorwake::game {

// Keeps references to the world, config, data pool and stores, so all of them must outlive this
// object. The three build switches are copied, so their setters leave the config as it was.
// Profile and options hold their defaults until LoadOrCreateRecords runs.
GameManagerStatics::GameManagerStatics(engine::World& world, const AppConfig& config, DataPool& dataPool,
                                       engine::SaveStore& saves, engine::PreferenceStore& prefs)
    : world(world), config(config), dataPool(dataPool), saves(saves), prefs(prefs), verText(config.verText),
      isTest(config.isTest), isAi(config.isAI) {}

UtcTime GameManagerStatics::NowUtc() const {
    return std::chrono::floor<std::chrono::seconds>(config.utcNow());
}

// Raises the event even when the value is unchanged, and changes memory only: the option reaches
// the disk when SaveOptionInfoData is called.
void GameManagerStatics::SetVolume(float v) {
    optionInfo.volume = v;
    OnChangeVolume.Invoke(v);
}
void GameManagerStatics::SetSightSensor(float v) {
    optionInfo.sightSensor = v;
    OnChangeSensor.Invoke(v);
}
void GameManagerStatics::SetPerformLv(PerfomanceLevel v) {
    optionInfo.performLv = v;
    OnChangePerformLv.Invoke(v);
}
void GameManagerStatics::SetLanguageHeader(LanguageCode v) {
    // Choosing the current language again costs no table reload and wakes no listener.
    if (v == optionInfo.langHeader) return;
    optionInfo.langHeader = v;
    dataPool.ReloadLanguageTables(v); // before the event, so every listener sees the new texts
    OnChangeLanguageCode.Invoke(v);
}
void GameManagerStatics::SetServerCode(game::ServerCode v) {
    if (v == optionInfo.serverCode) return;
    optionInfo.serverCode = v;
    OnChangeServerCode.Invoke(v);
}

bool GameManagerStatics::SetNickname(const std::string& v) {
    // The stripped text is what gets checked, stored and announced, so listeners may receive a
    // different string from the one passed in.
    const std::string nickname = StripControlCharacters(v);
    if (auto problem = NicknameProblem(nickname)) {
        world.Log().warn("nickname not changed: {}", *problem);
        PostNotice({"NOTICE_TITLE_ERROR", NOTICE_CONTENT_NICKNAME_INVALID});
        return false;
    }
    userData.nickname.Set(nickname);
    OnChangeNickname.Invoke(nickname);
    return true;
}
void GameManagerStatics::SetEXP(int32_t v) {
    // Clamped before both uses, so the stored number and the one listeners receive agree.
    v = EXP_RANGE.Clamp(v);
    userData.exp.Set(v);
    OnChangeEXP.Invoke(v);
}
void GameManagerStatics::SetCorn(int32_t v) {
    v = CORN_RANGE.Clamp(v);
    userData.corn.Set(v);
    OnChangeCorn.Invoke(v);
}

void GameManagerStatics::SetSkinIdx(int32_t s) {
    // Checked before anything moves: a skin outside the table would make the saved profile unreadable.
    if (!SKIN_RANGE.Contains(s)) throw std::out_of_range("skinIdx");
    const int32_t equipped = userData.skinIdx;
    if (s == equipped) return;
    userData.unlockedSkins.emplace_back(equipped);
    userData.skinIdx.Set(s);
    std::erase_if(userData.unlockedSkins, [s](const MaskedInt& v) { return v.Get() == s; });
    OnChangeSkin.Invoke(s);
}

std::string GameManagerStatics::LastAdViewDateTimeStr() {
    if (userData.lastAdViewDateTimeStr.Get().empty()) UpdateLastAdViewTime();
    return userData.lastAdViewDateTimeStr.Get();
}

void GameManagerStatics::UpdateLastAdViewTime() {
    userData.lastAdViewDateTimeStr.Set(FormatUtc(NowUtc()));
}

bool GameManagerStatics::TryCornPurchaseAndSave(int32_t value, const std::function<void()>& action) {
    // Exact, so a huge price cannot wrap round to a payment the player can afford.
    const int64_t after = static_cast<int64_t>(Corn()) - value;
    // With 100 corn and a price of 150, listeners receive -50, the shortfall as a negative number;
    // nothing is charged, run or saved.
    if (after < 0) {
        OnCornPurchaseFail.Invoke(IntRange{std::numeric_limits<int32_t>::min(), -1}.Clamp(after));
        return false;
    }
    // The payment is taken before the success event and the action, so both see the reduced
    // balance.
    SetCorn(CORN_RANGE.Clamp(after));
    OnTryCornPurchaseSuccess.Invoke();
    if (action) action();
    // Saving after the action puts the payment and whatever the action changed in the profile into
    // the same record. True means the purchase went through in memory; a failed write is left to
    // the save retry.
    SaveUserInfoData();
    return true;
}

void GameManagerStatics::UnlockSkin(int32_t s) {
    if (!SKIN_RANGE.Contains(s)) throw std::out_of_range("skinIdx");
    std::erase_if(userData.lockedSkins, [s](const MaskedInt& v) { return v.Get() == s; });
    SetSkinIdx(s);
    OnGetSkin.Invoke(s);
}

bool GameManagerStatics::IsHaveSkin(int32_t s) const {
    if (s == userData.skinIdx) return true;
    return std::any_of(userData.unlockedSkins.begin(), userData.unlockedSkins.end(),
                       [s](const MaskedInt& v) { return v.Get() == s; });
}

// Numbers all skins in one sequence: the equipped one, then the unlocked, then the locked. With 4
// equipped, {0, 1} unlocked and {2, 3} locked, index 1 gives skin 0, index 3 gives skin 2, and
// index 5 throws.
int32_t GameManagerStatics::GetOrderSkinIdx(int32_t idx) const {
    if (idx < 0) throw std::out_of_range("idx");
    if (idx == 0) return userData.skinIdx;
    const auto u = static_cast<size_t>(idx - 1);
    if (u < userData.unlockedSkins.size()) return userData.unlockedSkins[u];
    const size_t l = u - userData.unlockedSkins.size();
    if (l < userData.lockedSkins.size()) return userData.lockedSkins[l];
    throw std::out_of_range("idx");
}

// Expects skin 0 equipped and both lists empty, since it appends without clearing. Unlocking 1
// moves 0 to the unlocked list; unlocking 0 swaps them back, leaving 0 equipped and {1} unlocked.
// The other 30 skins are then locked.
void GameManagerStatics::InitSkinList() {
    UnlockSkin(1);
    UnlockSkin(0);
    for (int32_t s = 2; s < SKIN_COUNT; ++s)
        userData.lockedSkins.emplace_back(s);
}

void GameManagerStatics::AttachNewSkin() {
    const auto n = static_cast<int64_t>(SKIN_COUNT);
    const auto missing = n - static_cast<int64_t>(userData.lockedSkins.size()) -
                         static_cast<int64_t>(userData.unlockedSkins.size()) - 1;
    for (int64_t i = 0; i < missing; ++i)
        userData.lockedSkins.emplace_back(static_cast<int32_t>(n - 1 - i));
    std::sort(userData.lockedSkins.begin(), userData.lockedSkins.end(),
              [](const MaskedInt& a, const MaskedInt& b) { return a.Get() < b.Get(); });
    userData = ToUserData(ToUserInfo(userData));
}

// Announces the present values whether or not they changed, which brings listeners up to date
// after a scene load or a ReplaceProfile.
void GameManagerStatics::OnDataChangeUpdate() {
    OnChangeNickname.Invoke(Nickname());
    OnChangeEXP.Invoke(EXP());
    OnChangeCorn.Invoke(Corn());
    OnChangeSkin.Invoke(SkinIdx());
}

void GameManagerStatics::EnqueueAct(std::function<void()> action) {
    std::lock_guard lock(actMutex);
    actQueue.push_back(std::move(action));
}

void GameManagerStatics::RunOneQueuedAct() {
    std::function<void()> action;
    {
        std::lock_guard lock(actMutex);
        if (actQueue.empty()) return;
        // Taken off the queue before it runs, so an action that throws is not run again next
        // frame.
        action = std::move(actQueue.front());
        actQueue.pop_front();
    }
    action(); // outside the lock: the action may queue more
}

size_t GameManagerStatics::QueuedActCount() const {
    std::lock_guard lock(actMutex);
    return actQueue.size();
}

// Takes no lock, so it belongs to the main thread. A name other than the two known scenes queues
// nothing.
void GameManagerStatics::EnqueueSceneLoadedAct(const std::string& sceneName, ReflectInfo info) {
    if (sceneName == SCENE_NAME_LOBBY) {
        sceneLoadedAct_LobbyQueue.push_back(std::move(info));
    } else if (sceneName == SCENE_NAME_GAME) {
        sceneLoadedAct_GameQueue.push_back(std::move(info));
    }
}

size_t GameManagerStatics::PendingSceneLoadedActs(const std::string& sceneName) const {
    if (sceneName == SCENE_NAME_LOBBY) return sceneLoadedAct_LobbyQueue.size();
    if (sceneName == SCENE_NAME_GAME) return sceneLoadedAct_GameQueue.size();
    return 0;
}

// The target is looked up by name only now, because it may not exist until its scene is loaded.
// Only OperationError is turned into false; other exceptions pass through to the caller.
bool GameManagerStatics::ExecuteReflection(const ReflectInfo& info) {
    engine::GameObject* obj = world.Find(info.ObjName());
    engine::Component* target = obj != nullptr ? obj->GetComponent(info.ObjType()) : nullptr;
    if (target == nullptr) {
        world.Log().error("deferred call {}: no object {} with that component", info.MethodName(),
                          info.ObjName());
        return false;
    }
    try {
        world.Operations().Call(*target, info.ObjType(), info.MethodName(), info.ParamTypes(),
                                info.Parameters());
    } catch (const engine::OperationError& ex) {
        world.Log().error("deferred call {} on {}: {}", info.MethodName(), info.ObjName(), ex.what());
        return false;
    }
    return true;
}

void GameManagerStatics::OnSceneLoaded(const std::string& sceneName) {
    // Owed saves and the profile events come before the scene check, so they happen for every
    // scene, including those without a queue. Deferred calls run last, after listeners have the
    // current profile.
    RetryOwedSaves();
    OnDataChangeUpdate();
    std::deque<ReflectInfo>* queue = nullptr;
    if (sceneName == SCENE_NAME_LOBBY) queue = &sceneLoadedAct_LobbyQueue;
    if (sceneName == SCENE_NAME_GAME) queue = &sceneLoadedAct_GameQueue;
    if (queue == nullptr) return;
    while (!queue->empty()) {
        ReflectInfo info = std::move(queue->front());
        // Popped before the call, so a call may queue another for the same scene, which this loop
        // then also runs. A call that fails is dropped, not kept for the next load.
        queue->pop_front();
        ExecuteReflection(info);
    }
}

} // namespace moorwake::game
