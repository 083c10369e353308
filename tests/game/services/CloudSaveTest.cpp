// The lobby's cloud save and the analytics outbox against a real account server on loopback.
#include "../boot/BootFixture.h"

#include "accountsvc/AccountServer.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/boot/DataPool.h"
#include "game/services/AccountSession.h"
#include "game/services/AnalyticsMgr.h"
#include "game/services/AnalyticsOutbox.h"
#include "game/services/AppEventsMgr.h"
#include "game/services/SocialManager.h"
#include "game/ui/lobby/LobbyUiMgr.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace moorwake::game {
namespace {

struct AccountService {
    explicit AccountService(const std::filesystem::path& dir) {
        accountsvc::AccountServerSettings s;
        s.store.dataDir = (dir / "accounts").string();
        s.service.hashCost = {1, 8u << 20};
        s.threads = 2;
        server = std::make_unique<accountsvc::AccountServer>(s);
        server->Start();
    }
    std::unique_ptr<accountsvc::AccountServer> server;
};

// One device: its own data directory, booted to the lobby, with the account service at port.
struct Device {
    Device(const std::filesystem::path& dataDir, uint16_t port, bool isTest = false)
        : g(dataDir, [&] {
              AppConfig c;
              c.autoConfirmLanguage = "eng";
              c.accountServerPort = port;
              c.isTest = isTest;
              c.analyticsSendInterval = 0.2;
              return c;
          }()) {
        EXPECT_TRUE(g.BootToLobby());
        g.RunUntil([] { return false; }, 3);
    }
    engine::World& W() { return *g.world; }
    bool Press(const std::string& name) {
        engine::GameObject* o = W().Find(name);
        return o != nullptr && o->GetComponent<engine::Button>()->Press();
    }
    engine::InputField& Field(const std::string& name) {
        return *W().Find(name)->GetComponent<engine::InputField>();
    }
    SocialManager& Social() { return *SocialManager::Instance(W()); }
    LobbyUiMgr& Ui() { return *W().FindComponent<LobbyUiMgr>(); }
    std::string Alias(const char* key) { return Services(W()).Data().GetClientAliasData(key); }
    // Presses a cloud button and answers the sign-in popup if it shows; true once the result notice is up.
    bool Cloud(const char* button, const std::string& password = "moor and mire 42") {
        const int before = Ui().noticeCount;
        bool asked = false;
        auto sub = Social().OnSignInAsked.Subscribe([&] { asked = true; });
        if (!Press("OptionBtn") || !Press(button)) return false;
        return g.RunUntil(
            [&] {
                if (asked) {
                    asked = false;
                    Field("SignInNameInput").SetText("ann");
                    Field("SignInPasswordInput").SetText(password);
                    Press("SignInOkBtn");
                }
                return Ui().noticeCount > before;
            },
            6000);
    }
    testkit::GameWorld g;
};

class CloudSave : public ::testing::Test {
  protected:
    std::filesystem::path root = testkit::FreshDir("cloud");
    AccountService service{root};
    uint16_t Port() const { return service.server->Port(); }
    void TearDown() override { std::filesystem::remove_all(root); }
};

TEST_F(CloudSave, ASaveWhileSignedOutAsksForASignInThenSavesWithoutASecondPress) {
    Device a(root / "a", Port());
    a.g.Statics().GetCorn(250);
    ASSERT_TRUE(a.Cloud("CloudSaveBtn"));
    EXPECT_EQ(a.Ui().noticeContent, a.Alias("NOTICE_CONTENT_SAVE_SUCCESS"));
    EXPECT_TRUE(a.Social().IsSignedIn());
    EXPECT_FALSE(a.Ui().progressShown);
    EXPECT_TRUE(a.Ui().saveBtn->Interactable());
    // The session file is the user's alone and holds a token, never the password.
    const auto file = root / "a" / AccountSession::FILE_NAME;
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("moor and mire"), std::string::npos);
    // Signed in now: the next save asks nothing.
    bool asked = false;
    auto sub = a.Social().OnSignInAsked.Subscribe([&] { asked = true; });
    ASSERT_TRUE(a.Cloud("CloudSaveBtn"));
    EXPECT_FALSE(asked);
}

TEST_F(CloudSave, ALoadReplacesTheProfileOneFrameAfterTheNoticeAndTwiceIsOnce) {
    {
        Device a(root / "a", Port());
        ASSERT_TRUE(a.g.Statics().SetNickname("Ann"));
        a.g.Statics().GetCorn(900);
        a.g.Statics().GetEXP(120);
        a.g.Statics().UnlockSkin(7);
        ASSERT_TRUE(a.Cloud("CloudSaveBtn"));
    }
    Device b(root / "b", Port());
    auto& s = b.g.Statics();
    int cornAtNotice = -1;
    auto sub = b.Social().OnLoadResult.Subscribe([&](bool ok) {
        if (ok) cornAtNotice = s.Corn();
    });
    ASSERT_TRUE(b.Cloud("CloudLoadBtn"));
    EXPECT_EQ(b.Ui().noticeContent, b.Alias("NOTICE_CONTENT_LOAD_SUCCESS"));
    EXPECT_EQ(cornAtNotice, 0);
    b.g.RunUntil([] { return false; }, 3);
    EXPECT_EQ(s.Corn(), 900);
    EXPECT_EQ(s.EXP(), 120);
    EXPECT_EQ(s.Nickname(), "Ann");
    EXPECT_TRUE(s.IsHaveSkin(7));
    const UserInfo once = s.Profile();
    ASSERT_TRUE(b.Cloud("CloudLoadBtn"));
    b.g.RunUntil([] { return false; }, 3);
    EXPECT_EQ(s.Profile(), once);
}

TEST_F(CloudSave, AWrongPasswordOrACancelledSignInShowsTheSignInNotice) {
    {
        Device a(root / "a", Port());
        ASSERT_TRUE(a.Cloud("CloudSaveBtn"));
    }
    Device b(root / "b", Port());
    ASSERT_TRUE(b.Cloud("CloudLoadBtn", "not the password"));
    EXPECT_EQ(b.Ui().noticeContent, b.Alias("NOTICE_CONTENT_LOGIN_FAIL"));
    EXPECT_FALSE(b.Social().IsSignedIn());
    EXPECT_TRUE(b.Ui().saveBtn->Interactable()); // the player may try again
    const int before = b.Ui().noticeCount;
    ASSERT_TRUE(b.Press("OptionBtn") && b.Press("CloudSaveBtn"));
    ASSERT_TRUE(b.g.RunUntil([&] { return b.W().Find("SignInCancelBtn") != nullptr; }, 60));
    ASSERT_TRUE(b.Press("SignInCancelBtn"));
    ASSERT_TRUE(b.g.RunUntil([&] { return b.Ui().noticeCount > before; }, 60));
    EXPECT_EQ(b.Ui().noticeContent, b.Alias("NOTICE_CONTENT_LOGIN_FAIL"));
}

TEST_F(CloudSave, EventsReachTheServiceOnceAndWaitOnDiskWhileItIsAway) {
    // No service listening: the events stay in the outbox across a restart.
    const auto dir = root / "player";
    {
        Device d(dir, 1);
        AnalyticsMgr::GetInstance(d.W())->SendEventLogs("dino_win", {{"start_player", 4}});
        d.g.RunUntil([] { return false; }, 60);
        EXPECT_GE(AnalyticsMgr::GetInstance(d.W())->PendingEvents(),
                  3u); // activation, attribution, the match
    }
    {
        Device d(dir, Port());
        ASSERT_TRUE(
            d.g.RunUntil([&] { return AnalyticsMgr::GetInstance(d.W())->PendingEvents() == 0; }, 3000));
        // The return from the background counts as an activation too.
        d.W().SetPaused(true);
        d.W().SetPaused(false);
        ASSERT_TRUE(
            d.g.RunUntil([&] { return AnalyticsMgr::GetInstance(d.W())->PendingEvents() == 0; }, 3000));
    }
    const auto events = service.server->Store().EventsSince(0, 100);
    std::map<std::string, int> names;
    for (const auto& e : events)
        ++names[e.name];
    EXPECT_EQ(names["1.0.0dino_win"], 1);
    EXPECT_EQ(names[AppEventsMgr::EVENT_APP_ACTIVATION], 3); // two starts and one return
    EXPECT_EQ(names[AttributionMgr::EVENT_ATTRIBUTION_START], 2);
}

TEST_F(CloudSave, ATestBuildSendsNoEventAtAll) {
    Device d(root / "test", Port(), true);
    AnalyticsMgr::GetInstance(d.W())->SendEventLogs("dino_win", {{"start_player", 4}});
    d.g.RunUntil([] { return false; }, 120);
    EXPECT_EQ(AnalyticsMgr::GetInstance(d.W())->PendingEvents(), 0u);
    EXPECT_TRUE(service.server->Store().EventsSince(0, 10).empty());
}

} // namespace
} // namespace moorwake::game
