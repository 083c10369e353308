// Every message of the wire protocol, described once; MessageCodec encodes and checks them.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "netsvc/protocol/ErrorCode.h"
#include "netsvc/protocol/Value.h"

namespace moorwake::netsvc {

// Raised whenever the encoding changes incompatibly; the server refuses other versions.
inline constexpr uint16_t PROTOCOL_VERSION = 1;

// View ids below this belong to the scene; from there on each actor owns a block of this size.
inline constexpr int32_t VIEW_ID_BLOCK = 1000;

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
inline constexpr uint8_t RPC_TARGET_COUNT = 8;

enum class Operation : uint8_t {
    Connect = 1,
    JoinRandom,
    CreateRoom,
    JoinRoom,
    LeaveRoom,
    SetMaster,
    SetRoomFlags,
    SetProperties,
    Rpc,
    RemoveBuffered,
    Instantiate,
    Destroy,
    State,
    Ping,
    SetNickname,
};

struct PlayerInfo {
    int32_t actor = 0;
    std::string nickname;
    std::string userId; // empty unless the room publishes user ids
    bool inactive = false;
    Properties properties;
    bool operator==(const PlayerInfo&) const = default;
};

// Client to server.
struct ConnectRequest {
    uint16_t protocolVersion = PROTOCOL_VERSION;
    std::string appVersion;
    std::string region; // empty: the server's best region
    std::string nickname;
    std::string userId;   // empty: the server makes one
    bool forRoom = false; // sent here by another worker for a room of this one: not passed on again
    bool operator==(const ConnectRequest&) const = default;
};
struct JoinRandomRequest {
    bool operator==(const JoinRandomRequest&) const = default;
};
struct CreateRoomRequest {
    std::string name;       // empty: the server picks a unique one
    uint8_t maxPlayers = 0; // 0: the server's maximum
    bool isVisible = true;
    bool isOpen = true;
    bool publishUserId = false;
    bool operator==(const CreateRoomRequest&) const = default;
};
struct JoinRoomRequest {
    std::string name;
    bool operator==(const JoinRoomRequest&) const = default;
};
struct LeaveRoomRequest {
    bool keepInactive = false;
    bool operator==(const LeaveRoomRequest&) const = default;
};
struct SetMasterRequest {
    int32_t actor = 0;
    bool operator==(const SetMasterRequest&) const = default;
};
struct SetRoomFlagsRequest {
    static constexpr uint8_t OPEN = 1;
    static constexpr uint8_t VISIBLE = 2;
    uint8_t mask = 0; // which of the two flags to change
    bool isOpen = true;
    bool isVisible = true;
    bool operator==(const SetRoomFlagsRequest&) const = default;
};
struct SetPropertiesRequest {
    Properties properties; // merged into the sender's own properties
    bool operator==(const SetPropertiesRequest&) const = default;
};
struct RpcRequest {
    RpcTarget target = RpcTarget::AllViaServer;
    int32_t targetActor = 0; // only for RpcTarget::Player
    int32_t viewId = 0;
    std::string operation;
    ValueList args;
    bool operator==(const RpcRequest&) const = default;
};
struct RemoveBufferedRequest {
    enum class Kind : uint8_t { View = 0, Player = 1 };
    Kind kind = Kind::View;
    int32_t id = 0;
    bool operator==(const RemoveBufferedRequest&) const = default;
};
struct InstantiateRequest {
    int32_t viewId = 0; // inside the sender's block of view ids
    std::string prefab;
    Vec3 position;
    Quat rotation;
    ValueList data;
    bool operator==(const InstantiateRequest&) const = default;
};
struct DestroyRequest {
    int32_t viewId = 0;
    bool operator==(const DestroyRequest&) const = default;
};
struct StateRequest {
    int32_t viewId = 0;
    uint32_t sequence = 0;
    ValueList data;
    bool operator==(const StateRequest&) const = default;
};
struct PingRequest {
    int64_t clientTimeMs = 0;
    bool operator==(const PingRequest&) const = default;
};
struct SetNicknameRequest {
    std::string nickname;
    bool operator==(const SetNicknameRequest&) const = default;
};

using ClientMessage =
    std::variant<ConnectRequest, JoinRandomRequest, CreateRoomRequest, JoinRoomRequest, LeaveRoomRequest,
                 SetMasterRequest, SetRoomFlagsRequest, SetPropertiesRequest, RpcRequest,
                 RemoveBufferedRequest, InstantiateRequest, DestroyRequest, StateRequest, PingRequest,
                 SetNicknameRequest>;

// Server to client. Every relayed message carries the server's send time in milliseconds.
struct WelcomeEvent {
    std::string userId;
    std::string region;
    int64_t serverTimeMs = 0;
    bool operator==(const WelcomeEvent&) const = default;
};
struct OperationFailedEvent {
    Operation operation = Operation::Connect;
    int32_t code = 0;
    std::string message;
    bool operator==(const OperationFailedEvent&) const = default;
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
};
struct LeftRoomEvent {
    bool operator==(const LeftRoomEvent&) const = default;
};
struct PlayerJoinedEvent {
    PlayerInfo player;
    bool operator==(const PlayerJoinedEvent&) const = default;
};
struct PlayerLeftEvent {
    int32_t actor = 0;
    bool inactive = false;      // the place is kept for a while
    int32_t newMasterActor = 0; // non-zero when the leaver was the master client
    bool operator==(const PlayerLeftEvent&) const = default;
};
struct MasterChangedEvent {
    int32_t actor = 0;
    bool operator==(const MasterChangedEvent&) const = default;
};
struct RoomFlagsEvent {
    bool isOpen = true;
    bool isVisible = true;
    bool operator==(const RoomFlagsEvent&) const = default;
};
struct PropertiesEvent {
    int32_t actor = 0;
    Properties properties; // only the changed keys
    bool operator==(const PropertiesEvent&) const = default;
};
struct RpcEvent {
    int32_t sender = 0;
    int64_t serverTimeMs = 0;
    int32_t viewId = 0;
    std::string operation;
    ValueList args;
    bool operator==(const RpcEvent&) const = default;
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
};
struct DestroyedEvent {
    int32_t viewId = 0;
    int64_t serverTimeMs = 0;
    bool operator==(const DestroyedEvent&) const = default;
};
struct StateEvent {
    int32_t sender = 0;
    int64_t serverTimeMs = 0;
    int32_t viewId = 0;
    uint32_t sequence = 0;
    ValueList data;
    bool operator==(const StateEvent&) const = default;
};
struct PongEvent {
    int64_t clientTimeMs = 0;
    int64_t serverTimeMs = 0;
    bool operator==(const PongEvent&) const = default;
};
struct KickedEvent {
    DisconnectCause cause = DisconnectCause::KickedByServer;
    std::string message;
    bool operator==(const KickedEvent&) const = default;
};
// A room lives on one worker of the server. The peer closes this link, connects to the worker at port (same
// host) and repeats its request there: joining roomName when it is given, else the request it had made.
struct RedirectEvent {
    uint16_t port = 0;
    std::string roomName;
    bool operator==(const RedirectEvent&) const = default;
};

using ServerMessage =
    std::variant<WelcomeEvent, OperationFailedEvent, JoinedRoomEvent, LeftRoomEvent, PlayerJoinedEvent,
                 PlayerLeftEvent, MasterChangedEvent, RoomFlagsEvent, PropertiesEvent, RpcEvent,
                 InstantiatedEvent, DestroyedEvent, StateEvent, PongEvent, KickedEvent, RedirectEvent>;

} // namespace moorwake::netsvc
