// libFuzzer target: the message decoder on any bytes, a bundle opened from any bytes, a room server fed those
// bytes by a peer in a room and by a peer in none, and a peer that claims the place a player left, with or
// without that player's secret.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "netsvc/protocol/Bundle.h"
#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/protocol/MessageSize.h"
#include "netsvc/server/RoomServer.h"
#include "netsvc/transport/LoopbackNetwork.h"

namespace {

using namespace moorwake::netsvc;

// Anything that decodes must encode back to bytes that decode to the same message, of the size the sizer
// tells.
template <typename Message> void CheckRoundTrip(MessageDecoder& decoder, std::span<const uint8_t> bytes) {
    Message message;
    std::string error;
    if (!decoder.Decode(bytes, message, error)) return;
    const std::vector<uint8_t> again = EncodeMessage(message);
    if (again.size() != EncodedSize(message)) std::abort();
    Message decoded;
    if (!decoder.Decode(again, decoded, error) || !(decoded == message)) std::abort();
}

// The bytes as a bundle: one that opens holds only messages that decode, none of them a bundle, and the
// server's writer builds it again to the same bytes from its parts.
void OpenAnyBundle(MessageDecoder& decoder, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> framed{0x92, ServerMessages::NumberOf<BundleEvent>()};
    framed.insert(framed.end(), bytes.begin(), bytes.end());
    ServerMessage message;
    std::string error;
    if (!decoder.Decode(framed, message, error)) return;
    const auto& bundle = std::get<BundleEvent>(message);
    std::vector<ServerMessage> parts;
    if (!OpenBundle(bundle, decoder, parts, error)) return;
    if (parts.size() != bundle.parts.size()) std::abort();
    BundleWriter writer;
    for (const auto& part : bundle.parts)
        writer.Add(part);
    const auto rebuilt = writer.Finish();
    const std::vector<uint8_t> encoded = bundle.parts.size() == 1 ? bundle.parts[0] : EncodeMessage(message);
    if (!std::equal(rebuilt.begin(), rebuilt.end(), encoded.begin(), encoded.end())) std::abort();
    for (const ServerMessage& part : parts)
        if (std::holds_alternative<BundleEvent>(part)) std::abort();
}

// Keeps what the server sent, decoded.
class Recorder final : public TransportHandler {
  public:
    void OnConnected(PeerId) override {}
    void OnDisconnected(PeerId, bool) override {}
    void OnReceived(PeerId, std::span<const uint8_t> bytes) override {
        ServerMessage m;
        std::string error;
        if (!decoder.Decode(bytes, m, error)) std::abort(); // the server only ever sends what decodes
        if (const auto* bundle = std::get_if<BundleEvent>(&m)) {
            std::vector<ServerMessage> parts;
            if (!OpenBundle(*bundle, decoder, parts, error)) std::abort();
            for (ServerMessage& part : parts)
                received.push_back(std::move(part));
            return;
        }
        received.push_back(std::move(m));
    }
    template <typename T> const T* Last() const {
        for (auto it = received.rbegin(); it != received.rend(); ++it)
            if (const T* m = std::get_if<T>(&*it)) return m;
        return nullptr;
    }
    std::vector<ServerMessage> received;

  private:
    MessageDecoder decoder{WireLimits{.maxMessageBytes = MAX_TRANSPORT_MESSAGE_BYTES,
                                      .maxNameBytes = 64,
                                      .maxTextBytes = 1024,
                                      .maxValues = 32,
                                      .maxProperties = 64,
                                      .maxPlayers = 255}};
};

class Setup {
  public:
    Setup() : network([this] { return now; }), server(network.Server(), Settings(), [this] { return now; }) {}

    struct Client {
        std::unique_ptr<ClientTransport> link;
        Recorder seen;
        void Send(const ClientMessage& m) { link->Send(EncodeMessage(m), Delivery::Reliable); }
    };
    Client& Add() {
        clients.push_back(std::make_unique<Client>());
        clients.back()->link = network.CreateClient();
        clients.back()->link->Start();
        return *clients.back();
    }
    void Step(int times = 2) {
        for (int i = 0; i < times; ++i) {
            server.Poll(0);
            for (auto& c : clients)
                c->link->Poll(0, c->seen);
            ++now;
        }
    }
    // The input, split at 0xFF bytes into several messages.
    static void SendPieces(Client& to, std::span<const uint8_t> bytes) {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= bytes.size(); ++i) {
            if (i == bytes.size() || bytes[i] == 0xFF) {
                to.link->Send(bytes.subspan(start, i - start), Delivery::Reliable);
                start = i + 1;
            }
        }
    }

    int64_t now = 0;
    LoopbackNetwork network;
    RoomServer server;
    std::vector<std::unique_ptr<Client>> clients;

  private:
    static ServerSettings Settings() {
        ServerSettings settings;
        settings.seed = 1;
        settings.bundleTickMs = 1; // what the server sends leaves bundled, so its bundles are checked too
        return settings;
    }
};

// A well-behaved peer and a hostile one share a room; the server must survive and keep the good one.
void FeedServer(std::span<const uint8_t> bytes) {
    Setup s;
    auto& good = s.Add();
    auto& bad = s.Add();
    s.Step();
    good.Send(ConnectRequest{PROTOCOL_VERSION, "1", "", "good", ""});
    good.Send(CreateRoomRequest{"r", 6, true, true, false});
    bad.Send(ConnectRequest{PROTOCOL_VERSION, "1", "", "bad", ""});
    bad.Send(JoinRoomRequest{"r"});
    s.Step();
    Setup::SendPieces(bad, bytes);
    s.Step();
    if (s.server.Stats().connectedUsers < 1) std::abort(); // the good peer never pays for the bad one
}

// A peer outside any room sends the bytes while a good peer holds a listed room: matchmaking's requests
// (random, join-or-create, create, join) with whatever names and sizes they carry. The server survives, the
// good peer stays, and no room ever holds more players than it has places.
void FeedMatchmaking(std::span<const uint8_t> bytes) {
    Setup s;
    auto& good = s.Add();
    auto& bad = s.Add();
    s.Step();
    good.Send(ConnectRequest{PROTOCOL_VERSION, "1", "", "good", ""});
    good.Send(JoinOrCreateRandomRequest{"r", 2, true});
    bad.Send(ConnectRequest{PROTOCOL_VERSION, "1", "", "bad", ""});
    s.Step();
    Setup::SendPieces(bad, bytes);
    s.Step(3);
    if (s.server.Stats().connectedUsers < 1) std::abort();
    if (good.seen.Last<JoinedRoomEvent>() == nullptr) std::abort();
    for (const auto& c : s.clients)
        for (const ServerMessage& m : c->seen.received)
            if (const auto* joined = std::get_if<JoinedRoomEvent>(&m);
                joined && joined->players.size() > 2 && joined->name == "r")
                std::abort();
}

// A player leaves its place kept, with an object of its own; another peer names its public user id with the
// secret the first byte picks, then sends the rest. Only the real secret may give the place back.
void ClaimKeptPlace(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    Setup s;
    auto& good = s.Add();
    auto& keeper = s.Add();
    auto& claimer = s.Add();
    s.Step();
    good.Send(ConnectRequest{PROTOCOL_VERSION, "1", "", "good", ""});
    good.Send(CreateRoomRequest{"r", 6, true, true, true});
    s.Step();
    keeper.Send(ConnectRequest{PROTOCOL_VERSION, "1", "", "keeper", "keeper-id"});
    keeper.Send(JoinRoomRequest{"r"});
    keeper.Send(InstantiateRequest{2001, "Human", {}, {}, {}});
    keeper.Send(LeaveRoomRequest{true});
    s.Step();
    const WelcomeEvent* welcome = keeper.seen.Last<WelcomeEvent>();
    const JoinedRoomEvent* kept = keeper.seen.Last<JoinedRoomEvent>();
    if (welcome == nullptr || kept == nullptr) std::abort();
    const std::string realSecret = welcome->secret;
    const int32_t keptActor = kept->localActor;

    std::string secret;
    const uint8_t mode = bytes[0] % 4;
    bytes = bytes.subspan(1);
    if (mode == 0) secret = realSecret;
    if (mode == 2)
        secret = std::string(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 32));
    if (mode == 3) {
        secret = realSecret;
        secret[bytes.empty() ? 0 : bytes[0] % secret.size()] ^= 1;
    }
    claimer.Send(ConnectRequest{PROTOCOL_VERSION, "1", "", "claimer", "keeper-id", false, secret});
    claimer.Send(JoinRoomRequest{"r"});
    Setup::SendPieces(claimer, bytes);
    s.Step(3);
    bool tookThePlace = false;
    for (const ServerMessage& m : claimer.seen.received)
        if (const auto* joined = std::get_if<JoinedRoomEvent>(&m))
            tookThePlace = tookThePlace || joined->localActor == keptActor;
    if (tookThePlace != (secret == realSecret)) std::abort();
    if (s.server.Stats().connectedUsers < 1) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::span<const uint8_t> bytes(data + 1, size - 1);
    MessageDecoder decoder;
    switch (data[0] % 6) {
    case 0:
        CheckRoundTrip<ClientMessage>(decoder, bytes);
        break;
    case 1:
        CheckRoundTrip<ServerMessage>(decoder, bytes);
        break;
    case 2:
        FeedServer(bytes);
        break;
    case 3:
        FeedMatchmaking(bytes);
        break;
    case 4:
        ClaimKeptPlace(bytes);
        break;
    default:
        OpenAnyBundle(decoder, bytes);
        break;
    }
    return 0;
}
