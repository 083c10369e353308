// Loading and saving the profile and the options, the notices about them, and the daily ad count reset.
#include "game/boot/GameManagerStatics.h"

#include "engine/core/World.h"
#include "engine/storage/SaveStore.h"

#include <nlohmann/json.hpp>
#include <spdlog/logger.h>

#include <algorithm>
#include <cstdio>

namespace moorwake::game {

void GameManagerStatics::PostNotice(ProfileNotice notice) {
    // Compares only with notices still waiting, on both keys; once one has been taken, the same
    // notice can be queued again.
    if (std::find(pendingNotices.begin(), pendingNotices.end(), notice) != pendingNotices.end()) return;
    world.Log().info("notice for the player: {}", notice.contentKey);
    pendingNotices.push_back(std::move(notice));
}

// Removes the notice as it hands it over, so the caller must show it or it is lost.
std::optional<ProfileNotice> GameManagerStatics::TakeNotice() {
    if (pendingNotices.empty()) return std::nullopt;
    ProfileNotice notice = std::move(pendingNotices.front());
    pendingNotices.pop_front();
    return notice;
}

// Matches on the content key alone, whatever the title.
void GameManagerStatics::DropNotice(const char* contentKey) {
    std::erase_if(pendingNotices,
                  [contentKey](const ProfileNotice& n) { return n.contentKey == contentKey; });
}

bool GameManagerStatics::ReplaceProfile(const UserInfo& info) {
    // Checked before the conversion, so a refused profile leaves the current one whole. An
    // accepted one is in memory only: the caller announces it with OnDataChangeUpdate and stores
    // it with SaveUserInfoData.
    if (auto problem = ProfileProblem(info)) {
        world.Log().error("a replacing profile was refused: {}", *problem);
        return false;
    }
    userData = ToUserData(info);
    return true;
}

// Called for the first failure in a run of either record. Both post the same notice, so two
// failing records still leave just one waiting.
void GameManagerStatics::SaveFailed(const char* what, const std::string& message) {
    world.Log().error("saving the {} failed: {}; the stored one is kept and the save is tried again later",
                      what, message);
    PostNotice({"NOTICE_TITLE_ERROR", NOTICE_CONTENT_PROFILE_SAVE_FAIL});
}

bool GameManagerStatics::SaveUserInfoData() {
    if (storedProfile == StoredRecord::Unreadable) {
        world.Log().error("the profile is not saved: the stored one could not be read and is kept as it is");
        return false;
    }
    const auto result = saves.SaveRecord(SAVE_FILE_NAME_USER_INFO, ToUserInfo(userData));
    if (!result) {
        lastSaveError = result.message;
        // One notice per run of failures: the focus-loss save must not stack popups.
        if (!profileSaveOwed)
            SaveFailed("profile", result.message);
        else
            world.Log().error("saving the profile failed again: {}", result.message);
        profileSaveOwed = true;
        return false;
    }
    if (profileSaveOwed) world.Log().info("the profile is saved again");
    profileSaveOwed = false;
    if (!optionsSaveOwed) DropNotice(NOTICE_CONTENT_PROFILE_SAVE_FAIL); // made good before it was seen
    return true;
}

bool GameManagerStatics::SaveOptionInfoData() {
    return WriteOptions(optionInfo);
}

bool GameManagerStatics::WriteOptions(const OptionInfo& options) {
    if (storedOptions == StoredRecord::Unreadable) {
        world.Log().error("the options are not saved: the stored ones could not be read and are kept");
        return false;
    }
    const auto result = saves.SaveRecord(SAVE_FILE_NAME_OPTION_INFO, options);
    if (!result) {
        lastSaveError = result.message;
        if (!optionsSaveOwed)
            SaveFailed("options", result.message);
        else
            world.Log().error("saving the options failed again: {}", result.message);
        optionsSaveOwed = options;
        return false;
    }
    optionsSaveOwed.reset();
    if (!profileSaveOwed) DropNotice(NOTICE_CONTENT_PROFILE_SAVE_FAIL);
    return true;
}

// The profile is written as it is now, the options as they were when their save failed: a volume
// of 0.5 that failed to save is retried as 0.5 even if it has since become 0.8 unsaved. When both
// succeed, the profile's save leaves the shared notice and the options' save drops it.
void GameManagerStatics::RetryOwedSaves() {
    if (profileSaveOwed) SaveUserInfoData();
    if (optionsSaveOwed) WriteOptions(*optionsSaveOwed);
}

std::optional<std::string> GameManagerStatics::FinalSave() {
    RetryOwedSaves();
    if (!profileSaveOwed && !optionsSaveOwed) return std::nullopt;
    const std::string what = profileSaveOwed && optionsSaveOwed ? "the profile and the options"
                             : profileSaveOwed                  ? "the profile"
                                                                : "the options";
    world.Log().error("{} could not be saved before quitting: {}", what, lastSaveError);
    return what + " could not be saved (" + lastSaveError + "); the changes since the last save are lost";
}

// A record that cannot be read (or holds values out of range) is moved aside, never overwritten; the caller
// then starts afresh and the player is told.
template <typename T>
bool GameManagerStatics::LoadOrQuarantine(const char* key, T& out, StoredRecord& stored) {
    // The target may be left in any state on failure, so callers pass a local and copy it only
    // when the answer is true.
    const engine::LoadResult result = saves.LoadRecord(key, out);
    switch (result.status) {
    case engine::LoadStatus::Loaded:
        return true;
    case engine::LoadStatus::Missing:
        // No record is normal on a first run: no notice, and the key stays writable so defaults
        // can be stored.
        return false;
    case engine::LoadStatus::Corrupt: {
        // Once the bad record has been moved, its key is free, so it stays writable and the fresh
        // data can be saved.
        const auto moved = saves.QuarantineRecord(key);
        if (moved) {
            world.Log().warn("stored {} does not parse ({}); kept as {}, starting afresh", key,
                             result.message, moved.backupKey);
            PostNotice({"NOTICE_TITLE_ALERT", NOTICE_CONTENT_PROFILE_RESET});
        } else {
            world.Log().error(
                "stored {} does not parse ({}) and could not be kept aside ({}); it is left untouched", key,
                result.message, moved.message);
            stored = StoredRecord::Unreadable;
            PostNotice({"NOTICE_TITLE_ERROR", NOTICE_CONTENT_PROFILE_UNREADABLE});
        }
        return false;
    }
    // A failed read says nothing about the content, which may be intact, so the record is not
    // moved and is only barred from writing.
    case engine::LoadStatus::Failed:
        world.Log().error("reading {} failed: {}; starting afresh without overwriting it", key,
                          result.message);
        stored = StoredRecord::Unreadable;
        PostNotice({"NOTICE_TITLE_ERROR", NOTICE_CONTENT_PROFILE_UNREADABLE});
        return false;
    }
    return false;
}

void GameManagerStatics::LoadOrCreateRecords() {
    storedOptions = StoredRecord::Writable;
    storedProfile = StoredRecord::Writable;
    OptionInfo loadedOptions;
    if (LoadOrQuarantine(SAVE_FILE_NAME_OPTION_INFO, loadedOptions, storedOptions)) {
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
        if (storedOptions == StoredRecord::Writable) SaveOptionInfoData();
    }

    userData.lockedSkins.clear();
    userData.unlockedSkins.clear();
    UserInfo loadedProfile;
    if (LoadOrQuarantine(SAVE_FILE_NAME_USER_INFO, loadedProfile, storedProfile)) {
        userData = ToUserData(loadedProfile);
        AttachNewSkin();
        KeepMendedProfileAside();
    } else {
        CreateNewProfile();
    }
    ResetDailyAdCount();
    if (storedProfile == StoredRecord::Writable) SaveUserInfoData();
}

// Two stored values are mended on load rather than costing the player the profile: a nickname loses its
// control characters, and a last-ad time that does not parse becomes the current time. The record as it
// was stored is then kept aside, as a damaged one is, and the mend is logged; the boot's save writes the
// mended profile in its place.
void GameManagerStatics::KeepMendedProfileAside() {
    nlohmann::json stored;
    if (!saves.Load(SAVE_FILE_NAME_USER_INFO, stored)) return;
    std::vector<std::string> mends;
    const auto* nickname =
        stored.contains("nickname") ? stored["nickname"].get_ptr<const std::string*>() : nullptr;
    if (nickname != nullptr && *nickname != userData.nickname.Get())
        mends.emplace_back("the nickname's control characters were removed");
    if (!ParseUtc(userData.lastAdViewDateTimeStr.Get())) {
        UpdateLastAdViewTime();
        mends.emplace_back("lastAdViewDateTimeStr did not parse and is now the current time");
    }
    if (mends.empty()) return;
    std::string said;
    for (const std::string& mend : mends)
        said += (said.empty() ? "" : "; ") + mend;
    const auto moved = saves.QuarantineRecord(SAVE_FILE_NAME_USER_INFO);
    if (!moved) {
        world.Log().error("the stored profile was mended on load ({}) but could not be kept aside ({}); it "
                          "is left untouched",
                          said, moved.message);
        storedProfile = StoredRecord::Unreadable;
        return;
    }
    world.Log().warn("the stored profile was mended on load ({}); the record as stored is kept as {}", said,
                     moved.backupKey);
}

// Starts from empty data because InitSkinList, called last, needs empty lists and skin 0 equipped.
// The nickname, EXP and corn go through their setters and so raise their events.
void GameManagerStatics::CreateNewProfile() {
    userData = UserData{};
    char name[16];
    // Padded to four digits: 42 gives Player0042.
    std::snprintf(name, sizeof name, "Player%04d", world.Rand().Range(0, 10000));
    SetNickname(name);
    SetEXP(0);
    SetCorn(0);
    userData.skinIdx.Set(0);
    // A stamp that is not empty also keeps LastAdViewDateTimeStr from replacing it with the
    // current time on its first read.
    userData.lastAdViewDateTimeStr.Set(FormatUtc(NowUtc() - std::chrono::minutes(10)));
    userData.todayAdViewCnt.Set(0);
    userData.rewardCorn.Set(200 + world.Rand().Range(0, 100));
    InitSkinList();
}

// Clears the count when the last ad view fell on an earlier UTC day: a stamp of 23:50 yesterday
// read at 00:05 resets it, one from earlier today does not. A stamp on a later day, as after the
// clock is set back, keeps the count.
void GameManagerStatics::ResetDailyAdCount() {
    const UtcTime now = NowUtc();
    UtcTime last;
    if (auto parsed = ParseUtc(userData.lastAdViewDateTimeStr.Get())) {
        last = std::chrono::floor<std::chrono::days>(*parsed); // its date, at midnight
    } else {
        // An unreadable stamp is replaced by the current time and treated as today, so the count
        // is kept.
        UpdateLastAdViewTime();
        last = now;
    }
    // The whole date: the same day of an earlier month (or year) is another day.
    const std::chrono::year_month_day lastDay(std::chrono::floor<std::chrono::days>(last));
    const std::chrono::year_month_day today(std::chrono::floor<std::chrono::days>(now));
    if (lastDay != today && last < now) userData.todayAdViewCnt.Set(0);
}

} // namespace moorwake::game
