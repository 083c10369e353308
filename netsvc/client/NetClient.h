// The game's connection to the room server: operations to send, and callbacks delivered in Service on the
// main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "netsvc/client/ClockSync.h"
#include "netsvc/client/NetClientListener.h"
#include "netsvc/client/NetClientSettings.h"
#include "netsvc/client/NetTypes.h"
#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/protocol/Transport.h"

namespace moorwake::netsvc {

enum class ClientState : uint8_t { Disconnected, Connecting, ConnectedToMaster, Joining, InRoom, Leaving };

// The handlers of one network identity (view id).
struct ViewHandler {
    // Returns false when the operation is unknown to this view: the call is dropped with a log line.
    std::function<bool(const RpcCall&)> onCall;
    std::function<void(const StateUpdate&)> onState;
    // Called at the serialization rate on the owner's peer; returns false when there is nothing to send.
    std::function<bool(ValueList&)> writeState;
};

class NetClient final : private TransportHandler {
  public:
    explicit NetClient(std::unique_ptr<ClientTransport> transport, NetClientSettings settings = {});
    ~NetClient() override;
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    void SetListener(NetClientListener* listener) { this->listener = listener; }

    // Called once per frame by the network poll: takes in what arrived and delivers every callback and call
    // queued since the last call, in arrival order, unless the message hold is on.
    void Service();
    // While on, arrived messages stay queued (a scene is loading); released, they are delivered in order.
    void SetMessageHold(bool hold);
    bool IsMessageHeld() const { return held; }
    // Paused longer than the keep-alive time, the connection is dropped with BackgroundTimeout.
    void SetAppPaused(bool paused);
    void SetKeepAliveInBackgroundMs(int64_t ms) { settings.keepAliveInBackgroundMs = ms; }
    void SetSendRate(int perSecond) { settings.sendRate = perSecond; }
    void SetSerializationRate(int perSecond) { settings.serializationRate = perSecond; }
    // Hands queued messages to the transport now, whatever the send rate.
    void SendOutgoingCommands();

    bool ConnectUsingSettings(const std::string& appVersion, const std::string& region,
                              const std::string& nickname, const std::string& userId);
    void Disconnect();
    bool SetNickname(const std::string& nickname);

    bool JoinRandomRoom();
    // Joins the listed open room with the most players and a free place, or makes the listed open room
    // `name` (empty: the server names it) when there is none: one decision of the server, so players who
    // press together land together. Failures arrive as OnJoinRandomFailed.
    bool JoinOrCreateRandomRoom(const std::string& name, const RoomOptions& options);
    bool CreateRoom(const std::string& name, const RoomOptions& options);
    bool JoinRoom(const std::string& name);
    bool LeaveRoom(bool keepInactive = false);

    bool SetMasterClient(int32_t actor);
    bool SetRoomOpen(bool open);
    bool SetRoomVisible(bool visible);
    bool SetLocalPlayerProperties(const Properties& properties);

    void RegisterView(int32_t viewId, ViewHandler handler);
    void UnregisterView(int32_t viewId);
    // Targets All, AllBuffered run the call here at once, before sending it.
    bool Rpc(int32_t viewId, const std::string& operation, RpcTarget target, ValueList args = {});
    bool RpcToPlayer(int32_t viewId, const std::string& operation, int32_t actor, ValueList args = {});
    bool RemoveBufferedCalls(int32_t viewId);
    bool RemoveBufferedCallsOfPlayer(int32_t actor);
    // Returns the new object's view id (0 when not in a room or out of ids); the game creates its own copy.
    int32_t Instantiate(const std::string& prefab, const Vec3& position, const Quat& rotation,
                        ValueList data = {});
    bool Destroy(int32_t viewId);
    bool SendState(int32_t viewId, ValueList values);

    ClientState State() const { return state; }
    bool IsConnected() const {
        return state != ClientState::Disconnected && state != ClientState::Connecting;
    }
    bool InRoom() const { return state == ClientState::InRoom; }
    bool IsMasterClient() const { return InRoom() && room.masterClientActor == localActor; }
    const std::string& UserId() const { return userId; }
    const std::string& Region() const { return region; }
    const std::string& Nickname() const { return nickname; }
    int32_t LocalActor() const { return localActor; }
    const RoomInfo& CurrentRoom() const { return room; }
    const Player* LocalPlayer() const { return FindPlayer(localActor); }
    const Player* FindPlayer(int32_t actor) const;
    const std::unordered_map<int32_t, NetObjectInfo>& Objects() const { return objects; }
    bool IsMine(int32_t viewId) const;
    // The server clock in milliseconds, estimated from round trips.
    int64_t ServerTimestampMs() const;
    int64_t RoundTripMs() const { return clockSync.RoundTripMs(); }
    const TransportStats TransportCounters() const;
    // Server messages taken in, each part of a bundle counted.
    uint64_t MessagesReceived() const;

  private:
    struct Incoming {
        std::optional<ServerMessage> message; // none: the link went down
        DisconnectCause cause = DisconnectCause::None;
    };

    void OnConnected(PeerId) override;
    void OnDisconnected(PeerId, bool timedOut) override;
    void OnReceived(PeerId, std::span<const uint8_t> bytes) override;

    void PumpLocked();
    void Deliver(Incoming& incoming);
    void Apply(ServerMessage& message);
    void Apply(OperationFailedEvent& m);
    void Apply(JoinedRoomEvent& m);
    void Apply(PlayerLeftEvent& m);
    void Apply(RpcEvent& m);
    void Apply(StateEvent& m);
    void Apply(RedirectEvent& m);
    bool SendRoomRequest(ClientMessage request);
    void EnterDisconnected(DisconnectCause cause);
    void DispatchCall(const RpcCall& call);
    void WriteStates();
    bool Send(const ClientMessage& message, Delivery delivery = Delivery::Reliable);
    void FlushOutboxLocked();
    void BackgroundLoop();
    void StopBackground();
    void Log(const std::string& line) const;
    void RefreshMasterFlags();
    Player* MutablePlayer(int32_t actor);
    int64_t Now() const { return settings.clock(); }

    NetClientSettings settings;
    NetClientListener* listener = nullptr;
    MessageDecoder decoder;

    // Guards the transport, the inbox and the outbox: the keep-alive thread touches them while paused.
    mutable std::mutex mutex;
    std::unique_ptr<ClientTransport> transport;
    std::deque<Incoming> inbox;
    std::vector<std::pair<std::vector<uint8_t>, Delivery>> outbox;
    std::vector<uint8_t> scratch;
    std::vector<ServerMessage> unbundled;
    uint64_t messagesReceived = 0;
    ConnectRequest pendingConnect;
    bool linkUp = false;
    bool kicked = false;
    ClockSync clockSync;
    int64_t nextPingMs = 0;

    std::atomic<bool> paused{false};
    std::atomic<int64_t> pausedSinceMs{0};
    std::thread background;
    std::atomic<bool> stopBackground{false};

    bool held = false;
    ClientState state = ClientState::Disconnected;
    std::string userId;
    // Given with userId by the server; presented again when connecting as the same user, so that a place the
    // room kept for this player is given back to it and to no one else. Never logged.
    std::string secret;
    std::string region;
    std::string nickname;
    int32_t localActor = 0;
    std::vector<PlayerInfo> joiningPlayers; // the room's players that arrived ahead of its JoinedRoomEvent
    RoomInfo room;
    std::unordered_map<int32_t, NetObjectInfo> objects;
    std::unordered_map<int32_t, ViewHandler> views;
    std::unordered_map<int32_t, uint32_t> lastStateSequence; // received, per view
    std::unordered_map<int32_t, uint32_t> nextStateSequence; // sent, per view
    int32_t nextViewIndex = 1;
    // The last join or create, repeated on the worker a redirect names.
    std::optional<ClientMessage> roomRequest;
    int redirects = 0;
    bool redirecting = false;       // on the way to another worker with roomRequest
    bool randomViaRedirect = false; // a random join became a join by name on another worker
    int64_t nextSendMs = 0;
    int64_t nextSerializeMs = 0;
};

} // namespace moorwake::netsvc
