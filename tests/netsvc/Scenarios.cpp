// The service's scenarios: matchmaking, rooms, masters, buffered calls, objects, ordering, time, hold and
// keep-alive.
#include "Scenarios.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ScenarioSteps.h"

namespace moorwake::netsvc::test {
namespace {

// Each scenario connects peers under the version it is given, sends requests, and runs the harness
// until the peers' recorded events, calls or room data show the outcome. Order is checked by
// comparing positions in a peer's event list or call list. What must not happen cannot be waited
// for, so some scenarios run on for a short while and then check that nothing came. The expected
// numbers rest on actors being counted from 1 in join order. AllScenarios lists the functions at
// the end, and a new scenario has to be added to that table to be part of the set.
void RandomJoinCreatesThenFills(RawHarness& h, const std::string& v) {
    std::vector<TestPeer*> room;
    TestPeer& first = Connected(h, "p0", v);
    // Nobody has made a room under this version yet, so matching has to fail before the first peer
    // creates one.
    EXPECT_EQ(FailureOf(h, first, [&] { return first.client.JoinRandomRoom(); }),
              error_code::NO_RANDOM_ROOM_FOUND);
    Create(h, first, "", {ROOM_SIZE, true, true, false});
    // The name is copied from what the client reports, so the later random joins can be checked
    // against it and the last peer can ask for the room directly.
    const std::string name = first.client.CurrentRoom().name;
    EXPECT_FALSE(name.empty());
    room.push_back(&first);
    for (int i = 1; i < ROOM_SIZE; ++i) {
        TestPeer& p = Connected(h, "p" + std::to_string(i), v);
        ASSERT_TRUE(p.client.JoinRandomRoom());
        ASSERT_TRUE(h.RunUntil([&] { return p.client.InRoom(); }));
        EXPECT_EQ(p.client.CurrentRoom().name, name);
        // The creator is actor 1 and the others follow in join order, so p1 is actor 2 and p5 is
        // actor 6.
        EXPECT_EQ(p.client.LocalActor(), i + 1);
        room.push_back(&p);
    }
    // Peers already inside learn of each join separately from the joiner, so the player lists are
    // compared only after all six peers count six players.
    ASSERT_TRUE(h.RunUntil([&] {
        return std::all_of(room.begin(), room.end(),
                           [](TestPeer* p) { return p->client.CurrentRoom().PlayerCount() == ROOM_SIZE; });
    }));
    for (TestPeer* p : room) {
        EXPECT_EQ(p->client.CurrentRoom().masterClientActor, 1) << p->name;
        const auto& players = p->client.CurrentRoom().players;
        for (int i = 0; i < ROOM_SIZE; ++i) {
            EXPECT_EQ(players[static_cast<size_t>(i)].actorNumber, i + 1);
            EXPECT_EQ(players[static_cast<size_t>(i)].nickname, "p" + std::to_string(i));
            // The room was made without published user ids: each peer knows its own only.
            EXPECT_EQ(players[static_cast<size_t>(i)].userId.empty(),
                      !players[static_cast<size_t>(i)].isLocal);
        }
    }
    TestPeer& late = Connected(h, "late", v);
    // A full room is passed over by random matching, while a join by name is told that the room is
    // full rather than missing.
    EXPECT_EQ(FailureOf(h, late, [&] { return late.client.JoinRandomRoom(); }),
              error_code::NO_RANDOM_ROOM_FOUND);
    EXPECT_EQ(FailureOf(h, late, [&] { return late.client.JoinRoom(name); }), error_code::ROOM_FULL);
}

// Presses that reach the server together are decided one after the other: they fill one room.
void RandomPressesTogetherShareARoom(RawHarness& h, const std::string& v) {
    const RoomOptions listed{ROOM_SIZE, true, true, false};
    std::vector<TestPeer*> six;
    for (int i = 0; i < ROOM_SIZE; ++i)
        six.push_back(&Connected(h, "p" + std::to_string(i), v));
    for (TestPeer* p : six)
        ASSERT_TRUE(p->client.JoinOrCreateRandomRoom("", listed));
    ASSERT_TRUE(h.RunUntil(
        [&] { return std::all_of(six.begin(), six.end(), [](TestPeer* p) { return p->client.InRoom(); }); }));
    const std::string name = six[0]->client.CurrentRoom().name;
    std::vector<int32_t> actors;
    for (TestPeer* p : six) {
        EXPECT_EQ(p->client.CurrentRoom().name, name) << p->name;
        actors.push_back(p->client.LocalActor());
    }
    std::sort(actors.begin(), actors.end());
    EXPECT_EQ(actors, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    // That room is full: the next press makes the room it names.
    TestPeer& next = Connected(h, "next", v);
    ASSERT_TRUE(next.client.JoinOrCreateRandomRoom("0042", listed));
    ASSERT_TRUE(h.RunUntil([&] { return next.client.InRoom(); }));
    EXPECT_EQ(next.client.CurrentRoom().name, "0042");
    EXPECT_EQ(next.client.LocalActor(), 1);
    // Closed, a room is passed over; with no room to join, a name that is taken is refused.
    ASSERT_TRUE(next.client.SetRoomOpen(false));
    ASSERT_TRUE(AllSee(h, {&next}, "flags:closed,visible"));
    TestPeer& last = Connected(h, "last", v);
    EXPECT_EQ(FailureOf(h, last, [&] { return last.client.JoinOrCreateRandomRoom("0042", listed); }),
              error_code::ROOM_NAME_EXISTS);
    EXPECT_FALSE(last.client.InRoom());
}

void PrivateRoomByName(RawHarness& h, const std::string& v) {
    TestPeer& a = Connected(h, "a", v);
    TestPeer& b = Connected(h, "b", v);
    TestPeer& c = Connected(h, "c", v);
    // This room is hidden but open: a random join must not find it, and a join by name must work.
    Create(h, a, "0427", {ROOM_SIZE, false, true, true});
    EXPECT_EQ(FailureOf(h, b, [&] { return b.client.JoinRandomRoom(); }), error_code::NO_RANDOM_ROOM_FOUND);
    Join(h, b, "0427");
    // Published user ids reach the other players.
    ASSERT_TRUE(h.RunUntil([&] { return a.client.FindPlayer(2) != nullptr; }));
    EXPECT_EQ(a.client.FindPlayer(2)->userId, "user-b");
    EXPECT_EQ(b.client.FindPlayer(1)->userId, "user-a");
    EXPECT_EQ(FailureOf(h, c, [&] { return c.client.CreateRoom("0427", {}); }), error_code::ROOM_NAME_EXISTS);
    EXPECT_EQ(FailureOf(h, c, [&] { return c.client.JoinRoom("9999"); }), error_code::ROOM_DOES_NOT_EXIST);
    EXPECT_FALSE(b.client.SetRoomOpen(false)) << "only the master closes the room";
    ASSERT_TRUE(a.client.SetRoomOpen(false));
    // The event carries both flags. The room was created hidden, so closing it gives
    // closed,hidden.
    ASSERT_TRUE(AllSee(h, {&a, &b}, "flags:closed,hidden"));
    EXPECT_EQ(FailureOf(h, c, [&] { return c.client.JoinRoom("0427"); }), error_code::ROOM_CLOSED);
    ASSERT_TRUE(a.client.SetRoomOpen(true));
    ASSERT_TRUE(a.client.SetRoomVisible(true));
    // Reopening alone would give open,hidden, so this text can appear only once both changes have
    // arrived.
    ASSERT_TRUE(AllSee(h, {&a, &b}, "flags:open,visible"));
    // The random join that failed for b while the room was hidden now has to find it.
    ASSERT_TRUE(c.client.JoinRandomRoom());
    ASSERT_TRUE(h.RunUntil([&] { return c.client.InRoom(); }));
    EXPECT_EQ(c.client.CurrentRoom().name, "0427");
}

void VersionAndRegionSeparation(RawHarness& h, const std::string& v) {
    TestPeer& a = Connected(h, "a", v, "eu");
    Create(h, a, "sep", {ROOM_SIZE, true, true, false});
    TestPeer& otherVersion = Connected(h, "b", v + "T", "eu");
    // The room exists under the other version, yet a join by name and a random join must both
    // answer as if it did not.
    EXPECT_EQ(FailureOf(h, otherVersion, [&] { return otherVersion.client.JoinRoom("sep"); }),
              error_code::ROOM_DOES_NOT_EXIST);
    EXPECT_EQ(FailureOf(h, otherVersion, [&] { return otherVersion.client.JoinRandomRoom(); }),
              error_code::NO_RANDOM_ROOM_FOUND);
    TestPeer& otherRegion = Connected(h, "c", v, "kr");
    EXPECT_EQ(otherRegion.client.Region(), "kr");
    EXPECT_EQ(FailureOf(h, otherRegion, [&] { return otherRegion.client.JoinRoom("sep"); }),
              error_code::ROOM_DOES_NOT_EXIST);
    // An empty region is the server's best region, which is eu in these setups.
    TestPeer& best = Connected(h, "d", v, "");
    EXPECT_EQ(best.client.Region(), "eu");
    Join(h, best, "sep");
    // Same name, other region: a separate room.
    Create(h, otherRegion, "sep", {ROOM_SIZE, true, true, false});
    // The eu room of this name holds a and d at this point, so a count of 1 shows that c got a
    // room of its own.
    EXPECT_EQ(otherRegion.client.CurrentRoom().PlayerCount(), 1);
}

void MasterHandover(RawHarness& h, const std::string& v) {
    TestPeer& a = Connected(h, "a", v);
    TestPeer& b = Connected(h, "b", v);
    TestPeer& c = Connected(h, "c", v);
    Create(h, a, "m1");
    Join(h, b, "m1");
    Join(h, c, "m1");
    ASSERT_TRUE(AllSee(h, {&a, &b}, "entered:3"));
    // b is not the master, so its own client refuses the call and returns false. The same request
    // from a is accepted on the next line.
    EXPECT_FALSE(b.client.SetMasterClient(3));
    ASSERT_TRUE(a.client.SetMasterClient(3));
    ASSERT_TRUE(AllSee(h, {&a, &b, &c}, "master:3"));
    EXPECT_TRUE(c.client.IsMasterClient());
    EXPECT_FALSE(a.client.IsMasterClient());
    // The master leaves: the next player in actor order after it (wrapping) takes over, before the leave is
    // told.
    ASSERT_TRUE(c.client.LeaveRoom());
    // Actor 3 is the highest number in the room, so the search wraps round to actor 1 and does not
    // step back to 2.
    ASSERT_TRUE(AllSee(h, {&a, &b}, "playerLeft:3"));
    for (TestPeer* p : {&a, &b}) {
        // IndexOf returns the number of events for a text it does not find, so this check also
        // fails when master:1 never arrived.
        EXPECT_LT(p->IndexOf("master:1"), p->IndexOf("playerLeft:3")) << p->name;
        EXPECT_EQ(p->client.CurrentRoom().masterClientActor, 1);
    }
    ASSERT_TRUE(h.RunUntil([&] { return c.Saw("left"); }));
    // Dropping the link has to hand over the master role just as leaving does. With 3 already
    // gone, only actor 2 can take it.
    a.client.Disconnect();
    ASSERT_TRUE(AllSee(h, {&b}, "playerLeft:1"));
    // No wait is needed here, because the change of master is told before the leave, and AllSee
    // has already waited for the leave.
    EXPECT_TRUE(b.Saw("master:2"));
    EXPECT_TRUE(b.client.IsMasterClient());
    ASSERT_TRUE(h.RunUntil([&] { return a.Saw("disconnected:client request"); }));
}

void BufferedReplayAndRemoval(RawHarness& h, const std::string& v) {
    TestPeer& a = Connected(h, "a", v);
    Create(h, a, "buf");
    const int32_t view = a.client.Instantiate("Human", {1, 2, 3}, {}, {int32_t{7}});
    // A view id is the actor number times the block size plus a number within the block. Actor 1's
    // first object therefore gets 1001, which the event texts below spell out.
    ASSERT_EQ(view, 1 * VIEW_ID_BLOCK + 1);
    a.Watch(view);
    a.Watch(5);
    // Three of these four calls are buffered, and live is the one that later joiners must not get.
    // s1 goes to the others only, so a itself records three calls.
    ASSERT_TRUE(a.client.Rpc(view, "RPCCreatePlayer", RpcTarget::AllBufferedViaServer));
    ASSERT_TRUE(a.client.Rpc(view, "b1", RpcTarget::AllBuffered, {int32_t{1}, std::string("x")}));
    ASSERT_TRUE(a.client.Rpc(5, "s1", RpcTarget::OthersBuffered, {Vec3{1, 2, 3}}));
    ASSERT_TRUE(a.client.Rpc(view, "live", RpcTarget::AllViaServer));
    ASSERT_TRUE(h.RunUntil([&] { return a.calls.size() == 3; })); // RPCCreatePlayer, b1 (at once), live

    // Both views are watched before the join, so that handlers are in place when the replay
    // arrives. The short run afterwards gives calls that should not be replayed time to show up.
    auto joiner = [&](const std::string& name) -> TestPeer& {
        TestPeer& p = Connected(h, name, v);
        p.Watch(view);
        p.Watch(5);
        Join(h, p, "buf");
        h.RunFor(50);
        return p;
    };
    TestPeer& b = joiner("b");
    ASSERT_TRUE(h.RunUntil([&] { return b.calls.size() >= 3; }));
    // The replay keeps the order in which a sent the calls, across both views, and leaves out
    // live.
    EXPECT_EQ(b.CallNames(), (std::vector<std::string>{"RPCCreatePlayer", "b1", "s1"}));
    // The peer is told that it is in the room before it is told of the objects there.
    EXPECT_LT(b.IndexOf("joined:buf"), b.IndexOf("instantiated:1001:Human"));
    ASSERT_TRUE(b.client.Objects().contains(view));
    EXPECT_EQ(b.client.Objects().at(view).position, (Vec3{1, 2, 3}));
    EXPECT_EQ(b.calls[0].sender, 1);
    EXPECT_EQ(b.calls[1].args, (ValueList{int32_t{1}, std::string("x")}));

    // This clears the buffered calls on one view only. The object itself and s1, which was sent on
    // view 5, must still reach the next joiner.
    ASSERT_TRUE(a.client.RemoveBufferedCalls(view));
    TestPeer& c = joiner("c");
    EXPECT_TRUE(c.Saw("instantiated:1001:Human"));
    EXPECT_EQ(c.CallNames(), (std::vector<std::string>{"s1"}));

    // Clearing by sender takes s1 as well, since actor 1 sent it. The object is still announced to
    // d, so it is kept apart from the buffered calls.
    ASSERT_TRUE(a.client.RemoveBufferedCallsOfPlayer(1));
    TestPeer& d = joiner("d");
    EXPECT_TRUE(d.Saw("instantiated:1001:Human"));
    EXPECT_TRUE(d.calls.empty());

    // Destroying the object reaches the peers already in the room and also ends its replay, so e
    // finds no objects at all.
    ASSERT_TRUE(a.client.Destroy(view));
    ASSERT_TRUE(AllSee(h, {&b, &c, &d}, "destroyed:1001"));
    TestPeer& e = joiner("e");
    EXPECT_FALSE(e.Saw("instantiated:1001:Human"));
    EXPECT_TRUE(e.client.Objects().empty());
}

void LeaverObjectsDestroyed(RawHarness& h, const std::string& v) {
    TestPeer& a = Connected(h, "a", v);
    TestPeer& b = Connected(h, "b", v);
    Create(h, a, "lv");
    Join(h, b, "lv");
    // b is actor 2, so its objects take their ids from actor 2's block and the first one is 2001.
    const int32_t first = b.client.Instantiate("Human", {}, {});
    const int32_t second = b.client.Instantiate("Spear", {}, {});
    b.Watch(first);
    ASSERT_TRUE(b.client.Rpc(first, "RPCCreatePlayer", RpcTarget::AllBufferedViaServer));
    ASSERT_TRUE(AllSee(h, {&a}, "instantiated:" + std::to_string(second) + ":Spear"));
    ASSERT_TRUE(b.client.LeaveRoom());
    ASSERT_TRUE(AllSee(h, {&a}, "playerLeft:2"));
    // An owner's objects are destroyed before its leave is told, so code that reacts to the leave
    // no longer finds them.
    EXPECT_LT(a.IndexOf("destroyed:" + std::to_string(first)), a.IndexOf("playerLeft:2"));
    EXPECT_LT(a.IndexOf("destroyed:" + std::to_string(second)), a.IndexOf("playerLeft:2"));
    EXPECT_TRUE(a.client.Objects().empty());
    TestPeer& c = Connected(h, "c", v);
    c.Watch(first);
    Join(h, c, "lv");
    h.RunFor(50);
    // A later joiner gets neither the objects of a player who has left nor the calls that player
    // had buffered.
    EXPECT_TRUE(c.client.Objects().empty());
    EXPECT_TRUE(c.calls.empty());
}

void OneOrderViaServer(RawHarness& h, const std::string& v) {
    constexpr int PEERS = 4;
    constexpr int CALLS = 20;
    std::vector<TestPeer*> room;
    for (int i = 0; i < PEERS; ++i) {
        TestPeer& p = Connected(h, "p" + std::to_string(i), v);
        p.Watch(7);
        if (i == 0)
            Create(h, p, "order");
        else
            Join(h, p, "order");
        room.push_back(&p);
    }
    ASSERT_TRUE(h.RunUntil([&] { return room[0]->client.CurrentRoom().PlayerCount() == PEERS; }));
    for (int k = 0; k < CALLS; ++k) {
        for (int i = 0; i < PEERS; ++i)
            room[static_cast<size_t>(i)]->client.Rpc(7, "RPCTick", RpcTarget::AllViaServer,
                                                     {int32_t{i}, int32_t{k}});
        // Stepping only on every third round lets calls from all senders pile up between steps.
        // After the step at k = 0, rounds 1, 2 and 3 queue 12 calls before the next one.
        if (k % 3 == 0) h.Step();
    }
    ASSERT_TRUE(h.RunUntil(
        [&] {
            // Four senders with 20 calls each make 80 for every peer, its own included, because
            // AllViaServer brings a call back to its sender too.
            return std::all_of(room.begin(), room.end(),
                               [](TestPeer* p) { return p->calls.size() == PEERS * CALLS; });
        },
        10000));
    // The first peer's list is the reference. Equal arguments and equal server times at each
    // position prove one shared order, where equal counts would prove only that nothing was lost.
    const auto& reference = room[0]->calls;
    for (TestPeer* p : room) {
        std::vector<int> nextOfSender(PEERS, 0);
        for (size_t n = 0; n < p->calls.size(); ++n) {
            const ReceivedCall& call = p->calls[n];
            EXPECT_EQ(call.args, reference[n].args) << p->name << " differs at " << n;
            EXPECT_EQ(call.serverTimeMs, reference[n].serverTimeMs);
            const int sender = std::get<int32_t>(call.args[0]);
            // The first argument is the sender's index in this test, which starts at 0, while
            // actors start at 1. Peer p2 sends 2 and is actor 3.
            EXPECT_EQ(call.sender, sender + 1);
            EXPECT_EQ(std::get<int32_t>(call.args[1]), nextOfSender[static_cast<size_t>(sender)]++)
                << "a sender's own calls keep their order";
            if (n > 0) {
                EXPECT_GE(call.serverTimeMs, p->calls[n - 1].serverTimeMs);
            }
            // The local value is the receiver's own estimate of the server clock, taken at
            // delivery, so it can only be compared within the harness's tolerance.
            EXPECT_NEAR(static_cast<double>(call.localServerTimeMs), static_cast<double>(call.serverTimeMs),
                        static_cast<double>(h.ClockToleranceMs()));
        }
    }
    for (TestPeer* p : room)
        EXPECT_NEAR(static_cast<double>(p->client.ServerTimestampMs()), static_cast<double>(h.ServerNowMs()),
                    static_cast<double>(h.ClockToleranceMs()));
}

void PropertiesAndTargets(RawHarness& h, const std::string& v) {
    TestPeer& a = Connected(h, "a", v);
    TestPeer& b = Connected(h, "b", v);
    TestPeer& c = Connected(h, "c", v);
    for (TestPeer* p : {&a, &b, &c})
        p->Watch(9);
    Create(h, a, "tg");
    Join(h, b, "tg");
    Join(h, c, "tg");
    ASSERT_TRUE(b.client.SetLocalPlayerProperties({{"key_gameState", int32_t{3}}}));
    // The text means actor 2 with one changed property. The sender is told of its own change as
    // well.
    ASSERT_TRUE(AllSee(h, {&a, &b, &c}, "props:2:1"));
    for (TestPeer* p : {&a, &b, &c})
        EXPECT_EQ(p->client.FindPlayer(2)->customProperties.at("key_gameState"), Value{int32_t{3}});
    b.client.Rpc(9, "toMaster", RpcTarget::MasterClient);
    b.client.RpcToPlayer(9, "toC", 3);
    b.client.Rpc(9, "toOthers", RpcTarget::Others);
    b.client.Rpc(9, "toAll", RpcTarget::All);
    b.client.Rpc(9, "unknownOperation", RpcTarget::AllViaServer);
    // This call follows the unknown one on the same path, so its arrival shows that the unknown
    // one has already been dealt with.
    b.client.Rpc(9, "last", RpcTarget::AllViaServer);
    // The unknown call is missing from these counts because the handler refuses it before
    // recording. a gets toMaster, toOthers, toAll and last, which makes 4. b gets only toAll and
    // last, and c gets toC in place of toMaster.
    ASSERT_TRUE(
        h.RunUntil([&] { return a.calls.size() == 4 && b.calls.size() == 2 && c.calls.size() == 4; }));
    EXPECT_EQ(a.CallNames(), (std::vector<std::string>{"toMaster", "toOthers", "toAll", "last"}));
    EXPECT_EQ(b.CallNames(), (std::vector<std::string>{"toAll", "last"}));
    EXPECT_EQ(c.CallNames(), (std::vector<std::string>{"toC", "toOthers", "toAll", "last"}));
    // An operation the peer does not know is dropped there with a log line.
    for (TestPeer* p : {&a, &b, &c})
        EXPECT_TRUE(p->Logged("unknownOperation")) << p->name;
}

void StateStreamNewestWins(RawHarness& h, const std::string& v) {
    TestPeer& a = Connected(h, "a", v);
    TestPeer& b = Connected(h, "b", v);
    Create(h, a, "st");
    Join(h, b, "st");
    const int32_t view = a.client.Instantiate("Dino", {}, {});
    b.Watch(view);
    ASSERT_TRUE(AllSee(h, {&b}, "instantiated:" + std::to_string(view) + ":Dino"));
    float x = 0.0F;
    // The writer raises x by one on each call, so the x coordinate numbers the updates in the
    // order they were made.
    a.client.RegisterView(view, ViewHandler{nullptr, nullptr, [&](ValueList& out) {
                                                x += 1.0F;
                                                out = {Vec3{x, 0, 0}, int32_t{static_cast<int32_t>(x)}};
                                                return true;
                                            }});
    a.client.SetSerializationRate(50);
    h.RunFor(1000);
    ASSERT_TRUE(h.RunUntil([&] { return !b.states.empty(); }));
    float last = 0.0F;
    for (const StateUpdate& s : b.states) {
        EXPECT_EQ(s.senderActor, 1);
        const float got = std::get<Vec3>(s.values[0]).x;
        // Strictly greater allows gaps, such as 3 followed by 6, but no repeat and no step back.
        EXPECT_GT(got, last) << "an older state never follows a newer one";
        last = got;
    }
    // Not the owner: the client refuses to stream another's object.
    EXPECT_FALSE(b.client.SendState(view, {int32_t{1}}));
}

void MessageHold(RawHarness& h, const std::string& v) {
    TestPeer& a = Connected(h, "a", v);
    TestPeer& b = Connected(h, "b", v);
    a.Watch(3);
    b.Watch(3);
    Create(h, a, "hold");
    ASSERT_TRUE(b.client.JoinRoom("hold"));
    // The game holds messages from the moment the room is joined while the match scene loads.
    ASSERT_TRUE(h.RunUntil([&] { return b.client.InRoom(); }));
    // The hold is set as soon as b is in the room and before a sends anything, so all of a's
    // messages fall under it.
    b.client.SetMessageHold(true);
    // a must know of b before it sends, so that b is among the others these calls go to.
    ASSERT_TRUE(h.RunUntil([&] { return a.Saw("entered:2"); }));
    for (const char* op : {"first", "second", "third"})
        a.client.Rpc(3, op, RpcTarget::Others);
    a.client.SetLocalPlayerProperties({{"key_gameState", int32_t{1}}});
    h.RunFor(300);
    EXPECT_TRUE(b.calls.empty());
    EXPECT_FALSE(b.Saw("props:1:1"));
    b.client.SetMessageHold(false);
    // The property change was sent last, so once it shows up the three calls before it must have
    // been delivered, in the order they were sent.
    ASSERT_TRUE(h.RunUntil([&] { return b.Saw("props:1:1"); }));
    EXPECT_EQ(b.CallNames(), (std::vector<std::string>{"first", "second", "third"}));
}

void KeepAliveExpiry(RawHarness& h, const std::string& v) {
    TestPeer& a = Connected(h, "a", v);
    TestPeer& b = Connected(h, "b", v);
    Create(h, a, "ka");
    Join(h, b, "ka");
    ASSERT_TRUE(AllSee(h, {&a}, "entered:2"));
    // The limit lies between the two pauses: the first lasts 100 and stays below it, and the
    // second goes on until the link drops.
    b.client.SetKeepAliveInBackgroundMs(400);
    // A short pause is survived.
    b.client.SetAppPaused(true);
    h.RunFor(100);
    b.client.SetAppPaused(false);
    h.RunFor(50);
    EXPECT_TRUE(b.client.InRoom());
    // A long one drops the link, and the others see the player go.
    b.client.SetAppPaused(true);
    ASSERT_TRUE(h.RunUntil([&] { return !b.connected; }, 5000));
    EXPECT_EQ(b.disconnectCause, DisconnectCause::BackgroundTimeout);
    ASSERT_TRUE(AllSee(h, {&a}, "playerLeft:2"));
    b.client.SetAppPaused(false);
}

void HostilePeersDropOnlyThemselves(RawHarness& h, const std::string& v) {
    TestPeer& a = Connected(h, "a", v);
    TestPeer& b = Connected(h, "b", v);
    a.Watch(4);
    b.Watch(4);
    Create(h, a, "safe");
    Join(h, b, "safe");
    const int32_t aObject = a.client.Instantiate("Human", {}, {});
    ASSERT_TRUE(AllSee(h, {&b}, "instantiated:" + std::to_string(aObject) + ":Human"));

    // With introduce set, the peer first connects and joins the room. Without it, these bytes are
    // the first thing the server gets from that peer.
    struct Attack {
        const char* what;
        bool introduce;
        std::vector<uint8_t> bytes;
    };
    // This message is properly encoded, and only its size is out of bounds: the five arguments
    // alone hold 5000 characters.
    std::vector<uint8_t> oversized = EncodeMessage(
        ClientMessage{RpcRequest{RpcTarget::Others,
                                 0,
                                 4,
                                 "chat",
                                 {std::string(1000, 'x'), std::string(1000, 'x'), std::string(1000, 'x'),
                                  std::string(1000, 'x'), std::string(1000, 'x')}}});
    // The last three entries are well formed and break only the ownership rule. aObject is 1001
    // and belongs to actor 1, and aObject + 5 is 1006, which is still in actor 1's block.
    const std::vector<Attack> attacks{
        {"garbage", true, {0xc1, 0x00, 0xff, 0x13}},
        {"truncated", true, {0x93, 0x09}},
        {"before introduction", false, EncodeMessage(ClientMessage{JoinRoomRequest{"safe"}})},
        {"oversized", true, oversized},
        {"destroy of another's object", true, EncodeMessage(ClientMessage{DestroyRequest{aObject}})},
        {"state of another's object", true, EncodeMessage(ClientMessage{StateRequest{aObject, 1, {}}})},
        {"object in another's block", true,
         EncodeMessage(ClientMessage{InstantiateRequest{aObject + 5, "Human", {}, {}, {}}})},
    };
    int round = 0;
    for (const Attack& attack : attacks) {
        // Each round needs a new raw link, since the one before it was dropped. The waits below
        // poll it inside their conditions, so each check also moves that link along.
        std::unique_ptr<RawPeer> raw = h.AddRawPeer();
        ASSERT_TRUE(h.RunUntil([&] {
            raw->Poll();
            return raw->up;
        })) << attack.what;
        if (attack.introduce) {
            raw->Send(ConnectRequest{PROTOCOL_VERSION, v, "eu", "mallory", ""});
            raw->Send(JoinRoomRequest{"safe"});
            ASSERT_TRUE(h.RunUntil([&] {
                raw->Poll();
                return raw->Last<JoinedRoomEvent>() != nullptr;
            })) << attack.what;
        }
        raw->SendBytes(attack.bytes);
        ASSERT_TRUE(h.RunUntil([&] {
            raw->Poll();
            return raw->down;
        })) << attack.what
            << " did not drop the peer";
        // A peer that was introduced must also be told why it is dropped. For the other one, only
        // the drop itself is checked.
        if (attack.introduce) {
            ASSERT_NE(raw->Last<KickedEvent>(), nullptr) << attack.what;
            EXPECT_EQ(raw->Last<KickedEvent>()->cause, DisconnectCause::ProtocolViolation) << attack.what;
        }
        // The room carries on as before.
        const std::string op = "ping" + std::to_string(round++);
        a.client.Rpc(4, op, RpcTarget::Others);
        ASSERT_TRUE(h.RunUntil([&] { return !b.calls.empty() && b.calls.back().operation == op; }))
            << attack.what;
        EXPECT_TRUE(b.client.Objects().contains(aObject)) << attack.what;
        EXPECT_TRUE(a.client.InRoom() && b.client.InRoom());
    }
    // Most of the raw peers had joined the room, so a count of 2 shows that they were also removed
    // from it.
    EXPECT_EQ(a.client.CurrentRoom().PlayerCount(), 2);
}

} // namespace

const std::vector<Scenario>& AllScenarios() {
    static const std::vector<Scenario> scenarios{
        {"RandomJoinCreatesThenFills", RandomJoinCreatesThenFills},
        {"RandomPressesTogetherShareARoom", RandomPressesTogetherShareARoom},
        {"PrivateRoomByName", PrivateRoomByName},
        {"VersionAndRegionSeparation", VersionAndRegionSeparation},
        {"MasterHandover", MasterHandover},
        {"BufferedReplayAndRemoval", BufferedReplayAndRemoval},
        {"LeaverObjectsDestroyed", LeaverObjectsDestroyed},
        {"OneOrderViaServer", OneOrderViaServer},
        {"PropertiesAndTargets", PropertiesAndTargets},
        {"StateStreamNewestWins", StateStreamNewestWins},
        {"MessageHold", MessageHold},
        {"KeepAliveExpiry", KeepAliveExpiry},
        {"HostilePeersDropOnlyThemselves", HostilePeersDropOnlyThemselves},
        {"AKeptPlaceNeedsItsSecret", AKeptPlaceNeedsItsSecret},
        {"TheLargestRoomIsJoinable", TheLargestRoomIsJoinable},
    };
    return scenarios;
}

} // namespace moorwake::netsvc::test
