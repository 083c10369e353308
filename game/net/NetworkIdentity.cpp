// Network identity: registers its view with the client, checks arriving calls and dispatches them.
#include "game/net/NetworkIdentity.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/net/NetworkService.h"

#include <stdexcept>

namespace moorwake::game {

NetworkService& NetworkIdentity::Service() const {
    if (net == nullptr) throw std::logic_error("a network identity needs its network service handed in");
    return *net;
}

bool NetworkIdentity::IsMine() const {
    auto& net = Service();
    if (ownerActor == 0) return net.IsMasterClient();
    return ownerActor == net.LocalActor();
}

bool NetworkIdentity::SenderAllowed(CallSender sender, int32_t actor) const {
    // The server relays in one order, master switches included, so every peer judges a call the same way.
    const int32_t master = Service().Room().masterClientActor;
    switch (sender) {
    case CallSender::Master:
        return actor != 0 && actor == master;
    case CallSender::Owner:
        return actor != 0 && actor == (ownerActor == 0 ? master : ownerActor);
    case CallSender::Anyone:
        return true;
    }
    return false;
}

void NetworkIdentity::ReportDropped(const netsvc::RpcCall& call) const {
    Service().ReportDroppedCall(call.senderActor, call.operation);
}

bool NetworkIdentity::SendRaw(const char* operation, netsvc::RpcTarget target, int32_t actor,
                              netsvc::ValueList args) {
    auto& client = Service().Client();
    if (target == netsvc::RpcTarget::Player)
        return client.RpcToPlayer(viewId, operation, actor, std::move(args));
    return client.Rpc(viewId, operation, target, std::move(args));
}

bool NetworkIdentity::RemoveBufferedCalls() {
    return Service().Client().RemoveBufferedCalls(viewId);
}

void NetworkIdentity::Awake() {
    if (viewId == 0) return;
    netsvc::ViewHandler view;
    auto token = std::weak_ptr<const bool>(Token());
    view.onCall = [this, token](const netsvc::RpcCall& call) { return !token.expired() && Dispatch(call); };
    view.writeState = [this, token](netsvc::ValueList& values) {
        return !token.expired() && stateWriter && stateWriter(values);
    };
    view.onState = [this, token](const netsvc::StateUpdate& update) {
        if (!token.expired() && stateReader) stateReader(update);
    };
    Service().Client().RegisterView(viewId, std::move(view));
    registered = true;
}

void NetworkIdentity::OnDestroy() {
    if (!registered) return;
    Service().Client().UnregisterView(viewId);
    registered = false;
}

bool NetworkIdentity::Dispatch(const netsvc::RpcCall& call) {
    auto it = handlers.find(call.operation);
    if (it == handlers.end()) return false;
    // A handler may replace the table (an object set up anew); keep this one alive for the call.
    RawHandler handler = it->second;
    handler(call);
    return true;
}

} // namespace moorwake::game
