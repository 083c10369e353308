// Network identity: registers its view with the client and dispatches arriving calls to its handlers.
#include "game/net/NetworkIdentity.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/net/NetworkService.h"

#include <spdlog/logger.h>

namespace moorwake::game {

bool NetworkIdentity::IsMine() const {
    auto& net = Net(world());
    if (ownerActor == 0) return net.IsMasterClient();
    return ownerActor == net.LocalActor();
}

void NetworkIdentity::On(const std::string& operation, CallHandler handler) {
    handlers[operation] = std::move(handler);
}

bool NetworkIdentity::Rpc(const std::string& operation, netsvc::RpcTarget target, netsvc::ValueList args) {
    return Net(world()).Client().Rpc(viewId, operation, target, std::move(args));
}

bool NetworkIdentity::RpcToPlayer(const std::string& operation, int32_t actor, netsvc::ValueList args) {
    return Net(world()).Client().RpcToPlayer(viewId, operation, actor, std::move(args));
}

bool NetworkIdentity::RemoveBufferedCalls() {
    return Net(world()).Client().RemoveBufferedCalls(viewId);
}

void NetworkIdentity::Awake() {
    if (viewId == 0) return;
    netsvc::ViewHandler view;
    auto token = std::weak_ptr<const bool>(Token());
    view.onCall = [this, token](const netsvc::RpcCall& call) { return !token.expired() && Dispatch(call); };
    Net(world()).Client().RegisterView(viewId, std::move(view));
    registered = true;
}

void NetworkIdentity::OnDestroy() {
    if (!registered) return;
    Net(world()).Client().UnregisterView(viewId);
    registered = false;
}

bool NetworkIdentity::Dispatch(const netsvc::RpcCall& call) {
    auto it = handlers.find(call.operation);
    if (it == handlers.end()) return false;
    // A handler may replace the table (an object set up anew); keep this one alive for the call.
    CallHandler handler = it->second;
    handler(call);
    return true;
}

} // namespace moorwake::game
