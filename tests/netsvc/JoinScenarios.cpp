// Joining under attack and at the limits: a kept place taken over with a public user id, and the largest room
// the server's limits allow.
#include <gtest/gtest.h>

#include "ScenarioSteps.h"
#include "netsvc/server/ServerSettings.h"

namespace moorwake::netsvc::test {
namespace {

std::size_t Count(const std::vector<ServerMessage>& messages, auto predicate) {
    return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), predicate));
}

template <typename T> bool Holds(const ServerMessage& m) {
    return std::holds_alternative<T>(m);
}

} // namespace

void AKeptPlaceNeedsItsSecret(RawHarness& h, const std::string& v) {
    TestPeer& a = Connected(h, "a", v);
    TestPeer& b = Connected(h, "b", v);
    Create(h, a, "seat"); // user ids are published
    Join(h, b, "seat");
    const int32_t bObject = b.client.Instantiate("Human", {}, {});
    ASSERT_TRUE(AllSee(h, {&a}, "instantiated:" + std::to_string(bObject) + ":Human"));
    ASSERT_EQ(a.client.FindPlayer(2)->userId, "user-b") << "the id an attacker can read";
    // b's link goes away and its place is kept.
    ASSERT_TRUE(b.client.LeaveRoom(true));
    ASSERT_TRUE(h.RunUntil([&] { return b.Saw("left"); }));
    b.client.Disconnect();
    ASSERT_TRUE(h.RunUntil([&] { return !b.connected; }));
    ASSERT_TRUE(AllSee(h, {&a}, "playerLeft:2"));

    // Someone else names b's user id, with no secret and with a made-up one, by name and at random: refused,
    // shown nothing of b's.
    struct Attempt {
        std::string secret;
        ClientMessage join;
    };
    const std::vector<Attempt> attempts{{"", JoinRoomRequest{"seat"}},
                                        {"0123456789abcdef0123456789abcdef", JoinRandomRequest{}}};
    for (const auto& [secret, join] : attempts) {
        std::unique_ptr<RawPeer> raw = h.AddRawPeer();
        ASSERT_TRUE(h.RunUntil([&] {
            raw->Poll();
            return raw->up;
        }));
        raw->Send(ConnectRequest{PROTOCOL_VERSION, v, "eu", "mallory", "user-b", false, secret});
        raw->Send(join);
        ASSERT_TRUE(h.RunUntil([&] {
            raw->Poll();
            return raw->Last<OperationFailedEvent>() != nullptr;
        })) << "secret '"
            << secret << "'";
        EXPECT_EQ(raw->Last<OperationFailedEvent>()->code, error_code::PLACE_SECRET_MISMATCH);
        // What a join sends comes ahead of its answer, so nothing more is on its way.
        EXPECT_EQ(Count(raw->received, Holds<JoinedRoomEvent>), 0U);
        EXPECT_EQ(Count(raw->received, Holds<InstantiatedEvent>), 0U);
        EXPECT_EQ(Count(raw->received, Holds<RpcEvent>), 0U);
    }
    EXPECT_EQ(std::count(a.events.begin(), a.events.end(), "entered:2"), 1) << "b entered once, no one since";

    // The real player comes back on a new link with the user id and the secret it was given.
    ASSERT_TRUE(b.client.ConnectUsingSettings(v, "eu", "b", b.client.UserId()));
    ASSERT_TRUE(h.RunUntil([&] { return b.connected; }));
    Join(h, b, "seat");
    EXPECT_EQ(b.client.LocalActor(), 2);
    ASSERT_TRUE(h.RunUntil([&] { return b.client.Objects().contains(bObject); }));
    ASSERT_TRUE(AllSee(h, {&a}, "entered:2"));
    EXPECT_EQ(std::count(a.events.begin(), a.events.end(), "entered:2"), 2);
}

void TheLargestRoomIsJoinable(RawHarness& h, const std::string& v) {
    // Every player at the server's limits: longest nickname and user id, every property with the longest key
    // and the longest text. Properties are set before joining, as many to a request as its size allows.
    const ServerSettings limits;
    const std::size_t propertiesPerRequest =
        (limits.wire.maxMessageBytes - 64) / (limits.wire.maxNameBytes + limits.wire.maxTextBytes + 8);
    const Value text = std::string(limits.wire.maxTextBytes, 't');
    auto key = [&](std::size_t k) {
        std::string s = std::to_string(k) + "-";
        return s + std::string(limits.wire.maxNameBytes - s.size(), 'k');
    };
    std::vector<TestPeer*> room;
    for (std::size_t i = 0; i < limits.maxPlayersPerRoom; ++i) {
        const std::string tag = std::to_string(i) + "-";
        const std::string longest(limits.wire.maxNameBytes - tag.size(), 'x');
        TestPeer& p = h.AddPeer(tag + longest);
        ASSERT_TRUE(
            p.client.ConnectUsingSettings(v, "eu", tag + longest, tag + std::string(longest.size(), 'u')));
        ASSERT_TRUE(h.RunUntil([&] { return p.connected; }));
        for (std::size_t k = 0; k < limits.maxPropertiesPerPlayer; k += propertiesPerRequest) {
            Properties some;
            for (std::size_t n = k; n < std::min(k + propertiesPerRequest, limits.maxPropertiesPerPlayer);
                 ++n)
                some.emplace(key(n), text);
            ASSERT_TRUE(p.client.SetLocalPlayerProperties(some));
        }
        if (i == 0)
            Create(h, p, "big", {0, true, true, true});
        else
            Join(h, p, "big");
        ASSERT_TRUE(p.client.InRoom()) << "joiner " << i << " had no answer";
        room.push_back(&p);
    }
    EXPECT_EQ(room.front()->client.CurrentRoom().maxPlayers, limits.maxPlayersPerRoom);
    TestPeer& last = *room.back();
    ASSERT_EQ(last.client.CurrentRoom().PlayerCount(), static_cast<int>(limits.maxPlayersPerRoom));
    int32_t previousActor = 0;
    for (const Player& p : last.client.CurrentRoom().players) {
        EXPECT_GT(p.actorNumber, previousActor) << "the pieces of the answer keep actor order";
        previousActor = p.actorNumber;
        EXPECT_EQ(p.nickname.size(), limits.wire.maxNameBytes);
        EXPECT_EQ(p.userId.size(), limits.wire.maxNameBytes) << "user ids are published";
        ASSERT_EQ(p.customProperties.size(), limits.maxPropertiesPerPlayer) << p.actorNumber;
        EXPECT_EQ(p.customProperties.at(key(limits.maxPropertiesPerPlayer - 1)), text);
    }
    ASSERT_TRUE(h.RunUntil([&] {
        return std::all_of(room.begin(), room.end(), [&](TestPeer* p) {
            return p->client.CurrentRoom().PlayerCount() == static_cast<int>(limits.maxPlayersPerRoom);
        });
    }));
}

} // namespace moorwake::netsvc::test
