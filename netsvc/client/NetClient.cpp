// NetClient: the link, the inbox that Service drains on the main thread, and the operations the game sends.
#include "netsvc/client/NetClient.h"

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

#include "netsvc/protocol/Bundle.h"

namespace moorwake::netsvc {
namespace {

// Runs the link to the room server from the main thread's Service call, with an optional helper
// thread pumping it while the app is paused. Transport callbacks, raised inside Poll with the
// mutex held, put messages and link losses into the inbox; Service then takes them out one at a
// time and delivers them without the lock. Outgoing messages are encoded in Send and go to the
// transport at once or wait in the outbox for the next flush. Room operations check the client
// state first and move it on only once Send has accepted the request.
constexpr int64_t BACKGROUND_PUMP_MS = 20;

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

NetClient::NetClient(std::unique_ptr<ClientTransport> transportIn, NetClientSettings settingsIn)
    : settings(std::move(settingsIn)), decoder(settings.wire), transport(std::move(transportIn)) {
    // Now calls the clock without testing it, so an empty one is replaced here.
    if (!settings.clock) settings.clock = SteadyMs;
}

NetClient::~NetClient() {
    // Joined before the lock is taken: the helper thread locks the mutex on its passes, so waiting
    // for it while holding the mutex could block forever.
    StopBackground();
    std::lock_guard lock(mutex);
    if (linkUp) {
        FlushOutboxLocked();
        transport->Disconnect();
    }
}

void NetClient::Log(const std::string& line) const {
    if (settings.log)
        settings.log(line);
    else
        spdlog::warn("netsvc client: {}", line);
}

// ---- the link (called from Poll with the mutex held) ----

void NetClient::OnConnected(PeerId) {
    linkUp = true;
    // Handed straight to the transport rather than through Send, which would try to lock the mutex
    // that Poll's caller already holds.
    EncodeMessage(ClientMessage{pendingConnect}, scratch);
    transport->Send(scratch, Delivery::Reliable);
}

void NetClient::OnDisconnected(PeerId, bool) {
    linkUp = false;
    inbox.push_back(Incoming{std::nullopt, DisconnectCause::Timeout});
}

void NetClient::OnReceived(PeerId, std::span<const uint8_t> bytes) {
    ServerMessage message;
    std::string error;
    bool decoded = decoder.Decode(bytes, message, error);
    // A bundle is opened whole before any of it is taken in: one that lies about a part takes nothing in.
    if (decoded && std::holds_alternative<BundleEvent>(message))
        decoded = OpenBundle(std::get<BundleEvent>(message), decoder, unbundled, error);
    else if (decoded)
        unbundled.assign(1, std::move(message));
    if (!decoded) {
        Log("dropping the connection: undecodable message from the server: " + error);
        transport->Disconnect();
        linkUp = false;
        inbox.push_back(Incoming{std::nullopt, DisconnectCause::ProtocolViolation});
        return;
    }
    messagesReceived += unbundled.size();
    for (ServerMessage& m : unbundled) {
        if (const auto* pong = std::get_if<PongEvent>(&m)) {
            // Timed at arrival, not at delivery, so a held inbox does not skew the clock.
            clockSync.AddSample(pong->clientTimeMs, pong->serverTimeMs, Now());
            continue;
        }
        inbox.push_back(Incoming{std::move(m), DisconnectCause::None});
    }
}

// Both threads use this, with the mutex held. The link is dropped only past the limit: paused at
// 12000 with a limit of 5000, a pump at 17000 keeps it and one at 17001 ends it.
void NetClient::PumpLocked() {
    if (transport) transport->Poll(0, *this);
    if (linkUp && paused && Now() - pausedSinceMs > settings.keepAliveInBackgroundMs) {
        FlushOutboxLocked();
        transport->Disconnect();
        linkUp = false;
        inbox.push_back(Incoming{std::nullopt, DisconnectCause::BackgroundTimeout});
    }
}

// With the link down the queued messages are discarded, not kept for the next connection.
void NetClient::FlushOutboxLocked() {
    if (linkUp)
        for (auto& [bytes, delivery] : outbox)
            transport->Send(bytes, delivery);
    outbox.clear();
    if (linkUp) transport->Flush();
}

bool NetClient::Send(const ClientMessage& message, Delivery delivery) {
    std::vector<uint8_t> bytes = EncodeMessage(message);
    std::lock_guard lock(mutex);
    if (!linkUp) return false;
    if (settings.sendRate <= 0)
        transport->Send(bytes, delivery);
    else
        outbox.emplace_back(std::move(bytes), delivery);
    return true;
}

void NetClient::SendOutgoingCommands() {
    std::lock_guard lock(mutex);
    FlushOutboxLocked();
}

// ---- the frame ----

void NetClient::Service() {
    const int64_t now = Now();
    {
        std::lock_guard lock(mutex);
        PumpLocked();
        if (linkUp && state != ClientState::Connecting && now >= nextPingMs) {
            nextPingMs = now + settings.pingIntervalMs;
            EncodeMessage(ClientMessage{PingRequest{now}}, scratch);
            transport->Send(scratch, Delivery::Reliable);
        }
    }
    // The hold is tested before each message, so a callback that turns it on stops delivery right
    // there and the rest stays queued.
    while (!held) {
        Incoming incoming;
        {
            std::lock_guard lock(mutex);
            if (inbox.empty()) break;
            incoming = std::move(inbox.front());
            inbox.pop_front();
        }
        // Delivered with the mutex released, because callbacks may call Send or ServerTimestampMs,
        // which lock it, and std::mutex is not recursive.
        Deliver(incoming);
    }
    WriteStates();
    std::lock_guard lock(mutex);
    if (settings.sendRate <= 0 || now >= nextSendMs) {
        FlushOutboxLocked();
        // A rate of 20 gives 50 ms between flushes; above 1000 the division gives 0 and each frame
        // flushes.
        nextSendMs = now + (settings.sendRate > 0 ? 1000 / settings.sendRate : 0);
    }
}

// Only delivery stops: Service goes on polling, pinging and flushing during a hold.
void NetClient::SetMessageHold(bool hold) {
    held = hold;
}

void NetClient::SetAppPaused(bool nowPaused) {
    if (nowPaused == paused) return;
    if (nowPaused) {
        pausedSinceMs = Now();
        paused = true;
        if (settings.backgroundThread) {
            stopBackground = false;
            background = std::thread([this] { BackgroundLoop(); });
        }
        return;
    }
    // The helper thread is joined first, then the pump runs while paused is still true. PumpLocked
    // tests that flag, so clearing it earlier would skip the expiry check.
    StopBackground();
    std::lock_guard lock(mutex);
    PumpLocked(); // expires the link when the pause outlasted the keep-alive time
    paused = false;
}

void NetClient::BackgroundLoop() {
    while (!stopBackground) {
        std::this_thread::sleep_for(std::chrono::milliseconds(BACKGROUND_PUMP_MS));
        std::lock_guard lock(mutex);
        PumpLocked();
        FlushOutboxLocked();
        if (!linkUp) return;
    }
}

// Must be called without the mutex held. It can block for about a pump interval, since the flag is
// read only between sleeps, and does not wait if no thread was started.
void NetClient::StopBackground() {
    stopBackground = true;
    if (background.joinable()) background.join();
}

// ---- connection and rooms ----

bool NetClient::ConnectUsingSettings(const std::string& appVersion, const std::string& regionName,
                                     const std::string& nick, const std::string& user) {
    if (state != ClientState::Disconnected) return false;
    // The secret goes out only with the user id it belongs to; a different or empty user sends an
    // empty one.
    std::string ownSecret = !user.empty() && user == userId ? secret : std::string();
    pendingConnect =
        ConnectRequest{PROTOCOL_VERSION, appVersion, regionName, nick, user, false, std::move(ownSecret)};
    nickname = nick;
    redirects = 0;
    redirecting = false;
    state = ClientState::Connecting;
    std::lock_guard lock(mutex);
    inbox.clear();
    outbox.clear();
    // A failed start still returns true and reaches the game as a queued ConnectFailed.
    if (!transport->Start()) inbox.push_back(Incoming{std::nullopt, DisconnectCause::ConnectFailed});
    return true;
}

void NetClient::Disconnect() {
    if (state == ClientState::Disconnected) return;
    std::lock_guard lock(mutex);
    FlushOutboxLocked();
    transport->Disconnect();
    linkUp = false;
    inbox.push_back(Incoming{std::nullopt, DisconnectCause::ClientRequest});
}

bool NetClient::SetNickname(const std::string& nick) {
    if (InRoom() || state == ClientState::Joining) return false;
    nickname = nick;
    if (state == ClientState::Connecting) {
        std::lock_guard lock(mutex);
        pendingConnect.nickname = nick;
        return true;
    }
    return IsConnected() && Send(SetNicknameRequest{nick});
}

// Sends first and records after, so a refused request leaves the state and the earlier roomRequest
// untouched. Joining then blocks a second request until the state is ConnectedToMaster again.
bool NetClient::SendRoomRequest(ClientMessage request) {
    if (state != ClientState::ConnectedToMaster || !Send(request)) return false;
    roomRequest = std::move(request);
    redirects = 0;
    randomViaRedirect = false;
    state = ClientState::Joining;
    return true;
}

bool NetClient::JoinRandomRoom() {
    return SendRoomRequest(JoinRandomRequest{});
}

bool NetClient::JoinOrCreateRandomRoom(const std::string& name, const RoomOptions& options) {
    return SendRoomRequest(JoinOrCreateRandomRequest{name, options.maxPlayers, options.publishUserId});
}

bool NetClient::CreateRoom(const std::string& name, const RoomOptions& options) {
    return SendRoomRequest(CreateRoomRequest{name, options.maxPlayers, options.isVisible, options.isOpen,
                                             options.publishUserId});
}

bool NetClient::JoinRoom(const std::string& name) {
    return SendRoomRequest(JoinRoomRequest{name});
}

bool NetClient::LeaveRoom(bool keepInactive) {
    if (state != ClientState::InRoom || !Send(LeaveRoomRequest{keepInactive})) return false;
    state = ClientState::Leaving;
    return true;
}

bool NetClient::SetMasterClient(int32_t actor) {
    return IsMasterClient() && Send(SetMasterRequest{actor});
}

bool NetClient::SetRoomOpen(bool open) {
    return IsMasterClient() && Send(SetRoomFlagsRequest{SetRoomFlagsRequest::OPEN, open, room.isVisible});
}

bool NetClient::SetRoomVisible(bool visible) {
    return IsMasterClient() && Send(SetRoomFlagsRequest{SetRoomFlagsRequest::VISIBLE, room.isOpen, visible});
}

bool NetClient::SetLocalPlayerProperties(const Properties& properties) {
    return IsConnected() && Send(SetPropertiesRequest{properties});
}

// ---- calls, objects, state ----

void NetClient::RegisterView(int32_t viewId, ViewHandler handler) {
    views[viewId] = std::move(handler);
}
void NetClient::UnregisterView(int32_t viewId) {
    views.erase(viewId);
}

bool NetClient::Rpc(int32_t viewId, const std::string& operation, RpcTarget target, ValueList args) {
    if (!InRoom() || target == RpcTarget::Player) return false;
    // The local call gets a copy of args because the request moves from it afterwards. It stays
    // done even if Send then fails.
    if (target == RpcTarget::All || target == RpcTarget::AllBuffered)
        DispatchCall(RpcCall{viewId, operation, args, localActor, ServerTimestampMs()});
    return Send(RpcRequest{target, 0, viewId, operation, std::move(args)});
}

bool NetClient::RpcToPlayer(int32_t viewId, const std::string& operation, int32_t actor, ValueList args) {
    return InRoom() && Send(RpcRequest{RpcTarget::Player, actor, viewId, operation, std::move(args)});
}

bool NetClient::RemoveBufferedCalls(int32_t viewId) {
    return InRoom() && Send(RemoveBufferedRequest{RemoveBufferedRequest::Kind::View, viewId});
}

bool NetClient::RemoveBufferedCallsOfPlayer(int32_t actor) {
    return InRoom() && Send(RemoveBufferedRequest{RemoveBufferedRequest::Kind::Player, actor});
}

int32_t NetClient::Instantiate(const std::string& prefab, const Vec3& position, const Quat& rotation,
                               ValueList data) {
    // The upper bound keeps localActor * VIEW_ID_BLOCK plus an index within int32_t.
    if (!InRoom() || localActor <= 0 || localActor >= std::numeric_limits<int32_t>::max() / VIEW_ID_BLOCK - 1)
        return 0;
    const int32_t base = localActor * VIEW_ID_BLOCK;
    int32_t viewId = 0;
    for (int tries = 1; tries < VIEW_ID_BLOCK && viewId == 0; ++tries) {
        const int32_t candidate = base + nextViewIndex;
        // Cycles through 1 to VIEW_ID_BLOCK - 1, never 0: were the block 1000, 998 would lead to
        // 999, and 999 to 999 % 999 + 1 = 1. The loop tries each index once, so ids still in use
        // are skipped and a full block gives 0.
        nextViewIndex = nextViewIndex % (VIEW_ID_BLOCK - 1) + 1;
        if (!objects.contains(candidate)) viewId = candidate;
    }
    if (viewId == 0) return 0;
    NetObjectInfo info{viewId, localActor, prefab, position, rotation, data, ServerTimestampMs()};
    objects[viewId] = info;
    Send(InstantiateRequest{viewId, prefab, position, rotation, std::move(data)});
    return viewId;
}

bool NetClient::Destroy(int32_t viewId) {
    auto it = objects.find(viewId);
    if (!InRoom() || it == objects.end() || it->second.ownerActor != localActor) return false;
    objects.erase(it);
    nextStateSequence.erase(viewId);
    return Send(DestroyRequest{viewId});
}

bool NetClient::SendState(int32_t viewId, ValueList values) {
    if (!InRoom() || !IsMine(viewId)) return false;
    // The first state of a view gets 1. States travel unreliably, so the number is what shows
    // their order.
    const uint32_t sequence = ++nextStateSequence[viewId];
    return Send(StateRequest{viewId, sequence, std::move(values)}, Delivery::Unreliable);
}

void NetClient::WriteStates() {
    const int64_t now = Now();
    if (!InRoom() || settings.serializationRate <= 0 || now < nextSerializeMs) return;
    nextSerializeMs = now + 1000 / settings.serializationRate;
    // A writeState handler must not register or remove views: that can invalidate the iterator
    // this loop stands on.
    for (auto& [viewId, handler] : views) {
        if (!handler.writeState || !IsMine(viewId)) continue;
        ValueList values;
        if (handler.writeState(values)) SendState(viewId, std::move(values));
    }
}

bool NetClient::IsMine(int32_t viewId) const {
    // Instantiate gives out ids from VIEW_ID_BLOCK upwards, so the ids below it have no owning
    // actor and belong to whoever is master at the moment.
    if (viewId > 0 && viewId < VIEW_ID_BLOCK) return IsMasterClient();
    auto it = objects.find(viewId);
    return it != objects.end() && it->second.ownerActor == localActor;
}

// The pointer leads into room.players and is valid only until that list changes.
const Player* NetClient::FindPlayer(int32_t actor) const {
    for (const Player& p : room.players)
        if (p.actorNumber == actor) return &p;
    return nullptr;
}

Player* NetClient::MutablePlayer(int32_t actor) {
    for (Player& p : room.players)
        if (p.actorNumber == actor) return &p;
    return nullptr;
}

// Locks the mutex, so code that already holds it must not call this.
int64_t NetClient::ServerTimestampMs() const {
    std::lock_guard lock(mutex);
    return clockSync.ServerTime(Now());
}

uint64_t NetClient::MessagesReceived() const {
    std::lock_guard lock(mutex);
    return messagesReceived;
}

const TransportStats NetClient::TransportCounters() const {
    std::lock_guard lock(mutex);
    return transport->Stats();
}

} // namespace moorwake::netsvc
