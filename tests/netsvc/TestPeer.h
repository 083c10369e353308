// A test's view of one peer: a NetClient whose callbacks are written down in arrival order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "netsvc/client/NetClient.h"

namespace moorwake::netsvc::test {

// Records what one peer is told, so that a test can check it afterwards. Listener callbacks become
// short texts in events, while calls and states on watched views go to their own lists, and the
// client's log lines to another. Nothing here removes an entry, so the query methods look over the
// peer's whole history. The client's callbacks point back at the TestPeer, which must therefore
// stay at the same address for as long as its client is in use.
struct ReceivedCall {
    int32_t viewId = 0;
    std::string operation;
    ValueList args;
    int32_t sender = 0;
    int64_t serverTimeMs = 0;
    int64_t localServerTimeMs = 0; // the peer's estimate of the server clock at delivery
};

class TestPeer final : public NetClientListener {
  public:
    TestPeer(std::string name, std::unique_ptr<ClientTransport> transport, NetClientSettings settings)
        : name(std::move(name)), client(std::move(transport), WithLog(std::move(settings))) {
        client.SetListener(this);
    }

    // Records every call on this view; operations named "unknown*" are refused as unknown.
    void Watch(int32_t viewId) {
        ViewHandler handler;
        handler.onCall = [this](const RpcCall& call) {
            // rfind with start 0 can match only at the very beginning, so this tests for a prefix.
            // Returning false reports the operation as unknown, and the call is not recorded.
            if (call.operation.rfind("unknown", 0) == 0) return false;
            calls.push_back(ReceivedCall{call.viewId, call.operation, call.args, call.senderActor,
                                         call.serverTimeMs, client.ServerTimestampMs()});
            return true;
        };
        handler.onState = [this](const StateUpdate& update) { states.push_back(update); };
        client.RegisterView(viewId, std::move(handler));
    }

    void OnConnectedToMaster() override { Note("connected"), connected = true; }
    // Clearing connected lets a test wait for the drop, and the cause is kept so it can be
    // compared without taking the event text apart.
    void OnDisconnected(DisconnectCause cause) override {
        Note(std::string("disconnected:") + DisconnectCauseName(cause));
        connected = false;
        disconnectCause = cause;
    }
    void OnJoinedRoom() override { Note("joined:" + client.CurrentRoom().name); }
    // All the failure callbacks store their code in lastError, where FailureOf picks it up. It
    // takes 0 to mean that no failure has come yet.
    void OnJoinRoomFailed(int32_t code, const std::string&) override {
        Note("joinFailed:" + std::to_string(code)), lastError = code;
    }
    void OnJoinRandomFailed(int32_t code, const std::string&) override {
        Note("randomFailed:" + std::to_string(code)), lastError = code;
    }
    void OnCreateRoomFailed(int32_t code, const std::string&) override {
        Note("createFailed:" + std::to_string(code)), lastError = code;
    }
    void OnOperationFailed(Operation, int32_t code, const std::string&) override {
        Note("opFailed:" + std::to_string(code)), lastError = code;
    }
    void OnLeftRoom() override { Note("left"); }
    void OnPlayerEnteredRoom(const Player& p) override { Note("entered:" + std::to_string(p.actorNumber)); }
    void OnPlayerLeftRoom(const Player& p) override { Note("playerLeft:" + std::to_string(p.actorNumber)); }
    void OnMasterClientSwitched(const Player& p) override { Note("master:" + std::to_string(p.actorNumber)); }
    void OnPlayerPropertiesUpdate(const Player& p, const Properties& changed) override {
        // Only the number of changed properties is noted, so one change by actor 2 reads
        // props:2:1. The values have to be looked up in the client.
        Note("props:" + std::to_string(p.actorNumber) + ":" + std::to_string(changed.size()));
    }
    void OnRoomFlagsUpdate(bool open, bool visible) override {
        Note(std::string("flags:") + (open ? "open" : "closed") + (visible ? ",visible" : ",hidden"));
    }
    void OnObjectInstantiated(const NetObjectInfo& info) override {
        // Object 1001 made from Human reads instantiated:1001:Human, and tests must match that
        // text exactly.
        Note("instantiated:" + std::to_string(info.viewId) + ":" + info.prefab);
    }
    void OnObjectDestroyed(int32_t viewId) override { Note("destroyed:" + std::to_string(viewId)); }

    bool Saw(const std::string& event) const {
        for (const std::string& e : events)
            if (e == event) return true;
        return false;
    }
    // This finds the first occurrence. A missing event gives the list's size, which is greater
    // than the index of any recorded event, so order checks must allow for that.
    std::size_t IndexOf(const std::string& event) const {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i] == event) return i;
        return events.size();
    }
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const ReceivedCall& c : calls)
            names.push_back(c.operation);
        return names;
    }

    std::string name;
    NetClient client;
    std::vector<std::string> events;
    std::vector<ReceivedCall> calls;
    std::vector<StateUpdate> states;
    bool connected = false;
    DisconnectCause disconnectCause = DisconnectCause::None;
    int32_t lastError = 0;

    std::vector<std::string> logs;

    // Unlike Saw, this accepts a match anywhere inside a line, so tests need not know the full
    // wording of the log.
    bool Logged(const std::string& part) const {
        for (const std::string& line : logs)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

  private:
    // This replaces any log function the caller put in the settings. It runs while client is being
    // constructed, because the settings have to be complete by then.
    NetClientSettings WithLog(NetClientSettings settings) {
        settings.log = [this](const std::string& line) { logs.push_back(line); };
        return settings;
    }
    void Note(std::string event) { events.push_back(std::move(event)); }
};

} // namespace moorwake::netsvc::test
