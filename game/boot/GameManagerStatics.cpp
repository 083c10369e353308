// Profile and option properties, skin ownership, the action queue and deferred calls of one World.
#include "game/boot/GameManagerStatics.h"

#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "game/boot/DataPool.h"

#include <nlohmann/json.hpp>
#include <spdlog/logger.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace moorwake::game {

GameManagerStatics::GameManagerStatics(engine::World& world, const AppConfig& config, DataPool& dataPool,
                                       engine::SaveStore& saves, engine::PreferenceStore& prefs)
    : world(world), config(config), dataPool(dataPool), saves(saves), prefs(prefs), verText(config.verText),
      isTest(config.isTest), isAi(config.isAI) {}

UtcTime GameManagerStatics::NowUtc() const {
    return std::chrono::floor<std::chrono::seconds>(config.utcNow());
}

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

void GameManagerStatics::SetNickname(const std::string& v) {
    userData.nickname.Set(v);
    OnChangeNickname.Invoke(v);
}
void GameManagerStatics::SetEXP(int32_t v) {
    userData.exp.Set(v);
    OnChangeEXP.Invoke(v);
}
void GameManagerStatics::SetCorn(int32_t v) {
    userData.corn.Set(v);
    OnChangeCorn.Invoke(v);
}

void GameManagerStatics::SetSkinIdx(int32_t s) {
    const int32_t equipped = userData.skinIdx;
    if (s == equipped) return;
    userData.unlockedSkins.emplace_back(equipped);
    userData.skinIdx.Set(s);
    std::erase_if(userData.unlockedSkins, [s](const ObscuredInt& v) { return v.Get() == s; });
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
    const int32_t after = Corn() - value;
    if (after < 0) {
        OnCornPurchaseFail.Invoke(after);
        return false;
    }
    SetCorn(after);
    OnTryCornPurchaseSuccess.Invoke();
    if (action) action();
    SaveUserInfoData();
    return true;
}

void GameManagerStatics::UnlockSkin(int32_t s) {
    std::erase_if(userData.lockedSkins, [s](const ObscuredInt& v) { return v.Get() == s; });
    SetSkinIdx(s);
    OnGetSkin.Invoke(s);
}

bool GameManagerStatics::IsHaveSkin(int32_t s) const {
    if (s == userData.skinIdx) return true;
    return std::any_of(userData.unlockedSkins.begin(), userData.unlockedSkins.end(),
                       [s](const ObscuredInt& v) { return v.Get() == s; });
}

int32_t GameManagerStatics::GetOrderSkinIdx(int32_t idx) const {
    if (idx < 0) throw std::out_of_range("idx");
    if (idx == 0) return userData.skinIdx;
    const auto u = static_cast<size_t>(idx - 1);
    if (u < userData.unlockedSkins.size()) return userData.unlockedSkins[u];
    const size_t l = u - userData.unlockedSkins.size();
    if (l < userData.lockedSkins.size()) return userData.lockedSkins[l];
    throw std::out_of_range("idx");
}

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
              [](const ObscuredInt& a, const ObscuredInt& b) { return a.Get() < b.Get(); });
    userData = ToUserData(ToUserInfo(userData));
}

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
        action = std::move(actQueue.front());
        actQueue.pop_front();
    }
    action(); // outside the lock: the action may queue more
}

size_t GameManagerStatics::QueuedActCount() const {
    std::lock_guard lock(actMutex);
    return actQueue.size();
}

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
    OnDataChangeUpdate();
    std::deque<ReflectInfo>* queue = nullptr;
    if (sceneName == SCENE_NAME_LOBBY) queue = &sceneLoadedAct_LobbyQueue;
    if (sceneName == SCENE_NAME_GAME) queue = &sceneLoadedAct_GameQueue;
    if (queue == nullptr) return;
    while (!queue->empty()) {
        ReflectInfo info = std::move(queue->front());
        queue->pop_front();
        ExecuteReflection(info);
    }
}

bool GameManagerStatics::SaveUserInfoData() {
    const auto result = saves.SaveRecord(SAVE_FILE_NAME_USER_INFO, ToUserInfo(userData));
    if (!result) world.Log().error("saving the profile failed: {}", result.message);
    return static_cast<bool>(result);
}

bool GameManagerStatics::SaveOptionInfoData() {
    const auto result = saves.SaveRecord(SAVE_FILE_NAME_OPTION_INFO, optionInfo);
    if (!result) world.Log().error("saving the options failed: {}", result.message);
    return static_cast<bool>(result);
}

namespace {
// A record that cannot be read is moved aside, never overwritten; the caller then starts afresh.
template <typename T>
bool LoadOrQuarantine(engine::World& world, engine::SaveStore& saves, const char* key, T& out,
                      bool& mayWrite) {
    const engine::LoadResult result = saves.LoadRecord(key, out);
    switch (result.status) {
    case engine::LoadStatus::Loaded:
        return true;
    case engine::LoadStatus::Missing:
        return false;
    case engine::LoadStatus::Corrupt: {
        const auto moved = saves.QuarantineRecord(key);
        if (moved) {
            world.Log().warn("stored {} does not parse ({}); kept as {}, starting afresh", key,
                             result.message, moved.backupKey);
        } else {
            world.Log().error(
                "stored {} does not parse ({}) and could not be kept aside ({}); it is left untouched", key,
                result.message, moved.message);
            mayWrite = false;
        }
        return false;
    }
    case engine::LoadStatus::Failed:
        world.Log().error("reading {} failed: {}; starting afresh without overwriting it", key,
                          result.message);
        mayWrite = false;
        return false;
    }
    return false;
}
} // namespace

void GameManagerStatics::LoadOrCreateRecords() {
    bool optionsWritable = true;
    OptionInfo loadedOptions;
    if (LoadOrQuarantine(world, saves, SAVE_FILE_NAME_OPTION_INFO, loadedOptions, optionsWritable)) {
        optionInfo = loadedOptions;
    } else {
        optionInfo = OptionInfo{};
        optionInfo.volume = 0.5f;
        optionInfo.sightSensor = 150.0f;
        optionInfo.performLv =
            config.systemMemoryMB <= 3100 ? PerfomanceLevel::Medium : PerfomanceLevel::High;
        optionInfo.langHeader = LanguageCode::eng;
        optionInfo.serverCode = game::ServerCode::best;
        optionInfo.wideOffset = 0.0f;
        if (optionsWritable) SaveOptionInfoData();
    }

    userData.lockedSkins.clear();
    userData.unlockedSkins.clear();
    bool profileWritable = true;
    UserInfo loadedProfile;
    if (LoadOrQuarantine(world, saves, SAVE_FILE_NAME_USER_INFO, loadedProfile, profileWritable)) {
        userData = ToUserData(loadedProfile);
        AttachNewSkin();
    } else {
        CreateNewProfile();
    }
    ResetDailyAdCount();
    if (profileWritable) SaveUserInfoData();
}

void GameManagerStatics::CreateNewProfile() {
    userData = UserData{};
    char name[16];
    std::snprintf(name, sizeof name, "Player%04d", world.Rand().Range(0, 10000));
    SetNickname(name);
    SetEXP(0);
    SetCorn(0);
    userData.skinIdx.Set(0);
    userData.lastAdViewDateTimeStr.Set(FormatUtc(NowUtc() - std::chrono::minutes(10)));
    userData.todayAdViewCnt.Set(0);
    userData.rewardCorn.Set(200 + world.Rand().Range(0, 100));
    InitSkinList();
}

void GameManagerStatics::ResetDailyAdCount() {
    const UtcTime now = NowUtc();
    UtcTime last;
    if (auto parsed = ParseUtc(userData.lastAdViewDateTimeStr.Get())) {
        last = std::chrono::floor<std::chrono::days>(*parsed); // its date, at midnight
    } else {
        UpdateLastAdViewTime();
        last = now;
    }
    const std::chrono::year_month_day lastDay(std::chrono::floor<std::chrono::days>(last));
    const std::chrono::year_month_day today(std::chrono::floor<std::chrono::days>(now));
    // Only the day of the month is compared, so the same day of an earlier month keeps the count.
    if (lastDay.day() != today.day() && last < now) userData.todayAdViewCnt.Set(0);
}

} // namespace moorwake::game
