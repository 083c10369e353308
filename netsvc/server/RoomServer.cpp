// The room server: introduction, matchmaking and the checks every message passes before a room sees it.
#include "netsvc/server/RoomServer.h"

#include <algorithm>
#include <chrono>

#include "netsvc/protocol/Utf8.h"
#include "netsvc/server/InProcessRoomDirectory.h"
#include "netsvc/server/MemoryCost.h"
#include "netsvc/server/PlayerSecret.h"
#include "netsvc/server/SystemRandom.h"

namespace moorwake::netsvc {
namespace {

// RunTimers runs at most once in this period. Poll counts it from the end of the last run, so a
// timed duty can be late by the period plus however long Poll waits in the transport.
constexpr int64_t TIMER_PERIOD_MS = 100;
// Tries at generating an unused room name. If each one is taken, the name stays empty and the
// creation is refused.
constexpr int ROOM_NAME_ATTEMPTS = 16;

int64_t SteadyMs() {
    static_assert(std::chrono::steady_clock::is_steady);
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

RoomServer::RoomServer(ServerTransport& transport, ServerSettings settingsIn, Clock clockIn, Log logIn,
                       RoomDirectory* sharedDirectory)
    : transport(transport), settings(std::move(settingsIn)), clock(std::move(clockIn)), log(std::move(logIn)),
      directory(sharedDirectory), relay(transport), decoder(settings.wire) {
    if (!clock) {
        const int64_t start = SteadyMs();
        clock = [start] { return SteadyMs() - start; };
    }
    if (!log) log = [](const std::string&) {};
    if (directory == nullptr) {
        ownDirectory = std::make_unique<InProcessRoomDirectory>();
        directory = ownDirectory.get();
    }
    if (settings.regions.empty()) settings.regions.emplace_back("default");
    if (settings.maxPlayersPerRoom == 0) settings.maxPlayersPerRoom = 1;
    rng.seed(settings.seed != 0 ? settings.seed
                                : static_cast<uint64_t>(SteadyMs()) ^ reinterpret_cast<uintptr_t>(this));
    ownPort = transport.Port();
    relay.SetBundling(settings.bundleTickMs > 0);
    ReportLoad();
}

// Takes this worker's rooms and load entry out of the directory, which may outlive it, so that
// other workers stop sending peers here. Peers are not told; that is the work of Shutdown, which
// must be called earlier.
RoomServer::~RoomServer() {
    for (auto& [key, room] : rooms) {
        const RoomSummary& s = room->Summary();
        directory->Remove(s.region, s.appVersion, s.name);
    }
    directory->RemoveWorker(ownPort);
}

void RoomServer::ReportLoad() {
    directory->SetWorkerLoad(WorkerLoad{ownPort, introducedCount});
}

void RoomServer::Poll(int timeoutMs) {
    transport.Poll(timeoutMs, *this);
    const int64_t now = clock();
    if (now >= nextTimersMs) {
        RunTimers();
        nextTimersMs = now + TIMER_PERIOD_MS;
    }
    if (relay.Bundling() && now >= nextBundlesMs) {
        relay.FlushBundles();
        transport.Flush();
        // Ticks keep their spacing from the first one; a late tick is not followed by a burst.
        nextBundlesMs = std::max(nextBundlesMs + settings.bundleTickMs, now);
    }
}

void RoomServer::Shutdown() {
    std::vector<PeerId> ids;
    for (const auto& [id, peer] : peers)
        ids.push_back(id);
    for (PeerId id : ids) {
        auto it = peers.find(id);
        if (it != peers.end())
            Kick(it->second, DisconnectCause::ServerShutdown, "the server is shutting down");
    }
    relay.FlushBundles();
    transport.Flush();
}

ServerStats RoomServer::Stats() const {
    ServerStats s = counters;
    s.connectedUsers = introducedCount;
    s.peers = peers.size();
    s.rooms = rooms.size();
    s.retainedBytes = retainedBytes;
    s.messagesOut = relay.MessagesOut();
    s.bundlesOut = relay.BundlesOut();
    s.transport = transport.Stats();
    return s;
}

void RoomServer::OnConnected(PeerId id) {
    Peer peer;
    peer.id = id;
    peer.connectedAtMs = clock();
    Reprice(peers[id] = std::move(peer));
}

// ownBytes holds what was last counted for this peer, so the old share is taken out before the new
// one goes in. With 1000 bytes retained and a share growing from 300 to 340, the total goes to 700
// and then 1040. Call it after any change to the priced fields, or the budget checks work with a
// stale total.
void RoomServer::Reprice(Peer& peer) {
    retainedBytes -= peer.ownBytes;
    peer.ownBytes = memory_cost::PEER + memory_cost::Text(peer.appVersion) + memory_cost::Text(peer.region) +
                    memory_cost::Text(peer.nickname) + memory_cost::Text(peer.userId) +
                    memory_cost::Text(peer.roomKey) + memory_cost::Of(peer.properties);
    retainedBytes += peer.ownBytes;
}

// A peer that Release has already erased is not found here, so a late event for it does not lower
// the user count or the memory count a second time.
void RoomServer::OnDisconnected(PeerId id, bool timedOut) {
    auto it = peers.find(id);
    if (it == peers.end()) return;
    // A lost link keeps the player's place for a while, so a quick reconnect can take it back.
    LeaveRoom(it->second, timedOut);
    if (it->second.introduced) {
        --introducedCount;
        ReportLoad();
    }
    retainedBytes -= it->second.ownBytes;
    peers.erase(it);
}

// Decodes, charges the rate bucket, handles, then answers according to the outcome. A violation
// costs the peer its connection, while an error code is only reported back. Handlers that have
// already released the peer return Quiet, because the peer reference is dangling by then and must
// not be used.
void RoomServer::OnReceived(PeerId id, std::span<const uint8_t> bytes) {
    auto it = peers.find(id);
    if (it == peers.end()) return;
    Peer& peer = it->second;
    ClientMessage message;
    std::string error;
    if (!decoder.Decode(bytes, message, error)) {
        Kick(peer, DisconnectCause::ProtocolViolation, "undecodable message: " + error);
        return;
    }
    const bool isState = std::holds_alternative<StateRequest>(message);
    TokenBucket& bucket = isState ? peer.states : peer.operations;
    // Buckets are set up at the introduction; before that they hold no tokens and Take would fail,
    // hence the test for introduced. With a state rate of 60 per second and a burst of 120, the
    // 121st state within one millisecond drops the peer, and a spent token takes about 17 ms to
    // return.
    if (peer.introduced && !bucket.Take(clock())) {
        Kick(peer, DisconnectCause::ProtocolViolation,
             isState ? "state rate exceeded" : "operation rate exceeded");
        return;
    }
    // Read before Handle, which moves parts out of the message.
    const Operation operation = OperationOf(message);
    Outcome outcome = Handle(peer, message);
    if (outcome.violation) {
        Kick(peer, DisconnectCause::ProtocolViolation, outcome.message);
    } else if (outcome.code != error_code::OK) {
        Refuse(peer, operation, outcome);
    }
}

Outcome RoomServer::Handle(Peer& peer, ClientMessage& message) {
    if (auto* connect = std::get_if<ConnectRequest>(&message)) return Handle(peer, *connect);
    if (!peer.introduced) return Outcome::Violation("message before the introduction");
    if (auto* ping = std::get_if<PingRequest>(&message)) {
        relay.Urgent(peer.id, PongEvent{ping->clientTimeMs, clock()});
        return Outcome::Ok();
    }
    if (auto* props = std::get_if<SetPropertiesRequest>(&message)) return Handle(peer, *props);
    if (peer.room == nullptr) {
        if (std::holds_alternative<JoinRandomRequest>(message)) return HandleJoinRandom(peer);
        if (auto* create = std::get_if<CreateRoomRequest>(&message)) return Handle(peer, *create);
        if (auto* random = std::get_if<JoinOrCreateRandomRequest>(&message)) return Handle(peer, *random);
        if (auto* join = std::get_if<JoinRoomRequest>(&message)) return Handle(peer, *join);
        if (auto* nick = std::get_if<SetNicknameRequest>(&message)) {
            if (!ValidName(nick->nickname))
                return Outcome::Refused(error_code::INVALID_NICKNAME,
                                        "the nickname holds control characters");
            peer.nickname = std::move(nick->nickname);
            Reprice(peer);
            return Outcome::Ok();
        }
        // Traffic for a room the peer has just left is still on its way: not a fault.
        if (std::holds_alternative<StateRequest>(message) || std::holds_alternative<RpcRequest>(message))
            return Outcome::Quiet();
        return Outcome::Refused(error_code::INVALID_OPERATION, "not in a room");
    }
    return InRoom(peer, message);
}

// Checks run from the cheapest rejection to the capacity limits, and nothing is stored in the peer
// until all have passed. Each path that ends in Kick or Release returns Quiet, since the peer no
// longer exists.
Outcome RoomServer::Handle(Peer& peer, ConnectRequest& request) {
    if (peer.introduced) return Outcome::Violation("second introduction");
    if (request.protocolVersion != PROTOCOL_VERSION) {
        Kick(peer, DisconnectCause::IncompatibleProtocol,
             "protocol version " + std::to_string(request.protocolVersion));
        return Outcome::Quiet();
    }
    if (!ValidName(request.appVersion) || !ValidName(request.userId) || !ValidName(request.region) ||
        (!request.secret.empty() && !IsWellFormedSecret(request.secret)))
        return Outcome::Violation("bad introduction");
    if (!ValidName(request.nickname)) {
        // The error has to be queued before Kick, which closes the link. The client thus gets both
        // the precise code and the reason for the disconnect.
        Refuse(peer, Operation::Connect,
               Outcome::Refused(error_code::INVALID_NICKNAME, "the nickname holds control characters"));
        Kick(peer, DisconnectCause::KickedByServer, "refused nickname");
        return Outcome::Quiet();
    }
    std::string region = request.region.empty() ? settings.regions.front() : request.region;
    bool known = false;
    for (const std::string& r : settings.regions)
        known = known || r == region;
    if (!known) {
        Refuse(peer, Operation::Connect,
               Outcome::Refused(error_code::INVALID_ARGUMENT, "unknown region " + region));
        Kick(peer, DisconnectCause::KickedByServer, "unknown region");
        return Outcome::Quiet();
    }
    // Several workers share the directory: new users go where the fewest are, and a full worker passes them
    // on.
    if (auto least = directory->LeastLoadedWorker(); least && least->port != ownPort && !request.forRoom) {
        // With a slack of 32 and 100 users on the least loaded worker, a newcomer is sent on when
        // this worker has 133 users but stays at 132. The slack keeps workers of nearly equal load
        // from passing users back and forth. A request marked forRoom skips this balancing. If
        // both workers are full, the user limit below refuses the peer.
        const bool full = introducedCount >= settings.maxUsers;
        if ((full && least->users < settings.maxUsers) ||
            introducedCount > least->users + settings.rebalanceSlackUsers) {
            relay.ToPeer(peer.id, RedirectEvent{least->port, {}});
            Release(peer);
            return Outcome::Quiet();
        }
    }
    if (retainedBytes + memory_cost::PEER > settings.workerBudgetBytes) {
        Refuse(peer, Operation::Connect,
               Outcome::Refused(error_code::BUDGET_EXCEEDED, "the server's memory budget is spent"));
        Kick(peer, DisconnectCause::MaxConcurrentUsers, "the server's memory budget is spent");
        return Outcome::Quiet();
    }
    if (introducedCount >= settings.maxUsers) {
        Refuse(peer, Operation::Connect,
               Outcome::Refused(error_code::MAX_CONCURRENT_USERS, "maximum concurrent users reached"));
        Kick(peer, DisconnectCause::MaxConcurrentUsers, "maximum concurrent users reached");
        return Outcome::Quiet();
    }
    peer.introduced = true;
    ++introducedCount;
    ReportLoad();
    peer.appVersion = std::move(request.appVersion);
    peer.region = std::move(region);
    peer.nickname = std::move(request.nickname);
    // A secret proves nothing by itself: it only has to match the one a kept place was left with.
    peer.secret =
        !request.userId.empty() && !request.secret.empty() ? std::move(request.secret) : MakePlayerSecret();
    peer.userId = request.userId.empty() ? MakeUserId() : std::move(request.userId);
    const int64_t now = clock();
    peer.operations = TokenBucket(settings.operationsPerSecond, settings.operationBurst, now);
    peer.states = TokenBucket(settings.statesPerSecond, settings.stateBurst, now);
    Reprice(peer);
    relay.ToPeer(peer.id, WelcomeEvent{peer.userId, peer.region, now, peer.secret});
    return Outcome::Ok();
}

Outcome RoomServer::HandleJoinRandom(Peer& peer) {
    directory->FindJoinable(peer.region, peer.appVersion, scratchRooms);
    // The directory lists the rooms of every worker; those of others are the other workers' to fill.
    std::erase_if(scratchRooms, [&](const RoomLocation& room) {
        return IsOwn(room) && !rooms.contains(KeyOf(peer.region, peer.appVersion, room.name));
    });
    if (scratchRooms.empty())
        return Outcome::Refused(error_code::NO_RANDOM_ROOM_FOUND, "no random room found");
    const RoomLocation& chosen = scratchRooms[rng() % scratchRooms.size()];
    if (!IsOwn(chosen)) return Redirect(peer, chosen);
    return EnterRoom(peer, KeyOf(peer.region, peer.appVersion, chosen.name));
}

RoomSummary RoomServer::NewRoomSummary(const Peer& peer, uint8_t maxPlayers, bool isOpen,
                                       bool isVisible) const {
    RoomSummary summary;
    summary.region = peer.region;
    summary.appVersion = peer.appVersion;
    summary.maxPlayers =
        maxPlayers == 0 || maxPlayers > settings.maxPlayersPerRoom ? settings.maxPlayersPerRoom : maxPlayers;
    summary.isOpen = isOpen;
    summary.isVisible = isVisible;
    summary.port = ownPort;
    summary.host = settings.publicAddress;
    return summary;
}

Outcome RoomServer::Handle(Peer& peer, CreateRoomRequest& request) {
    if (!request.name.empty() && !ValidName(request.name)) return Outcome::Violation("bad room name");
    if (rooms.size() >= settings.maxRooms)
        return Outcome::Refused(error_code::SERVER_FULL, "the server is full");
    RoomSummary summary = NewRoomSummary(peer, request.maxPlayers, request.isOpen, request.isVisible);
    summary.name = request.name;
    for (int attempt = 0; summary.name.empty() && attempt < ROOM_NAME_ATTEMPTS; ++attempt) {
        std::string candidate = MakeRoomName();
        if (!directory->Exists(summary.region, summary.appVersion, candidate))
            summary.name = std::move(candidate);
    }
    if (summary.name.empty() || !directory->Add(summary))
        return Outcome::Refused(error_code::ROOM_NAME_EXISTS, "a room of that name exists");
    std::string key = KeyOf(summary.region, summary.appVersion, summary.name);
    rooms.emplace(key, std::make_unique<Room>(summary, request.publishUserId));
    return EnterRoom(peer, key);
}

Outcome RoomServer::Handle(Peer& peer, JoinOrCreateRandomRequest& request) {
    if (!request.name.empty() && !ValidName(request.name)) return Outcome::Violation("bad room name");
    // The directory decides, in one step, between a place in a room and the new room; each attempt below
    // is such a step, so presses that arrive together never each make a room of their own.
    for (int attempt = 0; attempt < ROOM_NAME_ATTEMPTS; ++attempt) {
        std::optional<RoomSummary> fresh;
        if (rooms.size() < settings.maxRooms) {
            fresh = NewRoomSummary(peer, request.maxPlayers, true, true);
            fresh->name = request.name.empty() ? MakeRoomName() : request.name;
        }
        const std::optional<RandomPlace> place =
            directory->TakeRandomPlace(peer.region, peer.appVersion, fresh);
        if (!place) {
            if (!fresh) return Outcome::Refused(error_code::SERVER_FULL, "the server is full");
            if (!request.name.empty())
                return Outcome::Refused(error_code::ROOM_NAME_EXISTS, "a room of that name exists");
            continue; // a name of the server's own that is taken: draw another
        }
        if (!IsOwn(place->room)) return Redirect(peer, place->room);
        const std::string key = KeyOf(peer.region, peer.appVersion, place->room.name);
        if (place->created) {
            rooms.emplace(key, std::make_unique<Room>(*fresh, request.publishUserId));
        } else if (!rooms.contains(key)) {
            // Listed for this worker but not held here (a previous run's): it is nobody's.
            directory->Remove(peer.region, peer.appVersion, place->room.name);
            continue;
        }
        Outcome outcome = EnterRoom(peer, key);
        // A refused join gives its counted place back.
        if (!outcome.IsOk())
            if (auto it = rooms.find(key); it != rooms.end()) directory->Update(it->second->Summary());
        return outcome;
    }
    return Outcome::Refused(error_code::ROOM_NAME_EXISTS, "a room of that name exists");
}

Outcome RoomServer::Handle(Peer& peer, JoinRoomRequest& request) {
    if (!ValidName(request.name)) return Outcome::Violation("bad room name");
    const std::string key = KeyOf(peer.region, peer.appVersion, request.name);
    if (!rooms.contains(key)) {
        const auto location = directory->Locate(peer.region, peer.appVersion, request.name);
        if (location && !IsOwn(*location)) return Redirect(peer, *location);
        return Outcome::Refused(error_code::ROOM_DOES_NOT_EXIST, "the room does not exist");
    }
    return EnterRoom(peer, key);
}

Outcome RoomServer::Handle(Peer& peer, SetPropertiesRequest& request) {
    if (peer.room == nullptr) {
        // Merging into a copy leaves the stored properties untouched when the memory budget
        // refuses the change. A key sent again replaces its old value and does not count twice
        // towards the limit.
        Properties merged = peer.properties;
        for (auto& [key, value] : request.properties)
            merged[key] = std::move(value);
        if (merged.size() > settings.maxPropertiesPerPlayer) {
            peer.properties.clear();
            Reprice(peer);
            return Outcome::Refused(error_code::LIMIT_EXCEEDED, "too many player properties");
        }
        const std::size_t before = memory_cost::Of(peer.properties);
        const std::size_t after = memory_cost::Of(merged);
        // Testing after > before keeps the unsigned subtraction from wrapping and lets a shrinking
        // set through even when the budget is spent. With a budget of 1000 and 950 retained,
        // growing from 100 to 150 fits exactly, while growing to 160 is refused.
        if (after > before && retainedBytes + (after - before) > settings.workerBudgetBytes)
            return Outcome::Refused(error_code::BUDGET_EXCEEDED, "the server's memory budget is spent");
        peer.properties = std::move(merged);
        Reprice(peer);
        return Outcome::Ok();
    }
    RoomContext context = Context();
    const std::size_t before = peer.room->RetainedBytes();
    Outcome outcome = peer.room->SetProperties(peer.actor, std::move(request.properties), context);
    Recount(*peer.room, before);
    return outcome;
}

// The properties are moved into the joining record before the checks, so each refusal after that
// must move them back. A refusal also drops the room if it is empty, which cleans up one that was
// just created for this peer.
Outcome RoomServer::EnterRoom(Peer& peer, const std::string& key) {
    auto it = rooms.find(key);
    if (it == rooms.end())
        return Outcome::Refused(error_code::ROOM_DOES_NOT_EXIST, "the room does not exist");
    Room& room = *it->second;
    JoiningPlayer joining{peer.id, peer.nickname, peer.userId, peer.secret, std::move(peer.properties)};
    if (Outcome check = room.CanJoin(joining); !check.IsOk()) {
        peer.properties = std::move(joining.properties);
        if (check.code == error_code::PLACE_SECRET_MISMATCH)
            log("refused a return to the place kept for user " + peer.userId + " without its secret");
        DropRoomIfEmpty(key);
        return check;
    }
    // A joiner's properties move into the room; its entry there is the new memory.
    const std::size_t joinBytes = memory_cost::PLAYER + memory_cost::Text(peer.nickname) +
                                  memory_cost::Text(peer.userId) + memory_cost::Of(joining.properties);
    if (room.RetainedBytes() + joinBytes > settings.roomBudgetBytes ||
        retainedBytes + memory_cost::PLAYER > settings.workerBudgetBytes) {
        peer.properties = std::move(joining.properties);
        DropRoomIfEmpty(key);
        return Outcome::Refused(error_code::BUDGET_EXCEEDED, "the room's memory budget is spent");
    }
    RoomContext context = Context();
    const std::size_t before = room.RetainedBytes();
    peer.actor = room.Join(std::move(joining), context);
    Recount(room, before);
    peer.properties.clear();
    peer.roomKey = key;
    // The pointer stays valid while the map grows, because rooms holds each Room through a
    // unique_ptr. LeaveRoom clears it before the room can be dropped.
    peer.room = &room;
    Reprice(peer);
    directory->Update(room.Summary());
    return Outcome::Ok();
}

// Recount must come before DropRoomIfEmpty, which subtracts the room's current size in full, and
// the peer's link to the room is cleared before the room can be destroyed. The peer's own
// properties stay empty afterwards, as EnterRoom gave them to the room, until the client sets them
// again.
void RoomServer::LeaveRoom(Peer& peer, bool keepInactive) {
    if (peer.room == nullptr) return;
    RoomContext context = Context();
    const std::size_t before = peer.room->RetainedBytes();
    peer.room->Leave(peer.actor, keepInactive, context);
    Recount(*peer.room, before);
    directory->Update(peer.room->Summary());
    const std::string key = std::move(peer.roomKey);
    peer.roomKey.clear();
    peer.room = nullptr;
    peer.actor = 0;
    Reprice(peer);
    DropRoomIfEmpty(key);
}

void RoomServer::DropRoomIfEmpty(const std::string& key) {
    auto it = rooms.find(key);
    if (it == rooms.end() || !it->second->IsEmpty()) return;
    // This reference points into the room, so the directory entry is removed before the erase
    // destroys it.
    const RoomSummary& s = it->second->Summary();
    directory->Remove(s.region, s.appVersion, s.name);
    retainedBytes -= it->second->RetainedBytes();
    rooms.erase(it);
}

Outcome RoomServer::InRoom(Peer& peer, ClientMessage& message) {
    // Leaving is handled apart from the other requests because it may destroy the room, after
    // which the reference and the recount below would be invalid.
    if (auto* leave = std::get_if<LeaveRoomRequest>(&message)) {
        LeaveRoom(peer, leave->keepInactive);
        relay.ToPeer(peer.id, LeftRoomEvent{});
        return Outcome::Ok();
    }
    Room& room = *peer.room;
    RoomContext context = Context();
    const int32_t actor = peer.actor;
    const std::size_t before = room.RetainedBytes();
    // Each branch acts as the peer's own actor number, not one taken from the message. The size
    // read beforehand lets a single Recount cover whatever the chosen call added or freed,
    // including when it is refused.
    Outcome outcome = std::visit(
        [&](auto& m) -> Outcome {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, SetMasterRequest>) {
                return room.SetMaster(actor, m.actor, context);
            } else if constexpr (std::is_same_v<T, SetRoomFlagsRequest>) {
                Outcome o = room.SetFlags(actor, m, context);
                // Open and visible flags are part of the summary that matchmaking reads, so the
                // directory gets the new one at once.
                directory->Update(room.Summary());
                return o;
            } else if constexpr (std::is_same_v<T, RpcRequest>) {
                if (m.operation.empty()) return Outcome::Violation("call without an operation");
                return room.Call(actor, std::move(m), context);
            } else if constexpr (std::is_same_v<T, RemoveBufferedRequest>) {
                return room.RemoveBuffered(actor, m);
            } else if constexpr (std::is_same_v<T, InstantiateRequest>) {
                return room.Instantiate(actor, std::move(m), context);
            } else if constexpr (std::is_same_v<T, DestroyRequest>) {
                return room.Destroy(actor, m.viewId, context);
            } else if constexpr (std::is_same_v<T, StateRequest>) {
                return room.RelayState(actor, std::move(m), context);
            } else {
                return Outcome::Refused(error_code::INVALID_OPERATION, "not allowed while in a room");
            }
        },
        message);
    Recount(room, before);
    return outcome;
}

void RoomServer::Kick(Peer& peer, DisconnectCause cause, const std::string& reason) {
    if (cause == DisconnectCause::ProtocolViolation) {
        ++counters.violations;
        log("dropping peer " + std::to_string(peer.id) + " (" + peer.userId + "): " + reason);
    }
    // The event must be queued before Release closes the link. The peer reference is invalid once
    // this method returns.
    relay.ToPeer(peer.id, KickedEvent{cause, reason});
    Release(peer);
}

void RoomServer::Release(Peer& peer) {
    const PeerId id = peer.id;
    relay.FlushPeer(id);
    transport.Disconnect(id);
    LeaveRoom(peer, false);
    if (peer.introduced) {
        --introducedCount;
        ReportLoad();
    }
    retainedBytes -= peer.ownBytes;
    peers.erase(id);
}

bool RoomServer::IsOwn(const RoomLocation& location) const {
    return location.port == ownPort && (location.host.empty() || location.host == settings.publicAddress);
}

Outcome RoomServer::Redirect(Peer& peer, const RoomLocation& to) {
    // Another worker of this process reports its users here; another server's are its own to count.
    const bool sameHost = to.host.empty() || to.host == settings.publicAddress;
    if (sameHost && directory->UsersOf(to.port) >= settings.maxUsers)
        return Outcome::Refused(error_code::MAX_CONCURRENT_USERS, "maximum concurrent users reached");
    ++counters.redirects;
    relay.ToPeer(peer.id, RedirectEvent{to.port, to.name, sameHost ? std::string() : to.host});
    Release(peer);
    return Outcome::Quiet();
}

void RoomServer::Refuse(Peer& peer, Operation operation, const Outcome& outcome) {
    ++counters.refusals;
    if (outcome.code == error_code::BUDGET_EXCEEDED) ++counters.budgetRefusals;
    relay.ToPeer(peer.id, OperationFailedEvent{operation, outcome.code, outcome.message});
}

void RoomServer::RunTimers() {
    const int64_t now = clock();
    // Kick erases from peers, which would break the loop over them, so late peers are collected
    // first.
    std::vector<PeerId> late;
    for (const auto& [id, peer] : peers)
        if (!peer.introduced && now - peer.connectedAtMs > settings.handshakeTimeoutMs) late.push_back(id);
    for (PeerId id : late)
        Kick(peers.at(id), DisconnectCause::KickedByServer, "no introduction in time");

    std::vector<std::string> emptied;
    RoomContext context = Context();
    for (auto& [key, room] : rooms) {
        if (!room->HasInactivePlayers()) continue;
        const std::size_t before = room->RetainedBytes();
        room->ExpireInactive(context);
        Recount(*room, before);
        // The context carries the memory count from when it was made, so it is refreshed before
        // the next room uses it.
        context.workerRetainedBytes = retainedBytes;
        directory->Update(room->Summary());
        if (room->IsEmpty()) emptied.push_back(key);
    }
    // Dropping a room erases it from rooms, so this waits until the loop over that map has ended.
    for (const std::string& key : emptied)
        DropRoomIfEmpty(key);
}

std::string RoomServer::MakeUserId() {
    return SystemRandomHex(16);
}

std::string RoomServer::MakeRoomName() {
    return "room-" + SystemRandomHex(10);
}

// Without separators, region "a" with version "bc" and region "ab" with version "c" would share a
// key. The two extra bytes reserved are for the two separators.
std::string RoomServer::KeyOf(const std::string& region, const std::string& version,
                              const std::string& name) const {
    // Names hold no control characters (ValidName), so the separator cannot be forged.
    std::string key;
    key.reserve(region.size() + version.size() + name.size() + 2);
    key.append(region).push_back('\x1f');
    key.append(version).push_back('\x1f');
    key.append(name);
    return key;
}

// The limit is in bytes, not characters, so names with multi-byte UTF-8 characters reach it
// sooner. Empty names pass, which the introduction relies on for an omitted region or user id.
bool RoomServer::ValidName(const std::string& name) const {
    return name.size() <= settings.wire.maxNameBytes && !HasControlCharacters(name);
}

} // namespace moorwake::netsvc
