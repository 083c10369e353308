// The messages a client sends the server, each with its fields described once (see WireFields.h).
#pragma once

#include <cstdint>
#include <string>

#include "netsvc/protocol/Value.h"
#include "netsvc/protocol/WireFields.h"

namespace moorwake::netsvc {

// Raised whenever the encoding changes incompatibly; the server refuses other versions.
inline constexpr uint16_t PROTOCOL_VERSION = 4;

// View ids below this belong to the scene; from there on each actor owns a block of this size.
inline constexpr int32_t VIEW_ID_BLOCK = 1000;

// What a client asks for; each number is also the wire type of the message that asks (Messages.h).
enum class Operation : uint8_t {
    Connect = 1,
    JoinRandom = 2,
    CreateRoom = 3,
    JoinRoom = 4,
    LeaveRoom = 5,
    SetMaster = 6,
    SetRoomFlags = 7,
    SetProperties = 8,
    Rpc = 9,
    RemoveBuffered = 10,
    Instantiate = 11,
    Destroy = 12,
    State = 13,
    Ping = 14,
    SetNickname = 15,
    JoinOrCreateRandom = 16,
};

enum class RpcTarget : uint8_t {
    All = 0, // the sender runs it at once; the server relays to the others
    Others = 1,
    MasterClient = 2,
    AllBuffered = 3,
    OthersBuffered = 4,
    AllViaServer = 5, // relayed to every peer, the sender included, in one server order
    AllBufferedViaServer = 6,
    Player = 7, // one player by actor number
};

struct ConnectRequest {
    uint16_t protocolVersion = PROTOCOL_VERSION;
    std::string appVersion;
    std::string region; // empty: the server's best region
    std::string nickname;
    std::string userId;   // empty: the server makes one
    bool forRoom = false; // sent here by another worker for a room of this one: not passed on again
    // The secret a server gave this user in its welcome; it proves that a place kept for the user id is the
    // sender's own. Empty: the server makes a new one.
    std::string secret = {};
    bool operator==(const ConnectRequest&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Int(m.protocolVersion), f.Name(m.appVersion), f.Name(m.region), f.Name(m.nickname);
        f.Name(m.userId), f.Bool(m.forRoom), f.Name(m.secret);
    }
};
struct JoinRandomRequest {
    bool operator==(const JoinRandomRequest&) const = default;
    static void Describe(auto&, auto&) {}
};
struct CreateRoomRequest {
    std::string name;       // empty: the server picks a unique one
    uint8_t maxPlayers = 0; // 0: the server's maximum
    bool isVisible = true;
    bool isOpen = true;
    bool publishUserId = false;
    bool operator==(const CreateRoomRequest&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Name(m.name), f.Int(m.maxPlayers), f.Bool(m.isVisible), f.Bool(m.isOpen), f.Bool(m.publishUserId);
    }
};
// Random matchmaking as one decision of the server, taken in its order: the listed open room with the most
// players and a free place, else a new listed open room of this name (empty: the server picks one).
struct JoinOrCreateRandomRequest {
    std::string name;
    uint8_t maxPlayers = 0; // of a new room; 0: the server's maximum
    bool publishUserId = false;
    bool operator==(const JoinOrCreateRandomRequest&) const = default;
    static void Describe(auto& f, auto& m) { f.Name(m.name), f.Int(m.maxPlayers), f.Bool(m.publishUserId); }
};
struct JoinRoomRequest {
    std::string name;
    bool operator==(const JoinRoomRequest&) const = default;
    static void Describe(auto& f, auto& m) { f.Name(m.name); }
};
struct LeaveRoomRequest {
    bool keepInactive = false;
    bool operator==(const LeaveRoomRequest&) const = default;
    static void Describe(auto& f, auto& m) { f.Bool(m.keepInactive); }
};
struct SetMasterRequest {
    int32_t actor = 0;
    bool operator==(const SetMasterRequest&) const = default;
    static void Describe(auto& f, auto& m) { f.Int(m.actor); }
};
struct SetRoomFlagsRequest {
    static constexpr uint8_t OPEN = 1;
    static constexpr uint8_t VISIBLE = 2;
    uint8_t mask = 0; // which of the two flags to change
    bool isOpen = true;
    bool isVisible = true;
    bool operator==(const SetRoomFlagsRequest&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Int(m.mask, 0, OPEN | VISIBLE), f.Bool(m.isOpen), f.Bool(m.isVisible);
    }
};
struct SetPropertiesRequest {
    Properties properties; // merged into the sender's own properties
    bool operator==(const SetPropertiesRequest&) const = default;
    static void Describe(auto& f, auto& m) { f.Props(m.properties); }
};
struct RpcRequest {
    RpcTarget target = RpcTarget::AllViaServer;
    int32_t targetActor = 0; // only for RpcTarget::Player
    int32_t viewId = 0;
    std::string operation;
    ValueList args;
    bool operator==(const RpcRequest&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Enum(m.target, RpcTarget::All, RpcTarget::Player), f.Int(m.targetActor), f.Int(m.viewId);
        f.Name(m.operation), f.Values(m.args);
    }
};
struct RemoveBufferedRequest {
    enum class Kind : uint8_t { View = 0, Player = 1 };
    Kind kind = Kind::View;
    int32_t id = 0;
    bool operator==(const RemoveBufferedRequest&) const = default;
    static void Describe(auto& f, auto& m) { f.Enum(m.kind, Kind::View, Kind::Player), f.Int(m.id); }
};
struct InstantiateRequest {
    int32_t viewId = 0; // inside the sender's block of view ids
    std::string prefab;
    Vec3 position;
    Quat rotation;
    ValueList data;
    bool operator==(const InstantiateRequest&) const = default;
    static void Describe(auto& f, auto& m) {
        f.Int(m.viewId), f.Name(m.prefab), f.Position(m.position), f.Rotation(m.rotation), f.Values(m.data);
    }
};
struct DestroyRequest {
    int32_t viewId = 0;
    bool operator==(const DestroyRequest&) const = default;
    static void Describe(auto& f, auto& m) { f.Int(m.viewId); }
};
struct StateRequest {
    int32_t viewId = 0;
    uint32_t sequence = 0;
    ValueList data;
    bool operator==(const StateRequest&) const = default;
    static void Describe(auto& f, auto& m) { f.Int(m.viewId), f.Int(m.sequence), f.Values(m.data); }
};
struct PingRequest {
    int64_t clientTimeMs = 0;
    bool operator==(const PingRequest&) const = default;
    static void Describe(auto& f, auto& m) { f.Int(m.clientTimeMs); }
};
struct SetNicknameRequest {
    std::string nickname;
    bool operator==(const SetNicknameRequest&) const = default;
    static void Describe(auto& f, auto& m) { f.Name(m.nickname); }
};

} // namespace moorwake::netsvc
