// Lobby matchmaking against a real room server: regions, versions, nicknames, a second press while connected,
// no internet, and the notices of failed joins.
#include "SimConditions.h"

#include "game/boot/DataPool.h"
#include "game/net/LobbyNetworkManager.h"
#include "game/ui/lobby/LobbyUiMgr.h"

namespace moorwake::sim {
namespace {

game::LobbyUiMgr& Ui(SimPeer& p) {
    return *p.World().FindComponent<game::LobbyUiMgr>();
}
game::LobbyNetworkManager& LobbyOf(SimPeer& p) {
    return *p.World().FindComponent<game::LobbyNetworkManager>();
}
std::string Text(SimPeer& p, const char* key) {
    return p.Statics().Data().GetClientAliasData(key);
}

class Lobby : public SimTest {};

TEST_P(Lobby, RegionsByServerCode) {
    SimHarness h(Options());
    SimPeer& best = h.AddPeer();
    SimPeer& kr = h.AddPeer();
    kr.Statics().SetServerCode(game::ServerCode::kr);
    ASSERT_TRUE(best.Press("RandomMatchBtn"));
    ASSERT_TRUE(kr.Press("RandomMatchBtn"));
    EXPECT_EQ(LobbyOf(best).lastRegion, "");
    EXPECT_EQ(LobbyOf(kr).lastRegion, "kr");
    ASSERT_TRUE(h.RunUntil([&] { return best.InMatchScene() && kr.InMatchScene(); }, 5.0));
    EXPECT_EQ(kr.Net().Client().Region(), "kr");
    // Different regions never meet: each made a room of its own.
    EXPECT_EQ(best.Net().Room().PlayerCount(), 1);
    EXPECT_EQ(kr.Net().Room().PlayerCount(), 1);
}

TEST_P(Lobby, ATestBuildNeverMeetsTheReleaseOfTheSameVersion) {
    SimHarness h(Options());
    SimPeer& test = h.AddPeer([](game::AppConfig& c) {
        c.isTest = true;
        c.verText = "1.2.3";
    });
    SimPeer& release = h.AddPeer([](game::AppConfig& c) { c.verText = "1.2.3"; });
    EXPECT_EQ(LobbyOf(test).appVersion, "1.2.3T");
    EXPECT_EQ(LobbyOf(release).appVersion, "1.2.3");
    ASSERT_TRUE(test.Press("RandomMatchBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return test.InMatchScene(); }, 5.0));
    ASSERT_TRUE(release.Press("RandomMatchBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return release.InMatchScene(); }, 5.0));
    EXPECT_EQ(release.Net().Room().PlayerCount(), 1);
    EXPECT_EQ(test.Net().Room().PlayerCount(), 1);
}

TEST_P(Lobby, AnEmptyNicknameEntersAsPlayerAndANumber) {
    SimHarness h(Options());
    SimPeer& p = h.AddPeer();
    p.Statics().SetNickname("");
    ASSERT_TRUE(p.Press("RandomMatchBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return p.InMatchScene(); }, 5.0));
    const std::string nick = p.Net().Client().Nickname();
    ASSERT_TRUE(nick.starts_with("Player")) << nick;
    const std::string number = nick.substr(6);
    ASSERT_FALSE(number.empty());
    EXPECT_TRUE(number == "0" || number[0] != '0') << nick;
    EXPECT_LT(std::stoi(number), 10000);
}

TEST_P(Lobby, EmptyCodeKeepsTheLinkAndASecondPressOnlyDisconnects) {
    SimHarness h(Options());
    SimPeer& p = h.AddPeer();
    ASSERT_TRUE(p.Press("JoinPrivateRoomBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return Ui(p).noticeCount == 1; }, 5.0));
    EXPECT_EQ(Ui(p).noticeTitle, Text(p, "NOTICE_TITLE_ERROR"));
    EXPECT_EQ(Ui(p).noticeContent, Text(p, "NOTICE_CONTENT_ROOM_NAME_EMPTY"));
    EXPECT_FALSE(Ui(p).progressShown);
    ASSERT_TRUE(p.Net().Client().IsConnected());

    ASSERT_TRUE(p.Press("RandomMatchBtn"));
    EXPECT_TRUE(Ui(p).progressShown);
    ASSERT_TRUE(h.RunUntil([&] { return !p.Net().Client().IsConnected(); }, 3.0));
    h.RunFor(1.0);
    EXPECT_TRUE(p.InScene("Lobby")) << "the request itself is not carried out";
    EXPECT_FALSE(Ui(p).progressShown);
    // The next press connects and plays.
    ASSERT_TRUE(p.Press("RandomMatchBtn"));
    EXPECT_TRUE(h.RunUntil([&] { return p.InMatchScene(); }, 5.0));
}

TEST_P(Lobby, NoInternetAttemptsNothing) {
    SimHarness h(Options());
    SimPeer& p = h.AddPeer([](game::AppConfig& c) { c.internetReachable = [] { return false; }; });
    ASSERT_TRUE(p.Press("RandomMatchBtn"));
    EXPECT_EQ(Ui(p).noticeContent, Text(p, "NOTICE_CONTENT_INTERNET_DISCONNECTED"));
    EXPECT_FALSE(Ui(p).progressShown);
    h.RunFor(1.0);
    EXPECT_EQ(p.Net().Client().State(), netsvc::ClientState::Disconnected);
}

TEST_P(Lobby, JoiningAMissingPrivateRoomShowsTheServiceTextAndDisconnects) {
    SimHarness h(Options());
    SimPeer& p = h.AddPeer();
    p.TypeRoomCode("0427");
    ASSERT_TRUE(p.Press("JoinPrivateRoomBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return Ui(p).noticeCount == 1; }, 5.0));
    EXPECT_EQ(Ui(p).noticeTitle, Text(p, "NOTICE_TITLE_ERROR"));
    EXPECT_FALSE(Ui(p).noticeContent.empty());
    EXPECT_NE(Ui(p).noticeContent, Text(p, "NOTICE_CONTENT_ROOM_IS_FULL"));
    EXPECT_TRUE(h.RunUntil([&] { return !p.Net().Client().IsConnected(); }, 3.0));
    EXPECT_TRUE(p.InScene("Lobby"));
}

TEST(LobbyRoomName, FourDigitsWithLeadingZeros) {
    EXPECT_EQ(game::LobbyNetworkManager::RoomName(42), "0042");
    EXPECT_EQ(game::LobbyNetworkManager::RoomName(0), "0000");
    EXPECT_EQ(game::LobbyNetworkManager::RoomName(9999), "9999");
}

MOORWAKE_SIM_LINKS(Lobby);

} // namespace
} // namespace moorwake::sim
