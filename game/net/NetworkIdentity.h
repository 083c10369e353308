// A networked object's identity: its view id and owner, and its typed remote calls.
#pragma once

#include "engine/core/Component.h"
#include "game/net/NetArgs.h"
#include "netsvc/client/NetTypes.h"

#include <functional>
#include <map>
#include <string>

namespace moorwake::game {

class NetworkService;

class NetworkIdentity : public engine::Component {
  public:
    // Set before Awake: scene objects use fixed ids below the players' blocks.
    int32_t viewId = 0;
    int32_t ownerActor = 0; // 0: the scene (the master client acts for it)

    bool IsMine() const;

    // The handler of a call; registered by the object's components at creation. A call from a sender the
    // declaration does not allow is dropped; one whose arguments do not read is dropped and reported.
    template <typename Call> void On(std::function<void(const Call&, const CallContext&)> handler) {
        handlers[Call::SPEC.name] = [this, handler = std::move(handler)](const netsvc::RpcCall& raw) {
            if (!SenderAllowed(Call::SPEC.sender, raw.senderActor)) return;
            std::optional<Call> call = ReadCall<Call>(raw.args);
            if (!call) {
                ReportDropped(raw);
                return;
            }
            handler(*call, CallContext{raw.senderActor, raw.serverTimeMs});
        };
    }
    // Sends to the call's declared target (not a one-player call).
    template <typename Call> bool Send(const Call& call) {
        static_assert(Call::SPEC.target != netsvc::RpcTarget::Player, "one-player calls name the player");
        return SendRaw(Call::SPEC.name, Call::SPEC.target, 0, WriteCall(call));
    }
    template <typename Call> bool SendTo(int32_t actor, const Call& call) {
        static_assert(Call::SPEC.target == netsvc::RpcTarget::Player, "only one-player calls name a player");
        return SendRaw(Call::SPEC.name, Call::SPEC.target, actor, WriteCall(call));
    }
    bool RemoveBufferedCalls();

    void Awake() override;
    void OnDestroy() override;

  private:
    using RawHandler = std::function<void(const netsvc::RpcCall&)>;
    NetworkService& Net() const;
    bool SenderAllowed(CallSender sender, int32_t actor) const;
    void ReportDropped(const netsvc::RpcCall& call) const;
    bool SendRaw(const char* operation, netsvc::RpcTarget target, int32_t actor, netsvc::ValueList args);
    bool Dispatch(const netsvc::RpcCall& call);
    std::map<std::string, RawHandler, std::less<>> handlers;
    bool registered = false;
};

} // namespace moorwake::game
