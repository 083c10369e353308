// Steps the scenarios share: connect, create, join, and wait for what every peer should see.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Scenarios.h"

namespace moorwake::netsvc::test {

// Each step sends a request and then runs the harness until the peer's recorded state shows the
// answer. Connected and FailureOf return a value, so they check with EXPECT and carry on after a
// failure. Create and Join check with ASSERT, which returns from the step alone and not from the
// scenario that called it.
inline constexpr int ROOM_SIZE = 6;

inline TestPeer& Connected(RawHarness& h, const std::string& name, const std::string& version,
                           const std::string& region = "eu", NetClientSettings settings = {}) {
    TestPeer& p = h.AddPeer(name, std::move(settings));
    EXPECT_TRUE(p.client.ConnectUsingSettings(version, region, name, "user-" + name));
    EXPECT_TRUE(h.RunUntil([&] { return p.connected; })) << name << " did not connect";
    return p;
}

inline void Create(RawHarness& h, TestPeer& p, const std::string& room,
                   RoomOptions options = {ROOM_SIZE, true, true, true}) {
    ASSERT_TRUE(p.client.CreateRoom(room, options));
    ASSERT_TRUE(h.RunUntil([&] { return p.client.InRoom(); })) << p.name << " could not create " << room;
}

inline void Join(RawHarness& h, TestPeer& p, const std::string& room) {
    ASSERT_TRUE(p.client.JoinRoom(room));
    ASSERT_TRUE(h.RunUntil([&] { return p.client.InRoom(); })) << p.name << " could not join " << room;
}

// lastError is cleared first, so a code left by an earlier failure cannot end the wait. The result
// is 0 when no failure arrives in time.
inline int32_t FailureOf(RawHarness& h, TestPeer& p, const std::function<bool()>& send) {
    p.lastError = 0;
    EXPECT_TRUE(send());
    EXPECT_TRUE(h.RunUntil([&] { return p.lastError != 0; }));
    return p.lastError;
}

// Recorded events stay recorded, so one that arrived before this call counts at once. A second
// occurrence of the same text cannot be waited for this way.
inline bool AllSee(RawHarness& h, const std::vector<TestPeer*>& peers, const std::string& event) {
    return h.RunUntil(
        [&] { return std::all_of(peers.begin(), peers.end(), [&](TestPeer* p) { return p->Saw(event); }); });
}

// In JoinScenarios.cpp.
void AKeptPlaceNeedsItsSecret(RawHarness& h, const std::string& v);
void TheLargestRoomIsJoinable(RawHarness& h, const std::string& v);

} // namespace moorwake::netsvc::test
