// The network service of one World: polling, the scene-load hold, events and networked objects.
#include "game/net/NetworkService.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/net/OfflineTransport.h"

#include <spdlog/logger.h>

#include <stdexcept>

namespace moorwake::game {

namespace {
std::unique_ptr<netsvc::ClientTransport> MakeTransport(const AppConfig& cfg) {
    // The program hands in its transport; a World given none stays offline.
    if (cfg.netTransportFactory) return cfg.netTransportFactory();
    return std::make_unique<OfflineTransport>();
}
} // namespace

NetworkService::NetworkService(engine::World& world) : world(world) {
    const AppConfig& cfg = Services(world).Config();
    netsvc::NetClientSettings settings;
    settings.backgroundThread = cfg.netBackgroundThread;
    // The match streams object state 8 times a second; a peer kept in the background over 5 s is dropped.
    settings.serializationRate = 8;
    settings.keepAliveInBackgroundMs = 5000;
    settings.clock = [&world] { return static_cast<int64_t>(world.GetClock().Now() * 1000.0); };
    settings.log = [&world](const std::string& line) { world.Log().info("net: {}", line); };
    client = std::make_unique<netsvc::NetClient>(MakeTransport(cfg), settings);
    client->SetListener(&listener);
    pollSub = world.networkPoll.Subscribe([this] { client->Service(); });
    // Released after the scene-loaded event, so the new scene's objects are there when the calls arrive.
    sceneSub = world.sceneLoaded.Subscribe([this](const std::string&) { client->SetMessageHold(false); });
}

NetworkService::~NetworkService() {
    // The listener goes first, so nothing reported during Disconnect reaches HandleDisconnected,
    // which would destroy objects and fire events on a service being torn down.
    client->SetListener(nullptr);
    client->Disconnect();
}

// The statics' text comes first and the config's is the fallback; the suffix is added last, so
// "1.4" becomes "1.4T" in a test build.
std::string NetworkService::AppVersion() const {
    auto& statics = Services(world).Statics();
    std::string version = statics.VerText();
    if (version.empty()) version = Services(world).Config().verText;
    if (statics.IsTest()) version += "T";
    return version;
}

int64_t NetworkService::NowMs() const {
    return static_cast<int64_t>(world.GetClock().Now() * 1000.0);
}

void NetworkService::LoadScene(const std::string& sceneName) {
    // Set before the load starts: if the load finished inside the call, a hold set afterwards
    // would miss its release in the sceneLoaded subscription and stay on.
    client->SetMessageHold(true);
    world.LoadScene(sceneName);
}

void NetworkService::RegisterPrefab(const std::string& prefab, PrefabBuilder builder) {
    prefabs[prefab] = std::move(builder);
}

engine::GameObject* NetworkService::Instantiate(const std::string& prefab, const netsvc::Vec3& position,
                                                const netsvc::Quat& rotation, netsvc::ValueList data) {
    auto it = prefabs.find(prefab);
    if (it == prefabs.end() || !client->InRoom()) return nullptr;
    const int32_t viewId = client->Instantiate(prefab, position, rotation, data);
    if (viewId == 0) return nullptr;
    netsvc::NetObjectInfo info{viewId,          client->LocalActor(),       prefab, position, rotation,
                               std::move(data), client->ServerTimestampMs()};
    engine::GameObject& obj = it->second(world, info);
    objectsByView[viewId] = obj.SelfRef();
    return &obj;
}

void NetworkService::Destroy(int32_t viewId) {
    client->Destroy(viewId);
    // The local copy goes at once. If the client also reports the destruction, the second run
    // finds no entry and changes nothing.
    HandleDestroyed(viewId);
}

// Gives nullptr for an unknown id, for a reference whose object is gone and for an object already
// marked destroyed. The stale entry itself stays in the map.
engine::GameObject* NetworkService::FindObject(int32_t viewId) const {
    auto it = objectsByView.find(viewId);
    if (it == objectsByView.end()) return nullptr;
    engine::GameObject* obj = it->second.Get();
    return obj != nullptr && !obj->IsDestroyed() ? obj : nullptr;
}

void NetworkService::ReportDroppedCall(int32_t senderActor, const std::string& operation) {
    // The insert fails for an actor already in the set, whatever the operation, so a peer sending
    // many bad calls cannot flood the log.
    if (!reportedSenders.insert(senderActor).second) return;
    world.Log().warn("net: dropped {} from actor {}: its arguments are out of range or of the wrong type "
                     "(later ones from that actor are dropped silently)",
                     operation, senderActor);
}

void NetworkService::HandleInstantiated(const netsvc::NetObjectInfo& info) {
    auto it = prefabs.find(info.prefab);
    if (it == prefabs.end()) {
        world.Log().warn("net: no prefab {} for view {}", info.prefab, info.viewId);
        return;
    }
    // A repeated announcement of a live view is ignored; building again would overwrite the
    // reference and leave the first object out of HandleDestroyed's reach. An entry whose object
    // is gone does not block a rebuild.
    if (FindObject(info.viewId) != nullptr) return;
    engine::GameObject& obj = it->second(world, info);
    objectsByView[info.viewId] = obj.SelfRef();
}

void NetworkService::HandleDestroyed(int32_t viewId) {
    if (engine::GameObject* obj = FindObject(viewId)) world.Destroy(*obj);
    // Erased even when no live object was found, which clears stale entries too.
    objectsByView.erase(viewId);
}

void NetworkService::DestroyLocalCopiesOf(int32_t ownerActor) {
    std::vector<int32_t> views;
    for (const auto& [viewId, info] : client->Objects())
        if (info.ownerActor == ownerActor && ownerActor != client->LocalActor()) views.push_back(viewId);
    for (int32_t viewId : views) {
        if (engine::GameObject* obj = FindObject(viewId)) world.Destroy(*obj);
        objectsByView.erase(viewId);
    }
}

void NetworkService::DestroyAllLocalCopies() {
    for (auto& [viewId, ref] : objectsByView) {
        if (engine::GameObject* obj = ref.Get(); obj != nullptr && !obj->IsDestroyed()) world.Destroy(*obj);
    }
    objectsByView.clear();
}

void NetworkService::HandleLeftRoom() {
    // The copies go before the event, so a subscriber that calls FindObject gets nullptr for every
    // old view. HandleDisconnected keeps the same order.
    DestroyAllLocalCopies();
    OnLeftRoom.Invoke();
}

void NetworkService::HandleDisconnected(netsvc::DisconnectCause cause) {
    DestroyAllLocalCopies();
    OnDisconnected.Invoke(cause);
}

NetworkService& Net(engine::World& world) {
    if (auto* found = world.FindService<NetworkService>()) return *found;
    throw std::logic_error("the World has no network service: install the game first");
}

} // namespace moorwake::game
