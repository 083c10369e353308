// The ENet endpoints: a peer that connects or leaves must not hold back the datagrams of the others, and a
// client that closes its link must not wait for the server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "netsvc/transport/EnetClientTransport.h"
#include "netsvc/transport/EnetServerTransport.h"

namespace moorwake::netsvc {
namespace {

struct Counting final : TransportHandler {
    void OnConnected(PeerId) override { ++connects; }
    void OnDisconnected(PeerId, bool timedOut) override {
        ++disconnects;
        timeouts += timedOut ? 1 : 0;
    }
    void OnReceived(PeerId, std::span<const uint8_t>) override { ++messages; }
    int connects = 0;
    int disconnects = 0;
    int timeouts = 0;
    int messages = 0;
};

// Services both ends until the client is connected; the server is then idle with nothing queued.
bool Connect(EnetServerTransport& server, EnetClientTransport& client, Counting& serverSide) {
    Counting clientSide;
    if (!client.Start()) return false;
    const int connectsBefore = serverSide.connects;
    for (int i = 0; i < 2000 && (clientSide.connects == 0 || serverSide.connects == connectsBefore); ++i) {
        client.Poll(0, clientSide);
        server.Poll(0, serverSide);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return clientSide.connects == 1 && serverSide.connects == connectsBefore + 1;
}

TEST(EnetServerTransportTest, OnePollTakesEveryWaitingMessageEvenWhenAPeerConnectsFirst) {
    EnetServerTransport server(EnetServerOptions{"127.0.0.1", 0});
    Counting serverSide;
    EnetClientTransport steady(EnetClientOptions{"127.0.0.1", server.Port()});
    ASSERT_TRUE(Connect(server, steady, serverSide));

    // A second peer gets as far as acknowledging the server's answer to its connect: the next datagram in the
    // server's queue completes its connection.
    EnetClientTransport newcomer(EnetClientOptions{"127.0.0.1", server.Port()});
    ASSERT_TRUE(newcomer.Start());
    Counting newcomerSide;
    for (int i = 0; i < 2000 && newcomerSide.connects == 0; ++i) {
        newcomer.Poll(0, newcomerSide);
        server.Flush(); // sends the answer to the connect without taking in what waits
        if (newcomerSide.connects == 0) server.Poll(0, serverSide);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(newcomerSide.connects, 1);
    ASSERT_EQ(serverSide.connects, 1);
    newcomer.Flush(); // the acknowledgement goes out first

    // Then the steady peer's messages, in datagrams of their own behind it.
    constexpr int MESSAGES = 40;
    const std::vector<uint8_t> bytes(600, 0x2A);
    for (int i = 0; i < MESSAGES; ++i) {
        steady.Send(bytes, Delivery::Reliable);
        steady.Flush();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // everything has reached the server's socket

    server.Poll(0, serverSide);
    EXPECT_EQ(serverSide.connects, 2);
    EXPECT_EQ(serverSide.messages, MESSAGES);
}

// Closing does not wait for the server: the closed link goes on delivering its last reliable messages from
// later polls, says goodbye, and a new connection can start on the same transport meanwhile.
TEST(EnetClientTransportTest, AClosedLinkDeliversItsLastMessagesAndSaysGoodbyeWhileANewOneStarts) {
    EnetServerTransport server(EnetServerOptions{"127.0.0.1", 0});
    Counting serverSide;
    EnetClientTransport client(EnetClientOptions{"127.0.0.1", server.Port()});
    ASSERT_TRUE(Connect(server, client, serverSide));

    constexpr int MESSAGES = 30;
    const std::vector<uint8_t> bytes(900, 0x5C);
    for (int i = 0; i < MESSAGES; ++i)
        client.Send(bytes, Delivery::Reliable);
    client.Disconnect();
    ASSERT_TRUE(client.Start());

    Counting clientSide;
    for (int i = 0;
         i < 3000 && (serverSide.disconnects == 0 || serverSide.connects < 2 || clientSide.connects == 0);
         ++i) {
        client.Poll(0, clientSide);
        server.Poll(0, serverSide);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(serverSide.messages, MESSAGES);
    EXPECT_EQ(serverSide.disconnects, 1);
    EXPECT_EQ(serverSide.timeouts, 0);
    EXPECT_EQ(serverSide.connects, 2);
    EXPECT_EQ(clientSide.connects, 1);
    EXPECT_EQ(clientSide.disconnects, 0);
}

} // namespace
} // namespace moorwake::netsvc
