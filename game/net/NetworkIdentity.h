// A networked object's identity: its view id and owner, and its remote calls by operation name.
#pragma once

#include "engine/core/Component.h"
#include "netsvc/client/NetTypes.h"

#include <functional>
#include <map>
#include <string>

namespace moorwake::game {

class NetworkIdentity : public engine::Component {
  public:
    using CallHandler = std::function<void(const netsvc::RpcCall&)>;

    // Set before Awake: scene objects use fixed ids below the players' blocks.
    int32_t viewId = 0;
    int32_t ownerActor = 0; // 0: the scene (the master client acts for it)

    bool IsMine() const;
    // The handler for calls of this name; registered by the object's components at creation.
    void On(const std::string& operation, CallHandler handler);
    bool Rpc(const std::string& operation, netsvc::RpcTarget target, netsvc::ValueList args = {});
    bool RpcToPlayer(const std::string& operation, int32_t actor, netsvc::ValueList args = {});
    bool RemoveBufferedCalls();

    void Awake() override;
    void OnDestroy() override;

  private:
    bool Dispatch(const netsvc::RpcCall& call);
    std::map<std::string, CallHandler, std::less<>> handlers;
    bool registered = false;
};

} // namespace moorwake::game
