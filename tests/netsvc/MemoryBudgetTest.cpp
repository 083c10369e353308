// The room server's memory budgets: what a room or a whole worker would keep beyond its budget is refused
// with BUDGET_EXCEEDED, the peer stays, and memory given back can be used again.
#include <gtest/gtest.h>

#include "LoopbackHarness.h"

namespace moorwake::netsvc::test {
namespace {

constexpr std::size_t CALL_TEXT = 900;

ServerSettings Budgets(std::size_t roomBytes, std::size_t workerBytes) {
    ServerSettings s = LoopbackHarness::Settings();
    s.roomBudgetBytes = roomBytes;
    s.workerBudgetBytes = workerBytes;
    return s;
}

class MemoryBudgetTest : public testing::Test {
  protected:
    TestPeer& InRoom(LoopbackHarness& h, const std::string& name, const std::string& room, bool create,
                     Properties properties = {}) {
        TestPeer& p = h.AddPeer(name);
        p.Watch(1);
        EXPECT_TRUE(p.client.ConnectUsingSettings("1.0", "eu", name, ""));
        EXPECT_TRUE(h.RunUntil([&] { return p.connected; }));
        if (!properties.empty()) p.client.SetLocalPlayerProperties(properties);
        if (create)
            EXPECT_TRUE(p.client.CreateRoom(room, {6, true, true, true}));
        else
            EXPECT_TRUE(p.client.JoinRoom(room));
        EXPECT_TRUE(h.RunUntil([&] { return p.client.InRoom() || p.lastError != 0; }));
        return p;
    }

    // Buffers calls of about a kilobyte until one is refused; how many were kept.
    static int BufferUntilRefused(LoopbackHarness& h, TestPeer& p, int limit = 200) {
        for (int kept = 0; kept < limit; ++kept) {
            p.lastError = 0;
            p.client.Rpc(1, "RPCChunk", RpcTarget::AllBufferedViaServer, {std::string(CALL_TEXT, 'x')});
            h.RunFor(20); // under the operation rate
            if (p.lastError != 0) return kept;
        }
        return limit;
    }
};

TEST_F(MemoryBudgetTest, ARoomRefusesWhatItsBudgetCannotKeepAndTakesMoreOnceFreed) {
    LoopbackHarness h({}, Budgets(24 * 1024, 64 * 1024 * 1024));
    TestPeer& a = InRoom(h, "a", "r", true);
    const uint64_t retainedBefore = h.Server().Stats().retainedBytes;
    const int kept = BufferUntilRefused(h, a);
    EXPECT_EQ(a.lastError, error_code::BUDGET_EXCEEDED);
    EXPECT_GE(kept, 15);
    EXPECT_LE(kept, 25) << "each call keeps about a kilobyte of the room's 24";
    EXPECT_TRUE(a.connected) << "a refusal drops no one";
    EXPECT_GT(h.Server().Stats().retainedBytes, retainedBefore + kept * CALL_TEXT);
    EXPECT_EQ(h.Server().Stats().budgetRefusals, 1U);

    // Unbuffered calls still go, and a joiner still gets the calls the room kept.
    TestPeer& b = InRoom(h, "b", "r", false);
    ASSERT_TRUE(b.client.InRoom());
    EXPECT_TRUE(h.RunUntil([&] { return b.calls.size() == static_cast<std::size_t>(kept); }));
    // A joiner whose properties the room cannot keep is refused the same way.
    TestPeer& heavy =
        InRoom(h, "heavy", "r", false, {{"bio", std::string(1000, 'y')}, {"motto", std::string(1000, 'z')}});
    EXPECT_EQ(heavy.lastError, error_code::BUDGET_EXCEEDED);
    EXPECT_FALSE(heavy.client.InRoom());

    ASSERT_TRUE(a.client.RemoveBufferedCalls(1));
    h.RunFor(50);
    EXPECT_EQ(BufferUntilRefused(h, a), kept) << "the freed bytes are counted back";
}

TEST_F(MemoryBudgetTest, AWorkerRefusesWhatItsRoomsTogetherCannotKeep) {
    // Each room could keep 40 KiB, the worker only 48 KiB for everything.
    LoopbackHarness h({}, Budgets(40 * 1024, 48 * 1024));
    TestPeer& a = InRoom(h, "a", "first", true);
    TestPeer& b = InRoom(h, "b", "second", true);
    EXPECT_EQ(BufferUntilRefused(h, a, 30), 30);
    // About 30 of the worker's 48 KiB are taken: the second room gets what is left, far less than its own 40.
    const int keptSecond = BufferUntilRefused(h, b);
    EXPECT_EQ(b.lastError, error_code::BUDGET_EXCEEDED);
    EXPECT_GE(keptSecond, 10);
    EXPECT_LE(keptSecond, 18);

    // The first room goes away with its calls: the second may keep more.
    a.client.Disconnect();
    ASSERT_TRUE(h.RunUntil([&] { return h.Server().Stats().rooms == 1; }));
    EXPECT_GE(BufferUntilRefused(h, b, 10), 10);

    // Nothing stays counted once everyone is gone, a place kept inactive and then expired included.
    ASSERT_TRUE(b.client.LeaveRoom(true));
    ASSERT_TRUE(h.RunUntil([&] { return b.Saw("left"); }));
    b.client.Disconnect();
    ASSERT_TRUE(h.RunUntil([&] { return h.Server().Stats().rooms == 0 && h.Server().Stats().peers == 0; }));
    EXPECT_EQ(h.Server().Stats().retainedBytes, 0U);
}

} // namespace
} // namespace moorwake::netsvc::test
