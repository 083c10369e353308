// What the game reads of the networking service: players, the room, calls, object state and objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "netsvc/protocol/Messages.h"
#include "netsvc/protocol/Value.h"

namespace moorwake::netsvc {

struct Player {
    int32_t actorNumber = 0;
    std::string nickname;
    std::string userId; // empty unless the room publishes user ids (always known for the local player)
    bool isMasterClient = false;
    bool isLocal = false;
    bool isInactive = false;
    Properties customProperties;
};

struct RoomInfo {
    std::string name;
    uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    bool publishUserId = false;
    int32_t masterClientActor = 0;
    std::vector<Player> players; // actor order
    int PlayerCount() const { return static_cast<int>(players.size()); }
};

struct RoomOptions {
    uint8_t maxPlayers = 0; // 0: the server's maximum
    bool isVisible = true;
    bool isOpen = true;
    bool publishUserId = false;
};

struct RpcCall {
    int32_t viewId = 0;
    std::string operation;
    ValueList args;
    int32_t senderActor = 0; // 0 when the sender has left since
    int64_t serverTimeMs = 0;
};

struct StateUpdate {
    int32_t viewId = 0;
    int32_t senderActor = 0;
    int64_t serverTimeMs = 0;
    ValueList values;
};

struct NetObjectInfo {
    int32_t viewId = 0;
    int32_t ownerActor = 0;
    std::string prefab;
    Vec3 position;
    Quat rotation;
    ValueList data;
    int64_t serverTimeMs = 0;
};

} // namespace moorwake::netsvc
