// The callbacks of NetClient; every one is called from NetClient::Service on the thread that calls it.
#pragma once

#include <string>

#include "netsvc/client/NetTypes.h"
#include "netsvc/protocol/ErrorCode.h"

namespace moorwake::netsvc {

class NetClientListener {
  public:
    virtual ~NetClientListener() = default;
    virtual void OnConnectedToMaster() {}
    virtual void OnDisconnected(DisconnectCause) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnCreateRoomFailed(int32_t /*code*/, const std::string& /*message*/) {}
    // Any other refused operation (a full call buffer, a request only the master may make).
    virtual void OnOperationFailed(Operation, int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEnteredRoom(const Player&) {}
    virtual void OnPlayerLeftRoom(const Player&) {}
    virtual void OnMasterClientSwitched(const Player&) {}
    virtual void OnPlayerPropertiesUpdate(const Player&, const Properties& /*changed*/) {}
    virtual void OnRoomFlagsUpdate(bool /*isOpen*/, bool /*isVisible*/) {}
    // Objects of other players; the local player's own objects are made by the game when it asks.
    virtual void OnObjectInstantiated(const NetObjectInfo&) {}
    virtual void OnObjectDestroyed(int32_t /*viewId*/) {}
};

} // namespace moorwake::netsvc
