// The per-World connection to the room server: owns the client, polls it in the network phase, holds room
// messages while a scene loads, turns its callbacks into events and builds networked objects by prefab name.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "netsvc/client/NetClient.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace moorwake::engine {
class World;
class GameObject;
} // namespace moorwake::engine

namespace moorwake::game {

class NetworkService final {
  public:
    // Builds the local copy of a networked object; the builder adds a NetworkIdentity with info's view id.
    using PrefabBuilder = std::function<engine::GameObject&(engine::World&, const netsvc::NetObjectInfo&)>;

    explicit NetworkService(engine::World& world);
    ~NetworkService();
    NetworkService(const NetworkService&) = delete;
    NetworkService& operator=(const NetworkService&) = delete;

    netsvc::NetClient& Client() { return *client; }
    const netsvc::NetClient& Client() const { return *client; }
    // The application version rooms are separated by: the version text, with "T" in a test build.
    std::string AppVersion() const;

    // Loads a scene with the room's messages held until its objects exist.
    void LoadScene(const std::string& sceneName);

    void RegisterPrefab(const std::string& prefab, PrefabBuilder builder);
    // Instantiates over the network and builds the local copy; nullptr when not in a room.
    engine::GameObject* Instantiate(const std::string& prefab, const netsvc::Vec3& position,
                                    const netsvc::Quat& rotation, netsvc::ValueList data = {});
    // Removes this peer's copies of another player's objects at once (a player who left or was lost: the
    // server may keep its place, and its objects, for a while).
    void DestroyLocalCopiesOf(int32_t ownerActor);
    // Destroys an own networked object over the network and its local copy.
    void Destroy(int32_t viewId);
    engine::GameObject* FindObject(int32_t viewId) const;
    // A call whose arguments did not read was dropped; the first one of each sender is logged.
    void ReportDroppedCall(int32_t senderActor, const std::string& operation);

    // Player and room helpers.
    bool InRoom() const { return client->InRoom(); }
    bool IsMasterClient() const { return client->IsMasterClient(); }
    int32_t LocalActor() const { return client->LocalActor(); }
    const netsvc::RoomInfo& Room() const { return client->CurrentRoom(); }
    // Milliseconds of the local clock the client runs on.
    int64_t NowMs() const;

    engine::Event<> OnConnectedToMaster;
    engine::Event<netsvc::DisconnectCause> OnDisconnected;
    engine::Event<> OnJoinedRoom;
    engine::Event<int32_t, const std::string&> OnJoinRoomFailed;
    engine::Event<int32_t, const std::string&> OnJoinRandomFailed;
    engine::Event<int32_t, const std::string&> OnCreateRoomFailed;
    engine::Event<> OnLeftRoom;
    engine::Event<const netsvc::Player&> OnPlayerEnteredRoom;
    engine::Event<const netsvc::Player&> OnPlayerLeftRoom;
    engine::Event<const netsvc::Player&> OnMasterClientSwitched;
    engine::Event<const netsvc::Player&> OnPlayerPropertiesUpdate;

  private:
    // Turns the client's callbacks into this service's events.
    class Listener final : public netsvc::NetClientListener {
      public:
        explicit Listener(NetworkService& s) : s(s) {}
        void OnConnectedToMaster() override { s.OnConnectedToMaster.Invoke(); }
        void OnDisconnected(netsvc::DisconnectCause cause) override { s.HandleDisconnected(cause); }
        void OnJoinedRoom() override { s.OnJoinedRoom.Invoke(); }
        void OnJoinRoomFailed(int32_t code, const std::string& m) override {
            s.OnJoinRoomFailed.Invoke(code, m);
        }
        void OnJoinRandomFailed(int32_t code, const std::string& m) override {
            s.OnJoinRandomFailed.Invoke(code, m);
        }
        void OnCreateRoomFailed(int32_t code, const std::string& m) override {
            s.OnCreateRoomFailed.Invoke(code, m);
        }
        void OnLeftRoom() override { s.HandleLeftRoom(); }
        void OnPlayerEnteredRoom(const netsvc::Player& p) override { s.OnPlayerEnteredRoom.Invoke(p); }
        void OnPlayerLeftRoom(const netsvc::Player& p) override { s.OnPlayerLeftRoom.Invoke(p); }
        void OnMasterClientSwitched(const netsvc::Player& p) override { s.OnMasterClientSwitched.Invoke(p); }
        void OnPlayerPropertiesUpdate(const netsvc::Player& p, const netsvc::Properties&) override {
            s.OnPlayerPropertiesUpdate.Invoke(p);
        }
        void OnObjectInstantiated(const netsvc::NetObjectInfo& info) override { s.HandleInstantiated(info); }
        void OnObjectDestroyed(int32_t viewId) override { s.HandleDestroyed(viewId); }

      private:
        NetworkService& s;
    };

    void HandleDisconnected(netsvc::DisconnectCause cause);
    void HandleLeftRoom();
    void HandleInstantiated(const netsvc::NetObjectInfo& info);
    void HandleDestroyed(int32_t viewId);
    void DestroyAllLocalCopies();

    engine::World& world;
    Listener listener{*this};
    std::unique_ptr<netsvc::NetClient> client;
    std::map<std::string, PrefabBuilder> prefabs;
    std::map<int32_t, engine::Ref<engine::GameObject>> objectsByView;
    std::set<int32_t> reportedSenders;
    engine::Subscription pollSub;
    engine::Subscription sceneSub;
};

// The network service of a World, made when the game is installed; asking a World without one is an error.
NetworkService& Net(engine::World& world);

} // namespace moorwake::game
