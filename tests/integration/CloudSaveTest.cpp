// The cloud save between real programs: headless clients on separate data directories share one account on
// a real account server, on SQLite and on PostgreSQL.
#include "../game/boot/BootFixture.h"
#include "AccountProcesses.h"

#include "accountsvc/client/AccountClient.h"
#include "game/boot/GameManagerStatics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

namespace moorwake::integration {
namespace {

game::UserInfo ReadProfile(const std::filesystem::path& dataDir) {
    testkit::GameWorld g(dataDir);
    g.Statics().LoadOrCreateRecords();
    return g.Statics().Profile();
}

class CloudSave : public AccountStoreParam {
  protected:
    // A headless client of data directory `who` against the test's account server; returns its exit code.
    int Client(AccountServerRun& server, const std::string& who, std::vector<std::string> args,
               const std::string& passwordFile) {
        std::vector<std::string> all{"--headless",
                                     "--confirm-language",
                                     "eng",
                                     "--data-dir",
                                     (dir.path / who).string(),
                                     "--account-server",
                                     server.Endpoint(),
                                     "--account-name",
                                     "ann",
                                     "--account-password-file",
                                     (dir.path / passwordFile).string(),
                                     "--max-seconds",
                                     "150"};
        all.insert(all.end(), args.begin(), args.end());
        runs.push_back(
            std::make_unique<ProgramRun>("moorwake", all, dir.path, who + std::to_string(runs.size())));
        return runs.back()->Wait(std::chrono::seconds(240));
    }
    std::string LastLog() const { return runs.back()->Out() + runs.back()->Err(); }
    int PlayOneMatch(AccountServerRun& server, const std::string& who) {
        return Client(server, who,
                      {"--play", "practice", "--leave-after", "1", "--game-time", "8", "--waiting-time", "2"},
                      "password");
    }

    ScratchDir dir{"cloud-save-" + GetParam()};
    std::vector<std::unique_ptr<ProgramRun>> runs;
};

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text << "\n";
}

TEST_P(CloudSave, TwoDevicesShareOneAccountAndAStaleSaveLosesNothingNewer) {
    WriteFile(dir.path / "password", "moor and mire 42");
    WriteFile(dir.path / "wrong", "not the password");
    AccountServerRun server(dir.path, database, "accounts");
    ASSERT_TRUE(server.Up()) << server.Run().Err();

    // Device A: a profile of its own, a match, then a cloud save (the account is made at this sign-in).
    {
        testkit::GameWorld g(dir.path / "a");
        g.Statics().LoadOrCreateRecords();
        ASSERT_TRUE(g.Statics().SetNickname("Ann of the Moor"));
        g.Statics().UnlockSkin(5);
        ASSERT_TRUE(g.Statics().SaveUserInfoData());
    }
    ASSERT_EQ(PlayOneMatch(server, "a"), 0) << LastLog();
    ASSERT_EQ(Client(server, "a", {"--cloud", "save"}, "password"), 0) << LastLog();
    EXPECT_NE(LastLog().find("MATCH cloud save ok"), std::string::npos) << LastLog();
    const game::UserInfo saved = ReadProfile(dir.path / "a");
    EXPECT_GT(saved.exp, 0); // every match pays experience, won or lost

    // Device B loads it: the same corn, experience, skins and nickname.
    ASSERT_EQ(Client(server, "b", {"--cloud", "load"}, "password"), 0) << LastLog();
    EXPECT_NE(LastLog().find("MATCH cloud load ok"), std::string::npos);
    const game::UserInfo loaded = ReadProfile(dir.path / "b");
    EXPECT_EQ(loaded.nickname, "Ann of the Moor");
    EXPECT_EQ(loaded.corn, saved.corn);
    EXPECT_EQ(loaded.exp, saved.exp);
    EXPECT_EQ(loaded.skinIdx, saved.skinIdx);
    EXPECT_EQ(loaded.unlockedSkins, saved.unlockedSkins);
    EXPECT_EQ(loaded.lockedSkins, saved.lockedSkins);

    // B plays on and saves; A, still on the older revision, saves its older progress.
    ASSERT_EQ(PlayOneMatch(server, "b"), 0) << LastLog();
    ASSERT_EQ(Client(server, "b", {"--cloud", "save"}, "password"), 0) << LastLog();
    const game::UserInfo newer = ReadProfile(dir.path / "b");
    ASSERT_GT(newer.exp, saved.exp);
    ASSERT_EQ(Client(server, "a", {"--cloud", "save"}, "password"), 0) << LastLog();
    EXPECT_NE(LastLog().find("MATCH cloud kept cloud"), std::string::npos) << LastLog();

    // A third device sees B's progress.
    ASSERT_EQ(Client(server, "c", {"--cloud", "load"}, "password"), 0) << LastLog();
    EXPECT_EQ(ReadProfile(dir.path / "c"), newer);

    // A wrong password is refused with the lobby's sign-in notice, and the client's profile stays its own.
    EXPECT_EQ(Client(server, "d", {"--cloud", "load"}, "wrong"), 1);
    EXPECT_NE(LastLog().find("MATCH cloud load fail NOTICE_CONTENT_LOGIN_FAIL"), std::string::npos)
        << LastLog();
    EXPECT_EQ(ReadProfile(dir.path / "d").exp, 0);
}

TEST_P(CloudSave, AServerKilledMidSaveKeepsEveryAnsweredSaveAndServesAgain) {
    auto server = std::make_unique<AccountServerRun>(dir.path, database, "accounts");
    ASSERT_TRUE(server->Up()) << server->Run().Err();
    const uint16_t port = server->Port();
    constexpr int ACCOUNTS = 4;
    std::atomic<int> answered{0};
    std::vector<int64_t> lastCorn(ACCOUNTS, -1);
    std::vector<std::thread> savers;
    for (int a = 0; a < ACCOUNTS; ++a) {
        savers.emplace_back([&, a] {
            accountsvc::AccountClient c({"127.0.0.1", port}, std::chrono::seconds(5));
            const std::string name = "saver" + std::to_string(a);
            const auto in = c.SignIn(name, "moor and mire 42");
            if (in.status != accountsvc::CallStatus::Ok) return;
            int64_t revision = 0;
            for (int corn = 1; corn < 100000; ++corn) {
                nlohmann::json p{{"nickname", name},
                                 {"exp", corn},
                                 {"corn", corn},
                                 {"skinIdx", 0},
                                 {"lockedSkins", {1}},
                                 {"unlockedSkins", nlohmann::json::array()},
                                 {"lastAdViewDateTimeStr", ""},
                                 {"todayAdViewCnt", 0},
                                 {"rewardCorn", 0}};
                const auto s = c.Save(name, in.token, "UserInfo", revision, corn, p.dump());
                if (s.status != accountsvc::CallStatus::Ok) return; // the server is gone
                revision = s.cloud.revision;
                lastCorn[static_cast<size_t>(a)] = corn;
                ++answered;
            }
        });
    }
    while (answered < 200)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.reset(); // SIGKILL, in the middle of the savers' next writes
    for (auto& t : savers)
        t.join();

    AccountServerRun again(dir.path, database, "accounts-again");
    ASSERT_TRUE(again.Up()) << again.Run().Err();
    accountsvc::AccountClient c({"127.0.0.1", again.Port()});
    for (int a = 0; a < ACCOUNTS; ++a) {
        const std::string name = "saver" + std::to_string(a);
        const auto in = c.SignIn(name, "moor and mire 42");
        ASSERT_EQ(in.status, accountsvc::CallStatus::Ok) << name;
        const auto loaded = c.Load(name, in.token, "UserInfo");
        ASSERT_EQ(loaded.status, accountsvc::CallStatus::Ok) << name;
        const auto corn = nlohmann::json::parse(loaded.save.data)["corn"].get<int64_t>();
        // Every answered save is there; at most the one in flight at the kill landed beyond it.
        EXPECT_GE(corn, lastCorn[static_cast<size_t>(a)]) << name;
        EXPECT_LE(corn, lastCorn[static_cast<size_t>(a)] + 1) << name;
        EXPECT_EQ(loaded.save.revision, corn) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, CloudSave, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& p) { return p.param; });

} // namespace
} // namespace moorwake::integration
