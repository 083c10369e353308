// The messages the server sends its clients, each with its fields described once (see WireFields.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "netsvc/protocol/ClientMessages.h"
#include "netsvc/protocol/ErrorCode.h"
#include "netsvc/protocol/Value.h"
#include "netsvc/protocol/WireLimits.h"

namespace moorwake::netsvc {

struct PlayerInfo {
    int32_t actor = 0;
    std::string nickname;
    std::string userId; // empty unless the room publishes user ids
    bool inactive = false;
    Properties properties;
    bool operator==(const PlayerInfo&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Int(m.actor), f.Name(m.nickname), f.Name(m.userId), f.Bool(m.inactive), f.Props(m.properties);
    }
};

// Every relayed message carries the server's send time in milliseconds.
struct WelcomeEvent {
    std::string userId;
    std::string region;
    int64_t serverTimeMs = 0;
    std::string secret = {}; // sent to this user alone, never shown to others; see ConnectRequest::secret
    bool operator==(const WelcomeEvent&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Name(m.userId), f.Name(m.region), f.Int(m.serverTimeMs), f.Name(m.secret);
    }
};
struct OperationFailedEvent {
    Operation operation = Operation::Connect;
    int32_t code = 0;
    std::string message;
    bool operator==(const OperationFailedEvent&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Enum(m.operation, Operation::Connect, Operation::JoinOrCreateRandom), f.Int(m.code),
            f.Text(m.message);
    }
};
struct JoinedRoomEvent {
    std::string name;
    uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    bool publishUserId = false;
    int32_t localActor = 0;
    int32_t masterActor = 0;
    int64_t serverTimeMs = 0;
    std::vector<PlayerInfo> players; // actor order, the local player included
    bool operator==(const JoinedRoomEvent&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Name(m.name), f.Int(m.maxPlayers), f.Bool(m.isOpen), f.Bool(m.isVisible), f.Bool(m.publishUserId);
        f.Int(m.localActor), f.Int(m.masterActor), f.Int(m.serverTimeMs);
        f.Records(m.players, &WireLimits::maxPlayers);
    }
};
// Players of the room being joined that did not fit the JoinedRoomEvent; they arrive ahead of it, in actor
// order.
struct RoomPlayersEvent {
    std::vector<PlayerInfo> players;
    bool operator==(const RoomPlayersEvent&) const = default;
    static void Describe(auto& f, auto& m) { f.Records(m.players, &WireLimits::maxPlayers); }
};
struct LeftRoomEvent {
    bool operator==(const LeftRoomEvent&) const = default;
    static void Describe(auto&, auto&) {}
};
struct PlayerJoinedEvent {
    PlayerInfo player;
    bool operator==(const PlayerJoinedEvent&) const = default;
    static void Describe(auto& f, auto& m) { f.Record(m.player); }
};
struct PlayerLeftEvent {
    int32_t actor = 0;
    bool inactive = false;      // the place is kept for a while
    int32_t newMasterActor = 0; // non-zero when the leaver was the master client
    bool operator==(const PlayerLeftEvent&) const = default;
    static void Describe(auto& f, auto& m) { f.Int(m.actor), f.Bool(m.inactive), f.Int(m.newMasterActor); }
};
struct MasterChangedEvent {
    int32_t actor = 0;
    bool operator==(const MasterChangedEvent&) const = default;
    static void Describe(auto& f, auto& m) { f.Int(m.actor); }
};
struct RoomFlagsEvent {
    bool isOpen = true;
    bool isVisible = true;
    bool operator==(const RoomFlagsEvent&) const = default;
    static void Describe(auto& f, auto& m) { f.Bool(m.isOpen), f.Bool(m.isVisible); }
};
struct PropertiesEvent {
    int32_t actor = 0;
    Properties properties; // only the changed keys
    bool operator==(const PropertiesEvent&) const = default;
    static void Describe(auto& f, auto& m) { f.Int(m.actor), f.Props(m.properties); }
};
struct RpcEvent {
    int32_t sender = 0;
    int64_t serverTimeMs = 0;
    int32_t viewId = 0;
    std::string operation;
    ValueList args;
    bool operator==(const RpcEvent&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Int(m.sender), f.Int(m.serverTimeMs), f.Int(m.viewId), f.Name(m.operation), f.Values(m.args);
    }
};
struct InstantiatedEvent {
    int32_t owner = 0;
    int64_t serverTimeMs = 0;
    int32_t viewId = 0;
    std::string prefab;
    Vec3 position;
    Quat rotation;
    ValueList data;
    bool operator==(const InstantiatedEvent&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Int(m.owner), f.Int(m.serverTimeMs), f.Int(m.viewId), f.Name(m.prefab);
        f.Position(m.position), f.Rotation(m.rotation), f.Values(m.data);
    }
};
struct DestroyedEvent {
    int32_t viewId = 0;
    int64_t serverTimeMs = 0;
    bool operator==(const DestroyedEvent&) const = default;
    static void Describe(auto& f, auto& m) { f.Int(m.viewId), f.Int(m.serverTimeMs); }
};
struct StateEvent {
    int32_t sender = 0;
    int64_t serverTimeMs = 0;
    int32_t viewId = 0;
    uint32_t sequence = 0;
    ValueList data;
    bool operator==(const StateEvent&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Int(m.sender), f.Int(m.serverTimeMs), f.Int(m.viewId), f.Int(m.sequence), f.Values(m.data);
    }
};
struct PongEvent {
    int64_t clientTimeMs = 0;
    int64_t serverTimeMs = 0;
    bool operator==(const PongEvent&) const = default;
    static void Describe(auto& f, auto& m) { f.Int(m.clientTimeMs), f.Int(m.serverTimeMs); }
};
struct KickedEvent {
    DisconnectCause cause = DisconnectCause::KickedByServer;
    std::string message;
    bool operator==(const KickedEvent&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Enum(m.cause, DisconnectCause::None, DisconnectCause::KickedByServer), f.Text(m.message);
    }
};
// A room lives on one worker of one server of the deployment. The peer closes this link, connects to the
// worker at host:port (this server's host when host is empty) and repeats its request there: joining roomName
// when it is given, else the request it had made.
struct RedirectEvent {
    uint16_t port = 0;
    std::string roomName;
    std::string host = {};
    bool operator==(const RedirectEvent&) const = default;
    static void Describe(auto& f, auto& m) { f.Int(m.port), f.Name(m.roomName), f.Name(m.host); }
};

// Several messages to one client that were due in the same service tick, in the order they were sent: one
// datagram instead of one per message. Each part is a whole encoded server message of another type; a bundle
// never holds a bundle. All parts of a bundle travel with the same delivery.
struct BundleEvent {
    std::vector<std::vector<uint8_t>> parts;
    bool operator==(const BundleEvent&) const = default;
    static void Describe(auto& f, auto& m) { f.Parts(m.parts, &WireLimits::maxBundleParts); }
};

} // namespace moorwake::netsvc
