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
    int32_t ownerActor = 0;        // 0: the scene (the master client acts for it)
    NetworkService* net = nullptr; // handed in by the builder of the scene or the prefab

    NetworkService& Service() const;

    bool IsMine() const;

    // The handler of a call; registered by the object's components at creation. A call from a sender the
    // declaration does not allow is dropped; one whose arguments do not read is dropped and reported.
    template <typename Call> void On(std::function<void(const Call&, const CallContext&)> handler) {
        handlers[Call::DECL.name] = [this, handler = std::move(handler)](const netsvc::RpcCall& raw) {
            if (!SenderAllowed(Call::DECL.sender, raw.senderActor)) return;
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
        static_assert(Call::DECL.target != netsvc::RpcTarget::Player, "one-player calls name the player");
        return SendRaw(Call::DECL.name, Call::DECL.target, 0, WriteCall(call));
    }
    template <typename Call> bool SendTo(int32_t actor, const Call& call) {
        static_assert(Call::DECL.target == netsvc::RpcTarget::Player, "only one-player calls name a player");
        return SendRaw(Call::DECL.name, Call::DECL.target, actor, WriteCall(call));
    }
    bool RemoveBufferedCalls();

    // The object's streamed state: the owner's copy writes it at the client's serialization rate (false:
    // nothing to send), the other copies read it. Either may be set at any time after creation.
    std::function<bool(netsvc::ValueList&)> stateWriter;
    std::function<void(const netsvc::StateUpdate&)> stateReader;

    void Awake() override;
    void OnDestroy() override;

  private:
    using RawHandler = std::function<void(const netsvc::RpcCall&)>;
    bool SenderAllowed(CallSender sender, int32_t actor) const;
    void ReportDropped(const netsvc::RpcCall& call) const;
    bool SendRaw(const char* operation, netsvc::RpcTarget target, int32_t actor, netsvc::ValueList args);
    bool Dispatch(const netsvc::RpcCall& call);
    std::map<std::string, RawHandler, std::less<>> handlers;
    bool registered = false;
};

} // namespace moorwake::game
