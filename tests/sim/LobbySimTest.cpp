// Lobby matchmaking against a real room server: regions, versions, nicknames, a second press while connected,
// no internet, the notices of failed joins and taken room names drawn again.
#include "SimConditions.h"

#include "game/boot/DataPool.h"
#include "game/net/LobbyNetworkManager.h"
#include "game/ui/lobby/LobbyUiMgr.h"

namespace moorwake::sim {
namespace {

// Presses lobby buttons on simulated peers and checks the region, version, room or notice that
// follows. A test sets up its peers, presses, runs the harness until a scene, notice or link
// changes, and then reads the result. Where a test expects that nothing more happens, it runs a
// further second before checking again. The lookup helpers dereference what they find, so the
// peer's World must hold the lobby components; for a peer in the match scene the tests read the
// room through Net() instead.
game::LobbyUiMgr& Ui(SimPeer& p) {
    return *p.World().FindComponent<game::LobbyUiMgr>();
}
game::LobbyNetworkManager& LobbyOf(SimPeer& p) {
    return *p.World().FindComponent<game::LobbyNetworkManager>();
}
// Looks the text up in the peer's own data, so the expected notices follow that data and not a
// copy of the wording here.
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
    // The press itself settles the region, so it can be read before the harness runs on.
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
    // A test build adds a T to its version, which is enough to keep the two apart in matchmaking.
    EXPECT_EQ(LobbyOf(test).appVersion, "1.2.3T");
    EXPECT_EQ(LobbyOf(release).appVersion, "1.2.3");
    ASSERT_TRUE(test.Press("RandomMatchBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return test.InMatchScene(); }, 5.0));
    // Pressed only once the test build's room is open, so the release would have a room to join if
    // the versions counted as equal.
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
    // "Player" is six characters long; the rest must be the number.
    const std::string number = nick.substr(6);
    ASSERT_FALSE(number.empty());
    // Allows 0 itself but no leading zeros: "Player7" passes, "Player0007" does not.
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
    // The second half depends on this: the next press finds a live link and so only takes it down.
    ASSERT_TRUE(p.Net().Client().IsConnected());

    ASSERT_TRUE(p.Press("RandomMatchBtn"));
    EXPECT_TRUE(Ui(p).progressShown);
    ASSERT_TRUE(h.RunUntil([&] { return !p.Net().Client().IsConnected(); }, 3.0));
    // Time for a match request to show itself, had the press been carried out after the
    // disconnect.
    h.RunFor(1.0);
    EXPECT_TRUE(p.InScene("Lobby")) << "the request itself is not carried out";
    EXPECT_FALSE(Ui(p).progressShown);
    EXPECT_EQ(Ui(p).noticeCount, 1) << "a disconnect the player asked for is no failure";
    // The next press connects and plays.
    ASSERT_TRUE(p.Press("RandomMatchBtn"));
    EXPECT_TRUE(h.RunUntil([&] { return p.InMatchScene(); }, 5.0));
}

TEST_P(Lobby, NoInternetAttemptsNothing) {
    SimHarness h(Options());
    SimPeer& p = h.AddPeer([](game::AppConfig& c) { c.internetReachable = [] { return false; }; });
    ASSERT_TRUE(p.Press("RandomMatchBtn"));
    // Checked with no run of the harness in between: the refusal comes within the press.
    EXPECT_EQ(Ui(p).noticeContent, Text(p, "NOTICE_CONTENT_INTERNET_DISCONNECTED"));
    EXPECT_FALSE(Ui(p).progressShown);
    h.RunFor(1.0);
    EXPECT_EQ(p.Net().Client().State(), netsvc::ClientState::Disconnected);
}

TEST_P(Lobby, JoiningAMissingPrivateRoomShowsItsNoticeAndDisconnects) {
    SimHarness h(Options());
    SimPeer& p = h.AddPeer();
    std::vector<std::string> failures;
    auto sub =
        LobbyOf(p).OnFailed.Subscribe([&](const std::string& content) { failures.push_back(content); });
    // No peer has made a room on this harness, so any code is a missing one.
    p.TypeRoomCode("0427");
    ASSERT_TRUE(p.Press("JoinPrivateRoomBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return Ui(p).noticeCount == 1; }, 5.0));
    EXPECT_EQ(Ui(p).noticeTitle, Text(p, "NOTICE_TITLE_ERROR"));
    EXPECT_EQ(Ui(p).noticeContent, Text(p, "NOTICE_CONTENT_ROOM_NOT_EXIST"));
    EXPECT_TRUE(h.RunUntil([&] { return !p.Net().Client().IsConnected(); }, 3.0));
    EXPECT_TRUE(p.InScene("Lobby"));
    // The disconnect is done by now; a notice caused by it would appear in this second.
    h.RunFor(1.0);
    EXPECT_EQ(Ui(p).noticeCount, 1) << "the lobby's own disconnect adds no second notice";
    // OnFailed fires exactly once, with the same text that the notice shows.
    EXPECT_EQ(failures, std::vector<std::string>{Ui(p).noticeContent});
}

TEST_P(Lobby, JoiningAListedRoomWhoseMatchBegunShowsTheClosedNotice) {
    SimHarness h(Options());
    std::vector<SimPeer*> players = JoinRandom(h, 2);
    ASSERT_EQ(players.size(), 2U);
    // No one presses start here: a listed room counts down by itself, so the test just waits for
    // it.
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(players, GameState::DinoTimer); }, 60.0));
    h.RunFor(0.5); // the master's closing reaches the server
    SimPeer& late = h.AddPeer();
    // A listed room can be asked for by name too, so the late peer reaches the room and hears that
    // it is closed, not that it is missing.
    late.TypeRoomCode(players[0]->Net().Room().name);
    ASSERT_TRUE(late.Press("JoinPrivateRoomBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return Ui(late).noticeCount == 1; }, 5.0));
    EXPECT_EQ(Ui(late).noticeContent, Text(late, "NOTICE_CONTENT_ROOM_CLOSED"));
    EXPECT_TRUE(h.RunUntil([&] { return !late.Net().Client().IsConnected(); }, 3.0));
}

// Room names drawn from a list, in order; the last repeats.
std::function<int32_t()> Draws(std::vector<int32_t> numbers, int& drawn) {
    // The function owns its list but counts into the caller's variable, which must live as long as
    // the function is called.
    return [numbers = std::move(numbers), &drawn] {
        // With {42, 42, 7} the first three calls use indexes 0, 1 and 2; a fourth gives min(3, 2)
        // = 2, so 7 again. The list must not be empty, as size() - 1 would wrap around.
        const auto at = std::min<size_t>(static_cast<size_t>(drawn++), numbers.size() - 1);
        return numbers[at];
    };
}

TEST_P(Lobby, ATakenRoomNameIsDrawnAgainForPrivateAndListedRooms) {
    // The first room is private, so a random match cannot land in it and has to create a room,
    // drawing a name just as the private button does.
    for (const char* button : {"CreatePrivateRoomBtn", "RandomMatchBtn"}) {
        SCOPED_TRACE(button);
        SimHarness h(Options());
        SimPeer& first = h.AddPeer();
        int firstDrawn = 0;
        LobbyOf(first).drawRoomNumber = Draws({42}, firstDrawn);
        ASSERT_TRUE(first.Press("CreatePrivateRoomBtn"));
        ASSERT_TRUE(h.RunUntil([&] { return first.InMatchScene(); }, 5.0));

        SimPeer& second = h.AddPeer();
        int drawn = 0;
        int failures = 0;
        // 42 gives "0042", which the first peer holds, so two draws are refused and the third, 7,
        // gives "0007".
        LobbyOf(second).drawRoomNumber = Draws({42, 42, 7}, drawn);
        auto sub = LobbyOf(second).OnFailed.Subscribe([&](const std::string&) { ++failures; });
        ASSERT_TRUE(second.Press(button));
        ASSERT_TRUE(h.RunUntil([&] { return second.InMatchScene(); }, 5.0));
        EXPECT_EQ(second.Net().Room().name, "0007");
        EXPECT_EQ(drawn, 3);
        EXPECT_EQ(second.Net().Room().PlayerCount(), 1);
        // Names refused on the way are not reported as failures as long as a later draw succeeds.
        EXPECT_EQ(failures, 0);
    }
}

TEST_P(Lobby, RoomNameAttemptsAreBoundedThenNoticed) {
    SimHarness h(Options());
    SimPeer& first = h.AddPeer();
    int firstDrawn = 0;
    LobbyOf(first).drawRoomNumber = Draws({42}, firstDrawn);
    ASSERT_TRUE(first.Press("CreatePrivateRoomBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return first.InMatchScene(); }, 5.0));

    SimPeer& second = h.AddPeer();
    int drawn = 0;
    // A list of one repeats 42 for ever, so each attempt meets the taken "0042" and only the limit
    // can end the drawing.
    LobbyOf(second).drawRoomNumber = Draws({42}, drawn);
    ASSERT_TRUE(second.Press("CreatePrivateRoomBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return Ui(second).noticeCount == 1; }, 10.0));
    EXPECT_EQ(drawn, game::LobbyNetworkManager::MAX_ROOM_NAME_ATTEMPTS);
    EXPECT_EQ(Ui(second).noticeTitle, Text(second, "NOTICE_TITLE_ERROR"));
    EXPECT_FALSE(Ui(second).noticeContent.empty());
    EXPECT_FALSE(Ui(second).progressShown);
    h.RunFor(1.0);
    // The count has not moved since the notice, so the lobby does not go on trying behind it.
    EXPECT_EQ(drawn, game::LobbyNetworkManager::MAX_ROOM_NAME_ATTEMPTS);
    EXPECT_TRUE(second.InScene("Lobby"));
    EXPECT_TRUE(second.Net().Client().IsConnected()) << "a failed creation keeps the link";
}

// Presses in one frame reach the server together: they land in one listed room, and a returning group does
// again while another room of theirs is still open.
TEST_P(Lobby, PlayersPressingRandomTogetherLandInOneRoom) {
    SimHarness h(Options());
    std::vector<SimPeer*> players;
    for (int i = 0; i < 4; ++i)
        players.push_back(&h.AddPeer());
    for (SimPeer* p : players)
        ASSERT_TRUE(p->Press("RandomMatchBtn"));
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(players.begin(), players.end(), [](SimPeer* p) { return p->InMatchScene(); });
        },
        10.0));
    const std::string room = players[0]->Net().Room().name;
    for (SimPeer* p : players) {
        EXPECT_EQ(p->Net().Room().name, room) << p->tag;
        EXPECT_TRUE(p->Net().Room().isVisible) << p->tag;
    }
    EXPECT_TRUE(h.RunUntil([&] { return players[0]->Net().Room().PlayerCount() == 4; }, 3.0));
}

// RoomName is called without a lobby object, so this needs neither a harness nor the link
// settings. 0 and 9999 are the ends of the four-digit range.
TEST(LobbyRoomName, FourDigitsWithLeadingZeros) {
    EXPECT_EQ(game::LobbyNetworkManager::RoomName(42), "0042");
    EXPECT_EQ(game::LobbyNetworkManager::RoomName(0), "0000");
    EXPECT_EQ(game::LobbyNetworkManager::RoomName(9999), "9999");
}

MOORWAKE_SIM_LINKS(Lobby);

} // namespace
} // namespace moorwake::sim
