// libFuzzer target: the message decoder on any bytes, and a room server fed those bytes by a peer in a room.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/server/RoomServer.h"
#include "netsvc/transport/LoopbackNetwork.h"

namespace {

using namespace moorwake::netsvc;

// Anything that decodes must encode back to bytes that decode to the same message.
template <typename Message> void CheckRoundTrip(MessageDecoder& decoder, std::span<const uint8_t> bytes) {
    Message message;
    std::string error;
    if (!decoder.Decode(bytes, message, error)) return;
    Message again;
    if (!decoder.Decode(EncodeMessage(message), again, error) || !(again == message)) std::abort();
}

class NullHandler final : public TransportHandler {
  public:
    void OnConnected(PeerId) override {}
    void OnDisconnected(PeerId, bool) override {}
    void OnReceived(PeerId, std::span<const uint8_t>) override {}
};

// A well-behaved peer and a hostile one share a room; the server must survive and keep the good one.
void FeedServer(std::span<const uint8_t> bytes) {
    int64_t now = 0;
    LoopbackNetwork network([&now] { return now; });
    ServerSettings settings;
    settings.seed = 1;
    RoomServer server(network.Server(), settings, [&now] { return now; });
    NullHandler handler;
    auto good = network.CreateClient();
    auto bad = network.CreateClient();
    good->Start();
    bad->Start();
    auto step = [&] {
        server.Poll(0);
        good->Poll(0, handler);
        bad->Poll(0, handler);
        ++now;
    };
    step();
    step();
    good->Send(EncodeMessage(ClientMessage{ConnectRequest{PROTOCOL_VERSION, "1", "", "good", ""}}),
               Delivery::Reliable);
    good->Send(EncodeMessage(ClientMessage{CreateRoomRequest{"r", 6, true, true, false}}),
               Delivery::Reliable);
    bad->Send(EncodeMessage(ClientMessage{ConnectRequest{PROTOCOL_VERSION, "1", "", "bad", ""}}),
              Delivery::Reliable);
    bad->Send(EncodeMessage(ClientMessage{JoinRoomRequest{"r"}}), Delivery::Reliable);
    step();
    step();
    // The input, split at 0xFF bytes into several messages.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == 0xFF) {
            bad->Send(bytes.subspan(start, i - start), Delivery::Reliable);
            start = i + 1;
        }
    }
    step();
    step();
    if (server.Stats().connectedUsers < 1) std::abort(); // the good peer never pays for the bad one
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::span<const uint8_t> bytes(data + 1, size - 1);
    MessageDecoder decoder;
    switch (data[0] % 3) {
    case 0:
        CheckRoundTrip<ClientMessage>(decoder, bytes);
        break;
    case 1:
        CheckRoundTrip<ServerMessage>(decoder, bytes);
        break;
    default:
        FeedServer(bytes);
        break;
    }
    return 0;
}
