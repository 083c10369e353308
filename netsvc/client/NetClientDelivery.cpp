// NetClient's delivery: applies each arrived message to the client's view of the room, then calls the
// listener.
#include <algorithm>

#include "netsvc/client/NetClient.h"

namespace moorwake::netsvc {
namespace {

// Turns each arrived message into a change of the client's view of the room, then reports it, so a
// callback finds the state already updated. Deliver takes a message or the end of the link; the
// visit handles small events in place and passes larger ones to their own Apply. The client state
// decides what is accepted: events about players, objects, calls and object state are ignored
// outside a room. The mutex is held for the link, its queues and the clock, and released before
// any callback. Calls and object states go to handlers registered per view instead of the
// listener.
Player ToPlayer(const PlayerInfo& info, int32_t localActor, int32_t masterActor) {
    return Player{
        info.actor,    info.nickname,  info.userId, info.actor == masterActor, info.actor == localActor,
        info.inactive, info.properties};
}

// Sequence numbers wrap; a state is newer when it is ahead by less than half the range.
bool IsNewer(uint32_t sequence, uint32_t last) {
    // With last 0xFFFFFFFF and sequence 1 the unsigned difference is 2, so the state is newer; the
    // other way round it reads as -2 and is stale. Equal numbers give 0, so a duplicate is not
    // newer.
    return static_cast<int32_t>(sequence - last) > 0;
}

} // namespace

void NetClient::Deliver(Incoming& incoming) {
    if (incoming.message) {
        Apply(*incoming.message);
        return;
    }
    // A disconnect that was already reported, such as a kick, must not reach the listener again
    // when the link's own end arrives.
    if (state == ClientState::Disconnected) return;
    DisconnectCause cause = incoming.cause;
    // Running out of time while still connecting is told to the game as a failed connect; in other
    // states the cause stays Timeout.
    if (cause == DisconnectCause::Timeout && state == ClientState::Connecting)
        cause = DisconnectCause::ConnectFailed;
    EnterDisconnected(cause);
}

void NetClient::EnterDisconnected(DisconnectCause cause) {
    {
        // The scope ends before the listener is called, so the callback does not run with the
        // mutex held. linkUp is already false after a redirect that could not start, and the
        // transport is then not told to disconnect.
        std::lock_guard lock(mutex);
        if (linkUp) transport->Disconnect();
        linkUp = false;
        outbox.clear();
    }
    state = ClientState::Disconnected;
    room = RoomInfo{};
    joiningPlayers.clear();
    localActor = 0;
    objects.clear();
    lastStateSequence.clear();
    nextStateSequence.clear();
    if (listener) listener->OnDisconnected(cause);
}

// Recomputes both flags for the whole list, so the former master loses its flag without being
// looked up. If the master's actor is not listed, nobody carries the flag.
void NetClient::RefreshMasterFlags() {
    for (Player& p : room.players) {
        p.isMasterClient = p.actorNumber == room.masterClientActor;
        p.isLocal = p.actorNumber == localActor;
    }
}

void NetClient::Apply(ServerMessage& message) {
    std::visit(
        [this](auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, WelcomeEvent>) {
                userId = m.userId;
                secret = m.secret;
                region = m.region;
                {
                    std::lock_guard lock(mutex);
                    clockSync.Reset(m.serverTimeMs, Now());
                    nextPingMs = Now();
                }
                if (redirecting && roomRequest) {
                    // Arrived at the room's worker: the game is still waiting for its join.
                    redirecting = false;
                    Send(*roomRequest);
                    return;
                }
                state = ClientState::ConnectedToMaster;
                if (listener) listener->OnConnectedToMaster();
            } else if constexpr (std::is_same_v<T, OperationFailedEvent> ||
                                 std::is_same_v<T, JoinedRoomEvent> || std::is_same_v<T, PlayerLeftEvent> ||
                                 std::is_same_v<T, RpcEvent> || std::is_same_v<T, StateEvent> ||
                                 std::is_same_v<T, RedirectEvent>) {
                Apply(m);
            } else if constexpr (std::is_same_v<T, RoomPlayersEvent>) {
                if (state != ClientState::Joining) return;
                if (joiningPlayers.size() + m.players.size() > settings.wire.maxPlayers) {
                    Log("dropping the connection: the server announced too many players");
                    EnterDisconnected(DisconnectCause::ProtocolViolation);
                    return;
                }
                for (PlayerInfo& player : m.players)
                    joiningPlayers.push_back(std::move(player));
            } else if constexpr (std::is_same_v<T, LeftRoomEvent>) {
                room = RoomInfo{};
                localActor = 0;
                objects.clear();
                lastStateSequence.clear();
                nextStateSequence.clear();
                if (state == ClientState::Leaving || state == ClientState::InRoom)
                    state = ClientState::ConnectedToMaster;
                if (listener) listener->OnLeftRoom();
            } else if constexpr (std::is_same_v<T, PlayerJoinedEvent>) {
                if (!InRoom()) return;
                Player player = ToPlayer(m.player, localActor, room.masterClientActor);
                auto it = std::lower_bound(room.players.begin(), room.players.end(), player.actorNumber,
                                           [](const Player& p, int32_t a) { return p.actorNumber < a; });
                if (it != room.players.end() && it->actorNumber == player.actorNumber)
                    *it = player;
                else
                    room.players.insert(it, player);
                if (listener) listener->OnPlayerEnteredRoom(player);
            } else if constexpr (std::is_same_v<T, MasterChangedEvent>) {
                if (!InRoom()) return;
                room.masterClientActor = m.actor;
                RefreshMasterFlags();
                if (const Player* master = FindPlayer(m.actor); master && listener)
                    listener->OnMasterClientSwitched(*master);
            } else if constexpr (std::is_same_v<T, RoomFlagsEvent>) {
                if (!InRoom()) return;
                room.isOpen = m.isOpen;
                room.isVisible = m.isVisible;
                if (listener) listener->OnRoomFlagsUpdate(m.isOpen, m.isVisible);
            } else if constexpr (std::is_same_v<T, PropertiesEvent>) {
                if (!InRoom()) return;
                Player* player = MutablePlayer(m.actor);
                if (player == nullptr) return;
                for (const auto& [key, value] : m.properties)
                    player->customProperties[key] = value;
                if (listener) listener->OnPlayerPropertiesUpdate(*player, m.properties);
            } else if constexpr (std::is_same_v<T, InstantiatedEvent>) {
                if (!InRoom()) return;
                NetObjectInfo info{m.viewId,   m.owner, m.prefab,      m.position,
                                   m.rotation, m.data,  m.serverTimeMs};
                objects[m.viewId] = info;
                if (listener) listener->OnObjectInstantiated(info);
            } else if constexpr (std::is_same_v<T, DestroyedEvent>) {
                if (!InRoom()) return;
                objects.erase(m.viewId);
                lastStateSequence.erase(m.viewId);
                if (listener) listener->OnObjectDestroyed(m.viewId);
            } else if constexpr (std::is_same_v<T, PongEvent> || std::is_same_v<T, BundleEvent>) {
                // Taken at arrival; a bundle is opened there.
            } else if constexpr (std::is_same_v<T, KickedEvent>) {
                Log(std::string("disconnected by the server: ") + m.message);
                EnterDisconnected(m.cause);
            }
        },
        message);
}

void NetClient::Apply(OperationFailedEvent& m) {
    const bool joining = state == ClientState::Joining;
    if (joining) joiningPlayers.clear();
    switch (m.operation) {
    case Operation::JoinRandom:
    case Operation::JoinOrCreateRandom:
        if (joining) state = ClientState::ConnectedToMaster;
        if (listener) listener->OnJoinRandomFailed(m.code, m.message);
        return;
    case Operation::JoinRoom:
        if (joining) state = ClientState::ConnectedToMaster;
        if (randomViaRedirect) {
            // The room another worker offered filled or went away on the way there.
            randomViaRedirect = false;
            if (listener)
                listener->OnJoinRandomFailed(error_code::NO_RANDOM_ROOM_FOUND, "no random room found");
            return;
        }
        if (listener) listener->OnJoinRoomFailed(m.code, m.message);
        return;
    case Operation::CreateRoom:
        if (joining) state = ClientState::ConnectedToMaster;
        if (listener) listener->OnCreateRoomFailed(m.code, m.message);
        return;
    default:
        Log("operation " + std::to_string(static_cast<int>(m.operation)) + " refused (" +
            std::to_string(m.code) + "): " + m.message);
        if (listener) listener->OnOperationFailed(m.operation, m.code, m.message);
        return;
    }
}

void NetClient::Apply(JoinedRoomEvent& m) {
    room = RoomInfo{};
    room.name = m.name;
    room.maxPlayers = m.maxPlayers;
    room.isOpen = m.isOpen;
    room.isVisible = m.isVisible;
    room.publishUserId = m.publishUserId;
    room.masterClientActor = m.masterActor;
    // Set before the list is built, because ToPlayer compares each actor with it to fill isLocal.
    localActor = m.localActor;
    // Players that did not fit the answer came ahead of it, in actor order.
    for (const auto* list : {&joiningPlayers, &m.players})
        for (const PlayerInfo& info : *list)
            if (!info.inactive) room.players.push_back(ToPlayer(info, localActor, m.masterActor));
    joiningPlayers.clear();
    objects.clear();
    lastStateSequence.clear();
    nextStateSequence.clear();
    nextViewIndex = 1;
    randomViaRedirect = false;
    state = ClientState::InRoom;
    if (listener) listener->OnJoinedRoom();
}

void NetClient::Apply(PlayerLeftEvent& m) {
    if (!InRoom()) return;
    auto it = std::find_if(room.players.begin(), room.players.end(),
                           [&](const Player& p) { return p.actorNumber == m.actor; });
    if (it == room.players.end()) return;
    // An inactive player is out of the game's lists; it comes back through OnPlayerEnteredRoom.
    Player left = *it;
    // left is a copy because erase invalidates the iterator and the callback comes last. If master
    // 1 leaves and 2 takes over, the game hears of 2 as master first, then of 1 leaving. A
    // newMasterActor of 0 means no change.
    left.isInactive = m.inactive;
    room.players.erase(it);
    if (m.newMasterActor != 0) {
        room.masterClientActor = m.newMasterActor;
        RefreshMasterFlags();
        if (const Player* master = FindPlayer(m.newMasterActor); master && listener)
            listener->OnMasterClientSwitched(*master);
    }
    if (listener) listener->OnPlayerLeftRoom(left);
}

void NetClient::Apply(RpcEvent& m) {
    if (!InRoom()) return;
    DispatchCall(RpcCall{m.viewId, std::move(m.operation), std::move(m.args), m.sender, m.serverTimeMs});
}

// A call is not queued for a view that registers later. onCall returns false for an operation it
// does not know, which is logged apart from a missing view.
void NetClient::DispatchCall(const RpcCall& call) {
    auto it = views.find(call.viewId);
    if (it == views.end() || !it->second.onCall) {
        Log("dropped call " + call.operation + " for unknown view " + std::to_string(call.viewId));
        return;
    }
    if (!it->second.onCall(call))
        Log("dropped unknown call " + call.operation + " on view " + std::to_string(call.viewId));
}

void NetClient::Apply(RedirectEvent& m) {
    constexpr int MAX_REDIRECTS = 3;
    const bool joining = state == ClientState::Joining && roomRequest.has_value();
    if ((state != ClientState::Connecting && !joining) || ++redirects > MAX_REDIRECTS) {
        Log("dropping the connection: unexpected redirect to port " + std::to_string(m.port));
        EnterDisconnected(DisconnectCause::ConnectFailed);
        return;
    }
    if (joining && !m.roomName.empty()) {
        randomViaRedirect = randomViaRedirect || std::holds_alternative<JoinRandomRequest>(*roomRequest) ||
                            std::holds_alternative<JoinOrCreateRandomRequest>(*roomRequest);
        roomRequest = JoinRoomRequest{m.roomName};
    }
    bool started = false;
    {
        std::lock_guard lock(mutex);
        // The same user and region on the other worker; whatever else the old link still brought is void.
        if (!userId.empty()) {
            pendingConnect.userId = userId;
            pendingConnect.secret = secret;
        }
        if (!region.empty()) pendingConnect.region = region;
        pendingConnect.forRoom = joining;
        linkUp = false;
        inbox.clear();
        outbox.clear();
        started = transport->Redirect(m.host, m.port);
    }
    if (!started) {
        Log("dropping the connection: cannot follow a redirect to " + m.host + ":" + std::to_string(m.port));
        EnterDisconnected(DisconnectCause::ConnectFailed);
        return;
    }
    redirecting = joining;
}

void NetClient::Apply(StateEvent& m) {
    if (!InRoom()) return;
    // The first state of a view is accepted whatever its number. The number is recorded even when
    // no handler is registered, and such a state is dropped without a log line.
    auto [last, fresh] = lastStateSequence.try_emplace(m.viewId, m.sequence);
    if (!fresh) {
        if (!IsNewer(m.sequence, last->second)) return; // newest wins
        last->second = m.sequence;
    }
    auto it = views.find(m.viewId);
    if (it == views.end() || !it->second.onState) return;
    it->second.onState(StateUpdate{m.viewId, m.sender, m.serverTimeMs, std::move(m.data)});
}

} // namespace moorwake::netsvc
