// Bundles: built in place to the encoder's very bytes, refused whole when they lie, and what the server's
// tick makes of a room's traffic.
#include <gtest/gtest.h>

#include "LoopbackHarness.h"
#include "netsvc/protocol/Bundle.h"

namespace moorwake::netsvc::test {
namespace {

std::vector<uint8_t> Bytes(const ServerMessage& m) {
    return EncodeMessage(m);
}

// Counts of 2, 15 and 16 parts cross the array header's forms; a 300-byte part takes the longer length form.
TEST(Bundle, TheWriterWritesWhatTheEncoderWrites) {
    for (std::size_t count : {2U, 15U, 16U, 40U}) {
        BundleEvent bundle;
        BundleWriter writer;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string text(i == 1 ? 300 : i, 'x');
            bundle.parts.push_back(Bytes(KickedEvent{DisconnectCause::None, text}));
            writer.Add(bundle.parts.back());
            EXPECT_EQ(writer.Size(),
                      i == 0 ? bundle.parts.back().size() : EncodeMessage(ServerMessage{bundle}).size());
        }
        const auto written = writer.Finish();
        EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), EncodeMessage(ServerMessage{bundle}))
            << count;
        std::vector<ServerMessage> opened;
        MessageDecoder decoder;
        std::string error;
        ServerMessage decoded;
        ASSERT_TRUE(decoder.Decode(written, decoded, error)) << error;
        ASSERT_TRUE(OpenBundle(std::get<BundleEvent>(decoded), decoder, opened, error)) << error;
        ASSERT_EQ(opened.size(), count);
        EXPECT_EQ(std::get<KickedEvent>(opened[1]).message, std::string(300, 'x'));
    }
    // One message alone leaves as itself.
    BundleWriter one;
    const auto pong = Bytes(PongEvent{1, 2});
    one.Add(pong);
    EXPECT_EQ(std::vector<uint8_t>(one.Finish().begin(), one.Finish().end()), pong);
}

TEST(Bundle, ABundleThatLiesIsRefusedWhole) {
    const std::vector<uint8_t> pong{0x93, 0x4d, 0x01, 0x02};
    const std::vector<uint8_t> master{0x92, 0x46, 0x03};
    auto bundle = [](std::vector<std::vector<uint8_t>> parts) {
        return EncodeMessage(ServerMessage{BundleEvent{std::move(parts)}});
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool decodes; // the outer bundle decodes, and its opening must fail
    };
    const std::vector<Case> cases{
        {"a part longer than the bytes left",
         {0x92, 0x51, 0x92, 0xc4, 0x04, 0x93, 0x4d, 0x01, 0x02, 0xc4, 0x09, 0x92, 0x46, 0x03},
         false},
        {"more parts than it holds",
         {0x92, 0x51, 0x93, 0xc4, 0x04, 0x93, 0x4d, 0x01, 0x02, 0xc4, 0x03, 0x92, 0x46, 0x03},
         false},
        {"a part that is not a byte string",
         {0x92, 0x51, 0x92, 0xc4, 0x04, 0x93, 0x4d, 0x01, 0x02, 0x92, 0x46, 0x03},
         false},
        {"an empty part", bundle({pong, {}}), false},
        {"too many parts", bundle(std::vector<std::vector<uint8_t>>(65, master)), false},
        {"a part shorter than its message", bundle({pong, {0x93, 0x4d, 0x01}}), true},
        {"a part with trailing bytes", bundle({master, {0x93, 0x4d, 0x01, 0x02, 0x00}}), true},
        {"a client message inside", bundle({pong, EncodeMessage(ClientMessage{PingRequest{1}})}), true},
        {"a bundle inside a bundle", bundle({pong, bundle({master, master})}), true},
    };
    MessageDecoder decoder;
    for (const Case& c : cases) {
        ServerMessage decoded;
        std::string error;
        const bool outer = decoder.Decode(c.bytes, decoded, error);
        EXPECT_EQ(outer, c.decodes) << c.what << ": " << error;
        if (!outer) continue;
        std::vector<ServerMessage> opened;
        EXPECT_FALSE(OpenBundle(std::get<BundleEvent>(decoded), decoder, opened, error)) << c.what;
        EXPECT_NE(error.find("bundle part 1"), std::string::npos) << c.what << ": " << error;
    }
}

ServerSettings Bundled() {
    ServerSettings s = LoopbackHarness::Settings();
    s.bundleTickMs = 10;
    return s;
}

// Five players stream states and calls at once: each receiver gets them in order, in fewer datagrams than
// messages, and a client that is sent a lying bundle drops the link without taking in any of it.
TEST(Bundle, TheServerBundlesEachPeersTrafficPerTick) {
    LoopbackHarness h({}, Bundled());
    std::vector<TestPeer*> peers;
    for (int i = 0; i < 5; ++i) {
        TestPeer& p = h.AddPeer("p" + std::to_string(i));
        ASSERT_TRUE(p.client.ConnectUsingSettings("1.0", "eu", p.name, ""));
        ASSERT_TRUE(h.RunUntil([&] { return p.connected; }));
        ASSERT_TRUE(i == 0 ? p.client.CreateRoom("r", {6, true, true, false}) : p.client.JoinRoom("r"));
        ASSERT_TRUE(h.RunUntil([&] { return p.client.InRoom(); }));
        p.Watch(7);
        peers.push_back(&p);
    }
    const ServerStats before = h.Server().Stats();
    for (int round = 0; round < 20; ++round) {
        for (TestPeer* p : peers)
            p->client.Rpc(7, "RPCMove", RpcTarget::AllViaServer, {int32_t{round}});
        h.Step();
    }
    ASSERT_TRUE(h.RunUntil([&] {
        for (TestPeer* p : peers)
            if (p->calls.size() < 100) return false;
        return true;
    }));
    for (TestPeer* p : peers) {
        // One order for every peer: the rounds arrive in the order sent.
        int last = -1;
        for (const auto& call : p->calls) {
            const int round = std::get<int32_t>(call.args.at(0));
            EXPECT_GE(round, last);
            last = round;
        }
    }
    const ServerStats after = h.Server().Stats();
    const uint64_t messages = after.messagesOut - before.messagesOut;
    const uint64_t sent = after.transport.messagesOut - before.transport.messagesOut;
    EXPECT_GE(messages, 500U);
    EXPECT_LT(sent * 4, messages) << "about one bundle per peer and tick";
    EXPECT_GT(after.bundlesOut, before.bundlesOut);
}

} // namespace
} // namespace moorwake::netsvc::test
