// The room server's own rules over the loopback transport: inactive places, bounds on peers and rooms.
#include <gtest/gtest.h>

#include <algorithm>

#include "LoopbackHarness.h"
#include "netsvc/server/PlayerSecret.h"
#include "netsvc/server/RoomLimits.h"

namespace moorwake::netsvc::test {
namespace {

// Runs a real room server with clients over an in-memory harness and checks what the server itself
// enforces: kept places, limits, master rights, nicknames and protocol versions. A test brings
// peers into a room, sends requests, then calls RunUntil until the effect shows in a peer's
// recorded events, its lastError or the server's statistics. Raw peers are polled inside the
// conditions given to RunUntil. Derived fixtures pass other ServerSettings through the
// constructor, because the harness takes them when it is built.
class RoomServerTest : public testing::Test {
  protected:
    explicit RoomServerTest(ServerSettings settings = LoopbackHarness::Settings())
        : h({}, std::move(settings)) {}

    // Takes a new peer through connecting and entering the room, waiting after each step because
    // the next one needs its result. The checks are EXPECT, since ASSERT cannot be used in a
    // function that returns a value. Tests rely on the order of calls: the creator becomes actor 1
    // and the next to join actor 2.
    TestPeer& InRoom(const std::string& name, const std::string& room, bool create) {
        TestPeer& p = h.AddPeer(name);
        EXPECT_TRUE(p.client.ConnectUsingSettings("1.0", "eu", name, "user-" + name));
        EXPECT_TRUE(h.RunUntil([&] { return p.connected; }));
        if (create)
            EXPECT_TRUE(p.client.CreateRoom(room, {6, true, true, true}));
        else
            EXPECT_TRUE(p.client.JoinRoom(room));
        EXPECT_TRUE(h.RunUntil([&] { return p.client.InRoom(); }));
        return p;
    }

    LoopbackHarness h;
};

TEST_F(RoomServerTest, AnInactivePlaceIsKeptThenTakenBackOrExpires) {
    TestPeer& a = InRoom("a", "r", true);
    TestPeer& b = InRoom("b", "r", false);
    const int32_t bObject = b.client.Instantiate("Human", {}, {});
    // b may leave only after a has seen the object; otherwise the later check that it stays would
    // prove nothing.
    ASSERT_TRUE(h.RunUntil([&] { return a.client.Objects().contains(bObject); }));
    ASSERT_TRUE(b.client.LeaveRoom(true));
    ASSERT_TRUE(h.RunUntil([&] { return a.Saw("playerLeft:2"); }));
    EXPECT_TRUE(a.client.Objects().contains(bObject)) << "an inactive player's objects stay";
    // The same user comes back within the time: same actor number, its object still there.
    ASSERT_TRUE(h.RunUntil([&] { return b.Saw("left"); }));
    ASSERT_TRUE(b.client.JoinRoom("r"));
    ASSERT_TRUE(h.RunUntil([&] { return b.client.InRoom(); }));
    // Getting 2 again shows that the old place was given back; a newcomer's place would have
    // another number.
    EXPECT_EQ(b.client.LocalActor(), 2);
    ASSERT_TRUE(h.RunUntil([&] { return b.client.Objects().contains(bObject); }));
    // Gone inactive again and not back in time: removed for good, objects destroyed.
    ASSERT_TRUE(b.client.LeaveRoom(true));
    // The wait has to outlast the time an inactive place is kept, hence the extra 1000.
    ASSERT_TRUE(
        h.RunUntil([&] { return a.Saw("destroyed:" + std::to_string(bObject)); }, INACTIVE_KEEP_MS + 1000));
    EXPECT_FALSE(a.client.Objects().contains(bObject));
}

TEST_F(RoomServerTest, AFloodingPeerIsDroppedAndTheRoomCarriesOn) {
    TestPeer& a = InRoom("a", "r", true);
    TestPeer& b = InRoom("b", "r", false);
    a.Watch(3);
    b.Watch(3);
    // All the calls are issued before the harness runs again, so the server meets them as one
    // burst.
    for (int i = 0; i < 1000; ++i)
        b.client.Rpc(3, "spam", RpcTarget::Others);
    ASSERT_TRUE(h.RunUntil([&] { return !b.connected; }));
    EXPECT_EQ(b.disconnectCause, DisconnectCause::ProtocolViolation);
    ASSERT_TRUE(h.RunUntil([&] { return a.Saw("playerLeft:2"); }));
    // Fewer than 1000 calls reaching a shows that the server stopped relaying b's burst partway.
    EXPECT_LT(a.calls.size(), 1000U);
    EXPECT_TRUE(a.client.InRoom());
    ASSERT_FALSE(h.serverLog.empty());
    EXPECT_NE(h.serverLog.back().find("operation rate exceeded"), std::string::npos);
}

// Starts from the harness settings and lowers three limits to 3, 2 and 1. The test below goes one
// past each: four buffered calls, three properties, two objects.
ServerSettings Tight() {
    ServerSettings s = LoopbackHarness::Settings();
    s.maxBufferedPerPlayer = 3;
    s.maxPropertiesPerPlayer = 2;
    s.maxObjectsPerPlayer = 1;
    return s;
}

class TightRoomServerTest : public RoomServerTest {
  protected:
    TightRoomServerTest() : RoomServerTest(Tight()) {}
};

TEST_F(TightRoomServerTest, BoundsRefuseWithoutDroppingThePeer) {
    TestPeer& a = InRoom("a", "r", true);
    TestPeer& b = InRoom("b", "r", false);
    b.Watch(5);
    for (int i = 0; i < 4; ++i)
        a.client.Rpc(5, "RPCBuffered", RpcTarget::OthersBuffered);
    ASSERT_TRUE(h.RunUntil([&] { return a.lastError == error_code::LIMIT_EXCEEDED; }));
    // The three refusals share one code, so lastError is cleared between steps; otherwise the next
    // wait would end at once on the old value.
    a.lastError = 0;
    a.client.SetLocalPlayerProperties({{"x", true}, {"y", true}, {"z", true}});
    ASSERT_TRUE(h.RunUntil([&] { return a.lastError == error_code::LIMIT_EXCEEDED; }));
    a.lastError = 0;
    a.client.Instantiate("One", {}, {});
    a.client.Instantiate("Two", {}, {});
    ASSERT_TRUE(h.RunUntil([&] { return a.lastError == error_code::LIMIT_EXCEEDED; }));
    // Gives a wrongly relayed call or object time to reach b, so that the checks for absence below
    // mean something.
    h.RunFor(20);
    EXPECT_TRUE(a.client.InRoom());
    EXPECT_EQ(b.calls.size(), 3U) << "a call refused for the full buffer is not relayed either";
    EXPECT_TRUE(b.Saw("instantiated:1001:One"));
    EXPECT_FALSE(b.Saw("instantiated:1002:Two"));
    // Reaching a limit is answered with an error and does not count as a violation, unlike the
    // flood above, which ends the connection.
    EXPECT_EQ(h.Server().Stats().violations, 0U);
}

TEST_F(RoomServerTest, TheServerRefusesMasterRequestsOfOthers) {
    // The client library refuses these locally; the server must not rely on that.
    TestPeer& a = InRoom("a", "r", true);
    std::unique_ptr<RawPeer> raw = h.AddRawPeer();
    ASSERT_TRUE(h.RunUntil([&] {
        raw->Poll();
        return raw->up;
    }));
    // The join follows without waiting for the welcome; the server has to take the two in the
    // order sent.
    raw->Send(ConnectRequest{PROTOCOL_VERSION, "1.0", "eu", "mallory", "", false});
    raw->Send(JoinRoomRequest{"r"});
    ASSERT_TRUE(h.RunUntil([&] {
        raw->Poll();
        return raw->Last<JoinedRoomEvent>() != nullptr;
    }));
    const int32_t mallory = raw->Last<JoinedRoomEvent>()->localActor;
    // Counts the refusals received so far. As received keeps old messages, only a rising count
    // shows that the latest attempt was answered, and only then does Last give the refusal that
    // belongs to it.
    auto refusals = [&] {
        return std::count_if(raw->received.begin(), raw->received.end(), [](const ServerMessage& m) {
            return std::holds_alternative<OperationFailedEvent>(m);
        });
    };
    const std::vector<ClientMessage> attempts{
        SetRoomFlagsRequest{SetRoomFlagsRequest::OPEN | SetRoomFlagsRequest::VISIBLE, false, false},
        SetMasterRequest{mallory},
        RemoveBufferedRequest{RemoveBufferedRequest::Kind::Player, a.client.LocalActor()},
    };
    for (const ClientMessage& attempt : attempts) {
        const auto before = refusals();
        raw->Send(attempt);
        ASSERT_TRUE(h.RunUntil([&] {
            raw->Poll();
            return refusals() > before;
        })) << attempt.index();
        EXPECT_EQ(raw->Last<OperationFailedEvent>()->code, error_code::NOT_MASTER_CLIENT) << attempt.index();
    }
    // Leaves time for a change that should not have happened to reach a before its view of the
    // room is checked.
    h.RunFor(20);
    EXPECT_TRUE(a.client.IsMasterClient());
    EXPECT_TRUE(a.client.CurrentRoom().isOpen);
    EXPECT_FALSE(a.Saw("flags:closed,hidden"));
    EXPECT_FALSE(raw->down) << "refused, not dropped";
}

TEST_F(RoomServerTest, NicknamesWithControlCharactersAreRefusedWithTheirCode) {
    // In the introduction: refused with the code, then dropped.
    TestPeer& forged = h.AddPeer("forged");
    ASSERT_TRUE(forged.client.ConnectUsingSettings("1.0", "eu", "a\nb: you are out", ""));
    ASSERT_TRUE(h.RunUntil([&] { return forged.disconnectCause != DisconnectCause::None; }));
    EXPECT_EQ(forged.lastError, error_code::INVALID_NICKNAME);
    EXPECT_EQ(forged.disconnectCause, DisconnectCause::KickedByServer);
    // Later: refused with the code, the link and the old nickname kept.
    TestPeer& a = h.AddPeer("a");
    ASSERT_TRUE(a.client.ConnectUsingSettings("1.0", "eu", "a", ""));
    ASSERT_TRUE(h.RunUntil([&] { return a.connected; }));
    for (const char* refused : {"tab\there", "right\xe2\x80\xaeto left", "next\xc2\x85line"}) {
        a.lastError = 0;
        // The client accepts the name and sends it on, so the refusal comes from the server.
        ASSERT_TRUE(a.client.SetNickname(refused));
        ASSERT_TRUE(h.RunUntil([&] { return a.lastError != 0; })) << refused;
        EXPECT_EQ(a.lastError, error_code::INVALID_NICKNAME) << refused;
    }
    // A room is entered so that LocalPlayer can be asked which nickname is in force after the
    // three refusals.
    ASSERT_TRUE(a.client.CreateRoom("r", {6, true, true, true}));
    ASSERT_TRUE(h.RunUntil([&] { return a.client.InRoom(); }));
    EXPECT_EQ(a.client.LocalPlayer()->nickname, "a");
    EXPECT_TRUE(a.connected);
    EXPECT_EQ(h.Server().Stats().violations, 0U) << "a refusal, not a fault";
}

// A user id or room name the server makes up must not follow from its settings or the clock: two servers
// with the same seed hand out different ones.
TEST(RoomServerIds, MadeUpIdsAndRoomNamesDoNotFollowFromTheSeed) {
    auto madeUp = [] {
        LoopbackHarness h({});
        TestPeer& p = h.AddPeer("a");
        EXPECT_TRUE(p.client.ConnectUsingSettings("1.0", "eu", "a", ""));
        EXPECT_TRUE(h.RunUntil([&] { return p.connected; }));
        EXPECT_TRUE(p.client.CreateRoom("", {6, true, true, true}));
        EXPECT_TRUE(h.RunUntil([&] { return p.client.InRoom(); }));
        return std::pair{p.client.UserId(), p.client.CurrentRoom().name};
    };
    const auto [firstUser, firstRoom] = madeUp();
    const auto [secondUser, secondRoom] = madeUp();
    EXPECT_EQ(firstUser.size(), 16U);
    EXPECT_NE(firstUser, secondUser);
    EXPECT_TRUE(firstRoom.starts_with("room-")) << firstRoom;
    EXPECT_NE(firstRoom, secondRoom);
}

TEST(PlayerSecret, OnlyTheSameNonEmptySecretMatches) {
    const std::string secret = MakePlayerSecret();
    EXPECT_TRUE(IsWellFormedSecret(secret));
    EXPECT_NE(secret, MakePlayerSecret());
    std::string oneOff = secret;
    // Changes the last character only, to a digit sure to differ, so a comparison that stopped
    // early would wrongly match.
    oneOff.back() = oneOff.back() == '0' ? '1' : '0';
    EXPECT_TRUE(SecretsMatch(secret, secret));
    EXPECT_FALSE(SecretsMatch(secret, oneOff));
    // A true prefix, one character short of 32, must not match either.
    EXPECT_FALSE(SecretsMatch(secret, secret.substr(0, 31)));
    EXPECT_FALSE(SecretsMatch(secret, ""));
    EXPECT_FALSE(SecretsMatch("", "")) << "a place without a secret is given to no one";
    // The length is right, so the letter G is what makes it ill-formed.
    EXPECT_FALSE(IsWellFormedSecret(std::string(32, 'G')));
}

TEST(RoomLimits, TheDefaultLimitsKeepEveryServerMessageWithinTheTransport) {
    const ServerSettings defaults;
    // A message above the transport's size could not be delivered, so raising a default limit that
    // feeds this bound can fail here.
    EXPECT_LE(LargestServerMessageBytes(defaults), MAX_TRANSPORT_MESSAGE_BYTES);
    // The bound moves with the settings that feed it.
    ServerSettings morePerPlayer = defaults;
    morePerPlayer.maxPropertiesPerPlayer = 100;
    EXPECT_GT(LargestServerMessageBytes(morePerPlayer), MAX_TRANSPORT_MESSAGE_BYTES);
}

ServerSettings ManyProperties() {
    ServerSettings s = LoopbackHarness::Settings();
    s.maxPropertiesPerPlayer = 100; // beyond what one message can carry for a player
    return s;
}

class ManyPropertiesRoomServerTest : public RoomServerTest {
  protected:
    ManyPropertiesRoomServerTest() : RoomServerTest(ManyProperties()) {}
};

TEST_F(ManyPropertiesRoomServerTest, AJoinerTheRoomCannotBeSentToIsRefusedNotLeftWaiting) {
    TestPeer& a = InRoom("a", "r", true);
    const Value text = std::string(1000, 't');
    // k runs 0, 3, up to 96, which gives 33 requests and the keys key0 to key98. Three texts each
    // keep a request near 3 KB, while the 99 together stay under the limit of 100 yet come to
    // about 99 KB for one player.
    for (int k = 0; k < 99; k += 3)
        a.client.SetLocalPlayerProperties({{"key" + std::to_string(k), text},
                                           {"key" + std::to_string(k + 1), text},
                                           {"key" + std::to_string(k + 2), text}});
    ASSERT_TRUE(h.RunUntil([&] { return a.client.LocalPlayer()->customProperties.size() == 99; }));
    TestPeer& b = h.AddPeer("b");
    ASSERT_TRUE(b.client.ConnectUsingSettings("1.0", "eu", "b", ""));
    ASSERT_TRUE(h.RunUntil([&] { return b.connected; }));
    ASSERT_TRUE(b.client.JoinRoom("r"));
    ASSERT_TRUE(h.RunUntil([&] { return b.lastError != 0; }));
    EXPECT_EQ(b.lastError, error_code::LIMIT_EXCEEDED);
    EXPECT_FALSE(b.client.InRoom());
    // The refused joiner must not be left behind as a member that a would still count.
    EXPECT_EQ(a.client.CurrentRoom().PlayerCount(), 1);
}

TEST_F(RoomServerTest, APeerThatNeverIntroducesItselfIsDropped) {
    std::unique_ptr<RawPeer> raw = h.AddRawPeer();
    ASSERT_TRUE(h.RunUntil([&] {
        raw->Poll();
        return raw->up;
    }));
    // The raw peer stays silent after connecting. The limit of 10000 has to outlast the time the
    // server allows for an introduction.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            raw->Poll();
            return raw->down;
        },
        10000));
    EXPECT_EQ(h.Server().Stats().peers, 0U);
}

TEST_F(RoomServerTest, AnOldProtocolIsToldAndDropped) {
    std::unique_ptr<RawPeer> raw = h.AddRawPeer();
    ASSERT_TRUE(h.RunUntil([&] {
        raw->Poll();
        return raw->up;
    }));
    // One above the server's own version, so the server has only that number to go by when it
    // answers.
    raw->Send(ConnectRequest{PROTOCOL_VERSION + 1, "1.0", "eu", "old", ""});
    ASSERT_TRUE(h.RunUntil([&] {
        raw->Poll();
        return raw->down;
    }));
    // The reason has to arrive before the link closes; it is still in received once down is set.
    // ASSERT guards the pointer used on the next line.
    ASSERT_NE(raw->Last<KickedEvent>(), nullptr);
    EXPECT_EQ(raw->Last<KickedEvent>()->cause, DisconnectCause::IncompatibleProtocol);
}

} // namespace
} // namespace moorwake::netsvc::test
