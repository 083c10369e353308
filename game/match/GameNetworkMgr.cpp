// The match session protocol: game state, admission, starting a match, players entering and leaving,
// master changes, pause, disconnection and chat.
#include "game/match/GameNetworkMgr.h"

#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/character/CharHandler.h"
#include "game/match/ObjectPooler.h"
#include "game/net/NetArgs.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"
#include "game/services/AdMgr.h"
#include "game/ui/text/DataText.h"

#include <algorithm>
#include <chrono>

namespace moorwake::game {

using netsvc::RpcCall;
using netsvc::RpcTarget;

namespace {
struct NetMgrInstance {
    engine::Ref<GameNetworkMgr> instance;
};

void CollectDescendants(engine::Transform& parent, std::vector<engine::Ref<engine::GameObject>>& out) {
    for (engine::Transform* child : parent.Children()) {
        out.push_back(child->gameObject().SelfRef());
        CollectDescendants(*child, out);
    }
}

std::vector<engine::Ref<engine::GameObject>> Points(const engine::Ref<engine::GameObject>& parent) {
    std::vector<engine::Ref<engine::GameObject>> out;
    if (engine::GameObject* p = parent.Get()) CollectDescendants(p->transform(), out);
    return out;
}
} // namespace

GameNetworkMgr* GameNetworkMgr::GetInstance(engine::World& world) {
    auto* inst = world.FindService<NetMgrInstance>();
    return inst != nullptr ? inst->instance.Get() : nullptr;
}

NetworkIdentity& GameNetworkMgr::Identity() const {
    return *gameObject().GetComponent<NetworkIdentity>();
}

bool GameNetworkMgr::IsMasterClient() const {
    return Net(world()).IsMasterClient();
}
bool GameNetworkMgr::IsPublicRoom() const {
    return Net(world()).Room().isVisible;
}
uint8_t GameNetworkMgr::PlayerCount() const {
    return static_cast<uint8_t>(Net(world()).Room().PlayerCount());
}

const netsvc::Player* GameNetworkMgr::FindRoomPlayer(int32_t actor) const {
    return Net(world()).Client().FindPlayer(actor);
}

std::string GameNetworkMgr::Alias(const std::string& key) const {
    return Services(world()).Data().GetClientAliasData(key);
}

std::string GameNetworkMgr::AliasValue(const std::string& key, const std::string& value) const {
    return DataText::GetTextValue(Services(world()).Data(), key, {value});
}

void GameNetworkMgr::Awake() {
    world().Service<NetMgrInstance>().instance = SelfRef<GameNetworkMgr>();
    auto& net = Net(world());
    masterActor = net.Room().masterClientActor;
    const bool isTest = Services(world()).Statics().IsTest();
    minPlayerCnt = (isTest || !net.Room().isVisible) ? 2 : (gameHandler ? gameHandler->minPlayerCnt : 2);
    net.Client().SetSerializationRate(8);
    net.Client().SetKeepAliveInBackgroundMs(5000);
    net.Client().SetLocalPlayerProperties({});
    SetGameState(GameState::None);
    spawnZoneList = Points(spawnZoneParent);
    foodZoneList = Points(foodZoneParent);
    potionZoneList = Points(potionZoneParent);
    teleportZoneList = Points(teleportZoneParent);
    isHaveFoodItem.assign(foodZoneList.size(), false);
    isHavePotionItem.assign(potionZoneList.size(), false);
    RegisterCalls();
    subs.push_back(world().sceneLoaded.Subscribe([this](const std::string& s) { OnSceneLoaded(s); }));
    subs.push_back(
        net.OnPlayerEnteredRoom.Subscribe([this](const netsvc::Player& p) { OnPlayerEntered(p); }));
    subs.push_back(net.OnPlayerLeftRoom.Subscribe([this](const netsvc::Player& p) { OnPlayerLeft(p); }));
    subs.push_back(
        net.OnMasterClientSwitched.Subscribe([this](const netsvc::Player& p) { OnMasterSwitched(p); }));
    subs.push_back(net.OnDisconnected.Subscribe([this](netsvc::DisconnectCause) {
        SendSystemChat(Alias("RESULT_MISSING"), ColorType::Red);
        world().LoadScene(GameManagerStatics::SCENE_NAME_LOBBY);
    }));
}

void GameNetworkMgr::Start() {
    GameHandler* gh = gameHandler.Get();
    if (gh == nullptr) return;
    subs.push_back(
        gh->OnRemoveItem_ByZone.Subscribe([this](uint8_t zone, ItemGroup g) { RemoveItemByZone(zone, g); }));
    subs.push_back(gh->OnTimeEvent_End.Subscribe([this] { EndGame(GameEndReason::time_end); }));
    subs.push_back(gh->OnDeathPlayer.Subscribe([this](CharHandler& c, DeathType t) { OnDeadPlayer(c, t); }));
    subs.push_back(gh->OnGameEnd.Subscribe([this] { OnGameEndAct(); }));
    subs.push_back(gh->OnGameReset.Subscribe([this] { StartRoutine(ResetProcess()); }));
    if (IsMasterClient()) AddMasterEvent();
    if (IsPublicRoom()) subs.push_back(gh->OnWaitingTimerFinish.Subscribe([this] { CheckStartGame(); }));
}

void GameNetworkMgr::OnDestroy() {
    subs.clear();
    masterSub.Reset();
    auto* inst = world().FindService<NetMgrInstance>();
    if (inst != nullptr && inst->instance.Get() == this) inst->instance.Reset();
}

void GameNetworkMgr::AddMasterEvent() {
    if (addMasterEvent || !gameHandler) return;
    addMasterEvent = true;
    masterSub = gameHandler->OnCreateItem_ToZone.Subscribe([this](ItemGroup g) {
        if (IsMasterClient()) CreateItemToZone(g);
    });
}

GameState GameNetworkMgr::GetOtherGameState(const netsvc::Player& player) const {
    auto it = player.customProperties.find(GAME_STATE_KEY);
    if (it == player.customProperties.end()) return GameState::None;
    const auto* v = std::get_if<int32_t>(&it->second);
    if (v == nullptr || *v < 0 || *v > static_cast<int32_t>(GameState::GameEnd)) return GameState::None;
    return static_cast<GameState>(*v);
}

void GameNetworkMgr::SetGameState(GameState state) {
    localState = state;
    Net(world()).Client().SetLocalPlayerProperties({{GAME_STATE_KEY, static_cast<int32_t>(state)}});
    OnChangeGameState.Invoke(state);
}

void GameNetworkMgr::SendSystemChat(const std::string& text, ColorType color) {
    chatLines.push_back({text, color});
}

void GameNetworkMgr::SendChat(const std::string& text) {
    Identity().Rpc("RPCSendChat", RpcTarget::All, {text});
}

void GameNetworkMgr::GiveMaster() {
    auto& net = Net(world());
    for (const auto& p : net.Room().players) {
        if (p.actorNumber != net.LocalActor()) {
            net.Client().SetMasterClient(p.actorNumber);
            break;
        }
    }
    net.Client().SendOutgoingCommands();
}

void GameNetworkMgr::OnApplicationPause(bool paused) {
    if (paused && IsMasterClient()) GiveMaster();
    Net(world()).Client().SetAppPaused(paused);
}

void GameNetworkMgr::OnApplicationQuit() {
    auto& net = Net(world());
    net.Client().LeaveRoom(true);
    net.Client().Disconnect();
}

bool GameNetworkMgr::FromMaster(const RpcCall& call) const {
    // The server relays in one order, master switches included, so every peer judges a call the same way.
    return call.senderActor != 0 && call.senderActor == Net(world()).Room().masterClientActor;
}

void GameNetworkMgr::RegisterCalls() {
    auto& id = Identity();
    id.On("RPCSceneLoadComplete", [this](const RpcCall& c) {
        if (!IsMasterClient() || c.senderActor == 0) return;
        auto& id2 = Identity();
        const GameState s = localState;
        GameHandler& gh = Lists();
        if (s == GameState::None || s == GameState::Spectator || s == GameState::Ready) {
            id2.RpcToPlayer("RPCPermissionGrant", c.senderActor, {randSeed});
        } else if (s == GameState::WaitingTimer) {
            id2.RpcToPlayer("RPCPermissionGrantInWaitTimer", c.senderActor, {randSeed, gh.WaitingTime()});
        } else if (s == GameState::DinoTimer && IsPublicRoom()) {
            id2.RpcToPlayer("RPCPermissionGrantInWaitTimer", c.senderActor, {randSeed, gh.DinoTime()});
        } else {
            // The reading includes this peer's own offset, so a master that joined late answers right too.
            const int64_t elapsed = gh.serverMilliSec + gh.stopwatch.ElapsedMilliseconds();
            id2.RpcToPlayer("RPCPermissionRevoke", c.senderActor, {static_cast<int32_t>(s), elapsed});
        }
    });
    id.On("RPCPermissionGrant", [this](const RpcCall& c) {
        if (!FromMaster(c)) return;
        if (auto seed = NetArg<int32_t>(c.args, 0)) PermissionGrant(*seed);
    });
    id.On("RPCPermissionGrantInWaitTimer", [this](const RpcCall& c) {
        if (!FromMaster(c)) return;
        auto seed = NetArg<int32_t>(c.args, 0);
        auto time = NetArg<int32_t>(c.args, 1);
        if (seed && time) PermissionGrantInWaitTimer(*seed, *time);
    });
    id.On("RPCPermissionRevoke", [this](const RpcCall& c) {
        if (!FromMaster(c)) return;
        auto state = NetArg<int32_t>(c.args, 0);
        auto ms = NetArg<int64_t>(c.args, 1);
        if (!state || !ms || localState != GameState::None) return;
        FindCharObj();
        if (*state == static_cast<int32_t>(GameState::InGame)) Lists().PermissionRevoke(*ms, c.serverTimeMs);
    });
    id.On("RPCSetWaitingTimer", [this](const RpcCall& c) {
        if (!FromMaster(c)) return;
        auto start = NetArg<bool>(c.args, 0);
        if (!start) return;
        GameHandler& gh = Lists();
        if (*start) {
            gh.StartWaitingTimer();
            if (localState == GameState::Ready) SetGameState(GameState::WaitingTimer);
            return;
        }
        if (localState == GameState::DinoTimer) {
            if (setDinoProcessCrt != 0) StopRoutine(setDinoProcessCrt);
            setDinoProcessCrt = 0;
            gh.StopTimer();
        }
        gh.StopTimer();
        SetGameState(GameState::Ready);
    });
    id.On("RPCStartGame", [this](const RpcCall& c) {
        if (!FromMaster(c)) return;
        if (localState == GameState::None) return;
        if (IsPublicRoom() && localState != GameState::WaitingTimer) return;
        if (!IsPublicRoom() && localState != GameState::Ready) return;
        auto& net = Net(world());
        if (IsPublicRoom() && IsMasterClient()) net.Client().SetRoomOpen(false);
        SetGameState(GameState::DinoTimer);
        GameHandler& gh = Lists();
        gh.startedPlayerCnt = static_cast<uint8_t>(gh.playUserList.size());
        ArrangePlayerList(gh.playUserList);
        if (setDinoProcessCrt != 0) StopRoutine(setDinoProcessCrt);
        setDinoProcessCrt = StartRoutine(SetDinosaurProcess());
        net.Client().SetKeepAliveInBackgroundMs(5000);
    });
    id.On("RPCCreatePlayer", [this](const RpcCall& c) {
        if (localState == GameState::InGame || c.senderActor == 0) return;
        auto& net = Net(world());
        const bool isLocal = c.senderActor == net.LocalActor();
        if (isLocal && myCharCtrl) return;
        GameHandler& gh = Lists();
        const netsvc::Player* sender = FindRoomPlayer(c.senderActor);
        if (sender == nullptr) return;
        const bool listed =
            std::any_of(gh.playUserList.begin(), gh.playUserList.end(),
                        [&](const netsvc::Player& p) { return p.actorNumber == c.senderActor; });
        if (!listed) gh.playUserList.push_back(*sender);
        profileIcons[c.senderActor] = SpriteType::Icon_Profile_Human;
        if (isLocal) {
            const auto& players = net.Room().players;
            size_t i = 0;
            while (i < players.size() && players[i].actorNumber != net.LocalActor())
                ++i;
            engine::Vec3 pos(0.0f);
            if (!spawnZoneRandList.empty()) {
                if (engine::GameObject* pt = spawnZoneRandList[i % spawnZoneRandList.size()].Get()) {
                    pos = pt->transform().Position();
                }
            }
            const float yaw = glm::radians(static_cast<float>(world().Rand().Range(0, 360)));
            const engine::Quat rot = glm::angleAxis(yaw, engine::Vec3(0, 1, 0));
            engine::GameObject* obj = net.Instantiate(CharHandler::PREFAB_HUMAN, {pos.x, pos.y, pos.z},
                                                      {rot.x, rot.y, rot.z, rot.w});
            CharHandler* ch = obj != nullptr ? obj->GetComponent<CharHandler>() : nullptr;
            myCharCtrl = ch != nullptr ? ch->SelfRef<CharHandler>() : engine::Ref<CharHandler>();
            gh.SetMyCharCtrl(ch);
            GameState masterState = GameState::None;
            if (const netsvc::Player* master = FindRoomPlayer(net.Room().masterClientActor)) {
                masterState = master->isLocal ? localState : GetOtherGameState(*master);
            }
            if (masterState == GameState::WaitingTimer || masterState == GameState::DinoTimer) {
                SetGameState(masterState);
            } else {
                SetGameState(GameState::Ready);
            }
        }
        RunStartChecks();
    });
    id.On("RPCDinoTimerComplete", [this](const RpcCall& c) {
        if (!FromMaster(c)) return;
        if (auto actor = NetArg<int32_t>(c.args, 0)) DinoTimerComplete(*actor);
    });
    id.On("RPCDinoTimerCancel", [this](const RpcCall& c) {
        if (!FromMaster(c)) return;
        auto seed = NetArg<int32_t>(c.args, 0);
        if (!seed) return;
        Lists().OnSetDinoCancel.Invoke();
        if (IsPublicRoom() && IsMasterClient()) Net(world()).Client().SetRoomOpen(true);
        if (!myCharCtrl) PermissionGrant(*seed);
    });
    id.On("RPCCreateItemToZone", [this](const RpcCall& c) {
        if (!FromMaster(c)) return;
        auto zone = NetArg<uint8_t>(c.args, 0);
        auto group = NetArg<uint8_t>(c.args, 1);
        auto type = NetArg<uint8_t>(c.args, 2);
        if (zone && group && type) GenerateItemToZone(*zone, *group, *type);
    });
    id.On("RPCGameEnd", [this](const RpcCall& c) {
        if (!FromMaster(c)) return;
        SetGameState(GameState::GameEnd);
        Identity().RemoveBufferedCalls();
    });
    id.On("RPCResetComplete", [this](const RpcCall& c) {
        if (!FromMaster(c)) return;
        auto seed = NetArg<int32_t>(c.args, 0);
        if (!seed) return;
        SetGameState(GameState::None);
        Lists().playUserList.clear();
        ClearItemsOfLastMatch();
        PermissionGrant(*seed);
        if (AdMgr* ads = AdMgr::Instance(world())) ads->ShowInterstitialAds();
    });
    id.On("RPCSendChat", [this](const RpcCall& c) {
        auto msg = NetArg<std::string>(c.args, 0);
        if (!msg) return;
        const netsvc::Player* sender = c.senderActor != 0 ? FindRoomPlayer(c.senderActor) : nullptr;
        chatLines.push_back({sender != nullptr ? sender->nickname + " : " + *msg : *msg, ColorType::White});
    });
}

void GameNetworkMgr::OnSceneLoaded(const std::string& scene) {
    if (scene != GameManagerStatics::SCENE_NAME_GAME) return;
    auto& net = Net(world());
    std::string line = net.Room().isVisible ? "" : Alias("CHAT_PRIVATE") + " ";
    line += AliasValue("CHAT_JOIN_ROOM", net.Room().name);
    SendSystemChat(line, ColorType::Green);
    for (const auto& p : net.Room().players)
        SendSystemChat(AliasValue("CHAT_JOIN_PLAYER", p.nickname), ColorType::Yellow);
    if (net.IsMasterClient()) {
        const auto now = Services(world()).Config().utcNow().time_since_epoch();
        randSeed =
            static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
        PermissionGrant(randSeed);
    } else {
        Identity().Rpc("RPCSceneLoadComplete", RpcTarget::MasterClient);
    }
}

void GameNetworkMgr::PermissionGrant(int32_t seed) {
    if (myCharCtrl) return;
    if (localState != GameState::None && localState != GameState::Ready) return;
    Lists().StopTimer();
    SetGameState(GameState::Spectator);
    randSeed = seed;
    CreatePlayer();
}

void GameNetworkMgr::PermissionGrantInWaitTimer(int32_t seed, int32_t time) {
    if (myCharCtrl) return;
    if (localState != GameState::None && localState != GameState::Ready &&
        localState != GameState::WaitingTimer)
        return;
    Lists().StopTimer();
    SetGameState(GameState::Spectator);
    randSeed = seed;
    CreatePlayer();
    Lists().StartWaitingTimer(time);
}

void GameNetworkMgr::RunStartChecks() {
    if (IsPublicRoom()) {
        CheckStartGame();
    } else {
        CheckStartBtn();
    }
}

bool GameNetworkMgr::CheckStartBtn() {
    if (!IsMasterClient()) return false;
    if (localState == GameState::DinoTimer || localState == GameState::InGame ||
        localState == GameState::GameEnd) {
        startBtnActive = false;
        OnSetActiveStartGameBtn.Invoke(false);
        return false;
    }
    startBtnActive = true;
    OnSetActiveStartGameBtn.Invoke(true);
    startBtnEnabled = IsSatisfyPlayerCnt();
    OnSetEnableStartGameBtn.Invoke(startBtnEnabled);
    return startBtnEnabled;
}

void GameNetworkMgr::OnClickStartBtn() {
    if (!CheckStartBtn()) return;
    Lists().StopTimer();
    Identity().Rpc("RPCStartGame", RpcTarget::AllViaServer);
}

void GameNetworkMgr::CheckStartGame() {
    if (!IsMasterClient()) return;
    const bool enough = IsSatisfyPlayerCnt();
    if (localState == GameState::Ready) {
        if (enough) Identity().Rpc("RPCSetWaitingTimer", RpcTarget::AllViaServer, {true});
    } else if (localState == GameState::WaitingTimer) {
        if (!enough) {
            Identity().Rpc("RPCSetWaitingTimer", RpcTarget::AllViaServer, {false});
        } else if (!Lists().IsWaitingTimerOn()) {
            Identity().Rpc("RPCStartGame", RpcTarget::AllViaServer);
        }
    }
}

void GameNetworkMgr::OnPlayerEntered(const netsvc::Player& player) {
    OnChangeUserNum.Invoke(PlayerCount());
    SendSystemChat(AliasValue("CHAT_JOIN_PLAYER", player.nickname), ColorType::Yellow);
}

void GameNetworkMgr::OnPlayerLeft(const netsvc::Player& player) {
    OnChangeUserNum.Invoke(PlayerCount());
    SendSystemChat(AliasValue("CHAT_LEFT_PLAYER", player.nickname), ColorType::Red);
    OnRemovePlayerInList(player.actorNumber);
    RunStartChecks();
}

void GameNetworkMgr::OnMasterSwitched(const netsvc::Player& newMaster) {
    const GameState noted = localState;
    if (FindRoomPlayer(masterActor) == nullptr) OnRemovePlayerInList(masterActor);
    masterActor = newMaster.actorNumber;
    if (!newMaster.isLocal) return;
    AddMasterEvent();
    if ((noted == GameState::None || noted == GameState::Spectator || noted == GameState::Ready ||
         noted == GameState::WaitingTimer) &&
        !myCharCtrl) {
        PermissionGrant(world().Rand().Range(0, 10000));
    }
    if (noted == GameState::DinoTimer && setDinoProcessCrt == 0) OnDinoTimerFinish();
    RunStartChecks();
}

engine::Routine GameNetworkMgr::SetDinosaurProcess() {
    GameHandler& gh = Lists();
    gh.StopTimer();
    gh.StartDinoTimer();
    co_await engine::WaitRealSeconds(static_cast<double>(gh.dinoWaitingTime));
    setDinoProcessCrt = 0;
    if (IsMasterClient()) OnDinoTimerFinish();
}

void GameNetworkMgr::OnDinoTimerFinish() {
    GameHandler& gh = Lists();
    // An empty list with enough watchers in the room would have no one to choose: call it off too.
    if (IsSatisfyPlayerCnt() && !gh.playUserList.empty()) {
        if (localState != GameState::DinoTimer) return;
        const int32_t k = world().Rand().Range(0, static_cast<int32_t>(gh.playUserList.size()));
        Identity().Rpc("RPCDinoTimerComplete", RpcTarget::AllViaServer,
                       {gh.playUserList[static_cast<size_t>(k)].actorNumber});
        return;
    }
    Identity().Rpc("RPCSetWaitingTimer", RpcTarget::AllViaServer, {false});
    Identity().Rpc("RPCDinoTimerCancel", RpcTarget::AllViaServer, {randSeed});
}

} // namespace moorwake::game
