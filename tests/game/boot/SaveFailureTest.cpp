// A save that cannot land (another writer holds the database, as a full disk or a locked file would refuse
// it) tells the player, keeps the stored record and lands at a later save point.
#include "BootFixture.h"

#include "engine/storage/DataDirectory.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/StorageDatabase.h"
#include "engine/storage/StorageTransaction.h"
#include "game/boot/DataPool.h"
#include "game/ui/lobby/LobbyUiMgr.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

using namespace moorwake;
using namespace moorwake::game;
using testkit::FreshDir;
using testkit::GameWorld;

namespace {
AppConfig Confirmed() {
    AppConfig cfg;
    cfg.autoConfirmLanguage = "eng";
    return cfg;
}

// A second connection that holds the write lock: every write of the game's connection fails once its
// busy time-out has passed. Reading stays possible.
struct WriteBlocker {
    explicit WriteBlocker(const std::filesystem::path& dir)
        : directory(dir), database(std::make_unique<engine::StorageDatabase>(directory)),
          saves(std::make_unique<engine::SaveStore>(*database)),
          lock(std::make_unique<engine::StorageTransaction>(database->Handle())) {}
    void Release() { lock.reset(); }
    int32_t StoredCorn() {
        nlohmann::json record;
        EXPECT_TRUE(saves->Load("UserInfo", record));
        return record.value("corn", -1);
    }
    engine::DataDirectory directory;
    std::unique_ptr<engine::StorageDatabase> database;
    std::unique_ptr<engine::SaveStore> saves;
    std::unique_ptr<engine::StorageTransaction> lock;
};
} // namespace

TEST(SaveFailure, TheRewardIsKeptTheRecordIsKeptAndTheNextSavePointWritesIt) {
    const auto dir = FreshDir("savefail");
    {
        GameWorld g(dir, Confirmed());
        ASSERT_TRUE(g.BootToLobby());
        auto& s = g.Statics();
        s.GetCorn(100);
        ASSERT_TRUE(s.SaveUserInfoData());

        WriteBlocker blocker(dir);
        s.GetCorn(250); // the match reward
        EXPECT_FALSE(s.SaveUserInfoData());
        EXPECT_TRUE(s.IsProfileSaveOwed());
        EXPECT_EQ(s.Corn(), 350);
        EXPECT_EQ(blocker.StoredCorn(), 100);

        auto* ui = g.world->FindComponent<LobbyUiMgr>();
        ASSERT_NE(ui, nullptr);
        g.world->Step(1.0 / 60);
        EXPECT_TRUE(ui->noticeShown);
        EXPECT_EQ(ui->noticeTitle, Services(*g.world).Data().GetClientAliasData("NOTICE_TITLE_ERROR"));
        EXPECT_EQ(ui->noticeContent,
                  Services(*g.world).Data().GetClientAliasData("NOTICE_CONTENT_PROFILE_SAVE_FAIL"));
        EXPECT_NE(ui->noticeContent, "NOTICE_CONTENT_PROFILE_SAVE_FAIL"); // the table has the text

        // Switching away is a save point that fails as well: still one notice for the player.
        ui->CloseNotice();
        g.world->SetFocus(false);
        g.world->Step(1.0 / 60);
        EXPECT_EQ(ui->noticeCount, 1);
        EXPECT_EQ(blocker.StoredCorn(), 100);

        // Once the writer is gone, the next scene load lands the owed save without anything else asking.
        blocker.Release();
        g.world->LoadScene("Lobby");
        EXPECT_FALSE(s.IsProfileSaveOwed());
        EXPECT_EQ(blocker.StoredCorn(), 350);
    }
    GameWorld again(dir);
    again.Statics().LoadOrCreateRecords();
    EXPECT_EQ(again.Statics().Corn(), 350);
}

TEST(SaveFailure, ARecordThatCouldNotBeSetAsideIsNeverWrittenOver) {
    const auto dir = FreshDir("noaside");
    const nlohmann::json damaged = {{"nickname", "Keeper"}, {"corn", "nine hundred"}};
    {
        GameWorld seed(dir);
        seed.Statics().LoadOrCreateRecords(); // options in place: only the profile's set-aside must wait
        ASSERT_TRUE(Services(*seed.world).Saves().Save("UserInfo", damaged));
    }
    GameWorld g(dir);
    {
        WriteBlocker blocker(dir);
        g.Statics().LoadOrCreateRecords();
    }
    ASSERT_EQ(g.Statics().PendingNotices().size(), 1u);
    EXPECT_EQ(g.Statics().PendingNotices()[0].contentKey, "NOTICE_CONTENT_PROFILE_UNREADABLE");
    // The disk writes again, but this run's fresh profile must not take the damaged one's place.
    g.Statics().GetCorn(40);
    EXPECT_FALSE(g.Statics().SaveUserInfoData());
    g.world->SetFocus(false);
    nlohmann::json stored;
    ASSERT_TRUE(Services(*g.world).Saves().Load("UserInfo", stored));
    EXPECT_EQ(stored, damaged);
}

// Quitting is the last save point: a save the store still refuses is reported for the program to say,
// never dropped in silence; one that lands then leaves nothing to report.
TEST(SaveFailure, TheSaveAtQuitSaysWhatStaysUnsaved) {
    const auto dir = FreshDir("finalsave");
    GameWorld g(dir, Confirmed());
    ASSERT_TRUE(g.BootToLobby());
    auto& s = g.Statics();
    EXPECT_EQ(s.FinalSave(), std::nullopt) << "nothing owed";
    WriteBlocker blocker(dir);
    s.GetCorn(250); // the match reward
    EXPECT_FALSE(s.SaveUserInfoData());
    const auto unsaved = s.FinalSave();
    ASSERT_TRUE(unsaved.has_value());
    EXPECT_TRUE(unsaved->starts_with("the profile could not be saved (")) << *unsaved;
    EXPECT_EQ(blocker.StoredCorn(), 0);
    blocker.Release();
    EXPECT_EQ(s.FinalSave(), std::nullopt);
    EXPECT_EQ(blocker.StoredCorn(), 250);
}
