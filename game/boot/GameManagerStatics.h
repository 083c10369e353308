// What the game keeps for the whole run of one World: profile, options, change events, the main-thread
// action queue and the deferred calls waiting for a scene. Reached through GameManager::Statics(world).
#pragma once

#include "engine/core/Event.h"
#include "game/boot/AppConfig.h"
#include "game/boot/DateTimeText.h"
#include "game/boot/Enums.h"
#include "game/boot/ProfileRecords.h"
#include "game/boot/ReflectInfo.h"
#include "game/boot/UserData.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace moorwake::engine {
class World;
class SaveStore;
class PreferenceStore;
} // namespace moorwake::engine

namespace moorwake::game {

class DataPool;

// A notice for the player about their saved data: a title key and a content key of the text table, shown by
// the lobby's notice popup when it is next free.
struct ProfileNotice {
    std::string titleKey;
    std::string contentKey;
    bool operator==(const ProfileNotice&) const = default;
};

class GameManagerStatics {
  public:
    static constexpr const char* SCENE_NAME_LOBBY = "Lobby";
    static constexpr const char* SCENE_NAME_GAME = "Game";
    static constexpr const char* SAVE_FILE_NAME_USER_INFO = "UserInfo";
    static constexpr const char* SAVE_FILE_NAME_OPTION_INFO = "OptionInfo";
    static constexpr const char* PLAYER_PREF_PLAY_COUNT = "PlayCount";
    static constexpr const char* PLAYER_PREF_PLAY_HUMAN = "IsPlayHuman";
    static constexpr const char* PLAYER_PREF_PLAY_DINO = "IsPlayDino";
    static constexpr const char* PLAYER_PREF_SHOWED_REVIEW_STATE_1 = "IsShowReview1";
    static constexpr const char* PLAYER_PREF_SHOWED_REVIEW_STATE_2 = "IsShowReview2";

    GameManagerStatics(engine::World& world, const AppConfig& config, DataPool& dataPool,
                       engine::SaveStore& saves, engine::PreferenceStore& prefs);

    engine::World& World() const { return world; }
    const AppConfig& Config() const { return config; }
    DataPool& Data() const { return dataPool; }
    engine::PreferenceStore& Prefs() const { return prefs; }

    // Build switches.
    const std::string& VerText() const { return verText; }
    void SetVerText(std::string v) { verText = std::move(v); }
    bool IsTest() const { return isTest; }
    void SetIsTest(bool v) { isTest = v; }
    bool IsAIMode() const { return isAi; }
    void SetIsAIMode(bool v) { isAi = v; }
    // The shared builder, cleared on every read; finish with it before anything else asks for it.
    std::string& StringBuilder() {
        sb.clear();
        return sb;
    }

    // Options.
    float Volume() const { return optionInfo.volume; }
    void SetVolume(float v);
    float SightSensor() const { return optionInfo.sightSensor; }
    void SetSightSensor(float v);
    PerfomanceLevel PerformLv() const { return optionInfo.performLv; }
    void SetPerformLv(PerfomanceLevel v);
    float WideOffset() const { return optionInfo.wideOffset; }
    void SetWideOffset(float v) { optionInfo.wideOffset = v; }
    LanguageCode LanguageHeader() const { return optionInfo.langHeader; }
    void SetLanguageHeader(LanguageCode v);
    game::ServerCode ServerCode() const { return optionInfo.serverCode; }
    void SetServerCode(game::ServerCode v);
    const OptionInfo& Options() const { return optionInfo; }

    // Profile.
    // Numbers are held inside their ranges (ProfileRecords.h): a write outside is clamped to the nearest end.
    std::string Nickname() const { return userData.nickname.Get(); }
    // Control characters are removed first; a nickname the room server would refuse is not kept (the old
    // one stays, the player gets a notice) and the answer is false.
    bool SetNickname(const std::string& v);
    int32_t EXP() const { return userData.exp; }
    void SetEXP(int32_t v);
    int32_t Corn() const { return userData.corn; }
    void SetCorn(int32_t v);
    int32_t RewardCorn() const { return userData.rewardCorn; }
    void SetRewardCorn(int32_t v) { userData.rewardCorn.Set(REWARD_CORN_RANGE.Clamp(v)); }
    int32_t SkinIdx() const { return userData.skinIdx; }
    void SetSkinIdx(int32_t s); // throws std::out_of_range for a skin outside the skin table
    // Reading an empty value first stamps the current time.
    std::string LastAdViewDateTimeStr();
    void SetLastAdViewDateTimeStr(const std::string& v) { userData.lastAdViewDateTimeStr.Set(v); }
    int32_t TodayAdViewCnt() const { return userData.todayAdViewCnt; }
    void SetTodayAdViewCnt(int32_t v) { userData.todayAdViewCnt.Set(AD_VIEW_COUNT_RANGE.Clamp(v)); }
    UserInfo Profile() const { return ToUserInfo(userData); }
    // Replaces the in-memory profile (a cloud load); raises nothing by itself. A profile with a value out of
    // its range is refused (false, logged) and the current one stays.
    bool ReplaceProfile(const UserInfo& info);

    // Sums saturate at the ends of the range instead of wrapping.
    void GetEXP(int32_t value) { SetEXP(SaturatingAdd(EXP(), value, EXP_RANGE)); }
    void GetCorn(int32_t value) { SetCorn(SaturatingAdd(Corn(), value, CORN_RANGE)); }
    bool TryCornPurchaseAndSave(int32_t value, const std::function<void()>& action);
    void UnlockSkin(int32_t skinIdx);
    bool IsHaveSkin(int32_t skinIdx) const;
    int32_t GetOrderSkinIdx(int32_t idx) const; // throws std::out_of_range past the end
    void InitSkinList();
    void AttachNewSkin();
    void UpdateLastAdViewTime();
    void OnDataChangeUpdate();
    size_t LockedSkinCount() const { return userData.lockedSkins.size(); }
    size_t UnlockedSkinCount() const { return userData.unlockedSkins.size(); }

    // Thread-safe: the only entry for other threads. One queued action runs per frame, in order.
    void EnqueueAct(std::function<void()> action);
    void RunOneQueuedAct();
    size_t QueuedActCount() const;
    void EnqueueSceneLoadedAct(const std::string& sceneName, ReflectInfo info);
    size_t PendingSceneLoadedActs(const std::string& sceneName) const;
    // Makes one deferred call against the loaded scene; false (and a log line) when its target is missing.
    bool ExecuteReflection(const ReflectInfo& info);
    void OnSceneLoaded(const std::string& sceneName);

    // Saving. A failed write is logged, returns false and leaves the stored record and the memory as they
    // are; the player gets one notice per run of failures, and the write is made again at the next save
    // point (and at every scene load until it lands). A stored record that could not be read or kept aside
    // is never overwritten during the run.
    bool SaveUserInfoData();
    bool SaveOptionInfoData();
    bool IsProfileSaveOwed() const { return profileSaveOwed; }
    // The last save point of a run, as it quits: makes the owed saves once more. Empty when everything is
    // saved; otherwise what stays unsaved and why, for the program to say before it exits with a failure.
    std::optional<std::string> FinalSave();

    // Notices waiting for the lobby's popup, oldest first; the same notice is queued once.
    void PostNotice(ProfileNotice notice);
    std::optional<ProfileNotice> TakeNotice();
    const std::deque<ProfileNotice>& PendingNotices() const { return pendingNotices; }

    // Loads options and profile as the game manager's creation does (defaults and a new profile when absent).
    void LoadOrCreateRecords();
    UtcTime NowUtc() const;

    engine::Event<const std::string&> OnChangeNickname;
    engine::Event<int32_t> OnChangeEXP;
    engine::Event<int32_t> OnChangeCorn;
    engine::Event<int32_t> OnChangeSkin;
    engine::Event<int32_t> OnGetSkin;
    engine::Event<> OnTryCornPurchaseSuccess;
    engine::Event<int32_t> OnCornPurchaseFail;
    engine::Event<int32_t> OnRewardReceive;
    engine::Event<float> OnChangeVolume;
    engine::Event<float> OnChangeSensor;
    engine::Event<PerfomanceLevel> OnChangePerformLv;
    engine::Event<LanguageCode> OnChangeLanguageCode;
    engine::Event<game::ServerCode> OnChangeServerCode;

    static constexpr const char* NOTICE_CONTENT_PROFILE_SAVE_FAIL = "NOTICE_CONTENT_PROFILE_SAVE_FAIL";
    static constexpr const char* NOTICE_CONTENT_PROFILE_RESET = "NOTICE_CONTENT_PROFILE_RESET";
    static constexpr const char* NOTICE_CONTENT_PROFILE_UNREADABLE = "NOTICE_CONTENT_PROFILE_UNREADABLE";
    static constexpr const char* NOTICE_CONTENT_NICKNAME_INVALID = "NOTICE_CONTENT_NICKNAME_INVALID";

  private:
    // Whether a record read at start-up may be written over.
    enum class StoredRecord { Writable, Unreadable };

    template <typename T> bool LoadOrQuarantine(const char* key, T& out, StoredRecord& stored);
    void KeepMendedProfileAside();
    void CreateNewProfile();
    void ResetDailyAdCount();
    void SaveFailed(const char* what, const std::string& message);
    bool WriteOptions(const OptionInfo& options);
    // A scene load is a save point for a save that has not landed.
    void RetryOwedSaves();
    void DropNotice(const char* contentKey);

    engine::World& world;
    const AppConfig& config;
    DataPool& dataPool;
    engine::SaveStore& saves;
    engine::PreferenceStore& prefs;

    UserData userData;
    OptionInfo optionInfo;
    std::string verText;
    bool isTest = false;
    bool isAi = false;
    std::string sb;

    mutable std::mutex actMutex;
    std::deque<std::function<void()>> actQueue;
    std::deque<ReflectInfo> sceneLoadedAct_LobbyQueue;
    std::deque<ReflectInfo> sceneLoadedAct_GameQueue;

    StoredRecord storedProfile = StoredRecord::Writable;
    StoredRecord storedOptions = StoredRecord::Writable;
    bool profileSaveOwed = false;
    // The options as last asked to be saved, while that save has not landed: a retry writes these, not
    // later changes that were never saved.
    std::optional<OptionInfo> optionsSaveOwed;
    std::string lastSaveError; // the store's words for the last failed save
    std::deque<ProfileNotice> pendingNotices;
};

} // namespace moorwake::game
