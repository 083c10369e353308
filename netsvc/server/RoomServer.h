// The room server: connections, regions, matchmaking and rooms, over any server transport. One thread drives
// it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/protocol/Transport.h"
#include "netsvc/server/Relay.h"
#include "netsvc/server/Room.h"
#include "netsvc/server/RoomDirectory.h"
#include "netsvc/server/ServerSettings.h"
#include "netsvc/server/ServerStats.h"
#include "netsvc/server/TokenBucket.h"

namespace moorwake::netsvc {

class RoomServer final : private TransportHandler {
  public:
    using Clock = std::function<int64_t()>; // the server clock, milliseconds
    using Log = std::function<void(const std::string&)>;

    // directory may be shared between servers of one deployment; when null the server keeps its own.
    RoomServer(ServerTransport& transport, ServerSettings settings, Clock clock = {}, Log log = {},
               RoomDirectory* directory = nullptr);
    ~RoomServer() override;
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Handles what arrived, waiting up to timeoutMs, and runs the timed duties.
    void Poll(int timeoutMs);
    // Tells every peer the server is going away and drops them.
    void Shutdown();

    int64_t NowMs() const { return clock(); }
    ServerStats Stats() const;
    const ServerSettings& Settings() const { return settings; }

  private:
    struct Peer {
        PeerId id = 0;
        bool introduced = false;
        int64_t connectedAtMs = 0;
        std::string appVersion;
        std::string region;
        std::string nickname;
        std::string userId;
        std::string secret;    // proves to rooms that places kept for userId are this peer's; never logged
        Properties properties; // kept while not in a room
        std::string roomKey;   // empty when not in a room
        Room* room = nullptr;  // owned by rooms, found by roomKey
        int32_t actor = 0;
        TokenBucket operations;
        TokenBucket states;
        std::size_t ownBytes = 0; // counted against the worker's memory budget, rooms aside
    };

    void OnConnected(PeerId peer) override;
    void OnDisconnected(PeerId peer, bool timedOut) override;
    void OnReceived(PeerId peer, std::span<const uint8_t> bytes) override;

    Outcome Handle(Peer& peer, ClientMessage& message);
    Outcome Handle(Peer& peer, ConnectRequest& request);
    Outcome HandleJoinRandom(Peer& peer);
    Outcome Handle(Peer& peer, CreateRoomRequest& request);
    Outcome Handle(Peer& peer, JoinOrCreateRandomRequest& request);
    Outcome Handle(Peer& peer, JoinRoomRequest& request);
    Outcome Handle(Peer& peer, SetPropertiesRequest& request);
    Outcome InRoom(Peer& peer, ClientMessage& message);

    // A new room's summary of this worker for the peer's region and version; the name is left to the caller.
    RoomSummary NewRoomSummary(const Peer& peer, uint8_t maxPlayers, bool isOpen, bool isVisible) const;
    Outcome EnterRoom(Peer& peer, const std::string& key);
    void LeaveRoom(Peer& peer, bool keepInactive);
    Room* RoomOf(const Peer& peer);
    void DropRoomIfEmpty(const std::string& key);
    void Kick(Peer& peer, DisconnectCause cause, const std::string& reason);
    // Closes the link after what is queued to it, with no word to the peer, and forgets the peer.
    void Release(Peer& peer);
    // Sends the peer to the worker that serves the room; it repeats its request there.
    Outcome Redirect(Peer& peer, const RoomLocation& to);
    bool IsOwn(const RoomLocation& location) const;
    void ReportLoad();
    void Refuse(Peer& peer, Operation operation, const Outcome& outcome);
    void RunTimers();
    // The room context with the worker's memory count as it stands.
    RoomContext Context() { return RoomContext{relay, settings, clock(), retainedBytes}; }
    // Counts the peer's own memory again after its names or properties changed.
    void Reprice(Peer& peer);
    // Moves the worker's memory count by what a room's count moved since before.
    void Recount(const Room& room, std::size_t before) {
        retainedBytes = retainedBytes - before + room.RetainedBytes();
    }
    std::string MakeUserId();
    std::string MakeRoomName();
    std::string KeyOf(const std::string& region, const std::string& version, const std::string& name) const;
    bool ValidName(const std::string& name) const;

    ServerTransport& transport;
    ServerSettings settings;
    Clock clock;
    Log log;
    std::unique_ptr<RoomDirectory> ownDirectory;
    RoomDirectory* directory;
    Relay relay;
    MessageDecoder decoder;
    std::mt19937_64 rng;
    std::unordered_map<PeerId, Peer> peers;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms;
    std::vector<RoomLocation> scratchRooms;
    uint16_t ownPort = 0;
    std::size_t introducedCount = 0;
    int64_t nextTimersMs = 0;
    int64_t nextBundlesMs = 0;
    std::size_t retainedBytes = 0; // every peer's own share and every room's, as the budgets count them
    ServerStats counters;
};

} // namespace moorwake::netsvc
