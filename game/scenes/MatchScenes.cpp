// The "Game" scene from its map asset, the lobby's matchmaking objects, and the character prefabs.
#include "game/scenes/MatchScenes.h"

#include "engine/core/World.h"
#include "engine/nav/WorldNavigation.h"
#include "engine/physics/WorldPhysics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/bots/MapBots.h"
#include "game/bots/OnActiveAIMode.h"
#include "game/character/CharAnimation.h"
#include "game/character/CharAnimator.h"
#include "game/character/CharArrow.h"
#include "game/character/CharAttackArea.h"
#include "game/character/CharAttackOffset.h"
#include "game/character/CharCombat.h"
#include "game/character/CharDataCheck.h"
#include "game/character/CharEffects.h"
#include "game/character/CharGhost.h"
#include "game/character/CharHandler.h"
#include "game/character/CharItemOffset.h"
#include "game/character/CharMeal.h"
#include "game/character/CharMovement.h"
#include "game/character/CharNetState.h"
#include "game/character/CharSetting.h"
#include "game/character/CharSim.h"
#include "game/character/CharSkill.h"
#include "game/character/CharTargetMarker.h"
#include "game/character/GhostCamCtrl.h"
#include "game/map/MapNavigation.h"
#include "game/map/MapPhysics.h"
#include "game/match/DinoCage.h"
#include "game/match/FillerCalls.h"
#include "game/match/Fillers.h"
#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/match/MatchEventLog.h"
#include "game/match/MatchExit.h"
#include "game/match/ObjectPooler.h"
#include "game/net/LobbyNetworkManager.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"
#include "game/services/EnviromentSetting.h"
#include "game/services/MatchSounds.h"
#include "game/ui/lobby/LobbyUiMgr.h"
#include "game/ui/match/HudScreen.h"

#include <spdlog/logger.h>

#include <optional>
#include <utility>
#include <vector>

namespace moorwake::game {

namespace {
// Points as the map places them: on the ground, in world coordinates.
engine::GameObject& PointParent(engine::World& world, const std::string& name,
                                const std::vector<glm::vec3>& points) {
    auto& parent = world.CreateObject(name);
    // Numbered from 0 in the order of the map's list, so the first spawn point is "SpawnZone_0".
    int i = 0;
    for (const glm::vec3& p : points) {
        auto& pt = world.CreateObject(name + "_" + std::to_string(i++));
        pt.transform().SetParent(&parent.transform(), false);
        // The parent is given no position of its own here, so the map's world coordinates can be
        // used as local ones.
        pt.transform().localPosition = engine::Vec3(p.x, p.y, p.z);
    }
    return parent;
}

// Where spears stick into the T-Rex: its head, body and tail, below the body root.
void AddDinoBody(engine::GameObject& obj, CharCombat& combat) {
    auto& root = obj.world().CreateObject("BodyRoot");
    root.transform().SetParent(&obj.transform(), false);
    // Offsets from the character's origin, with the head towards positive z and the tail towards
    // negative z. The attack offset made in BuildCharacter lies on the head's side, at z = 1.6.
    const std::pair<const char*, engine::Vec3> parts[] = {
        {"Head", {0.0f, 2.6f, 1.4f}}, {"Body", {0.0f, 1.8f, 0.0f}}, {"Tail", {0.0f, 1.4f, -1.6f}}};
    for (const auto& [name, at] : parts) {
        auto& part = obj.world().CreateObject(name);
        part.transform().SetParent(&root.transform(), false);
        part.transform().localPosition = at;
        // The references end up in the order of the table above: head, body, tail.
        combat.bodyParts.push_back(part.SelfRef());
    }
}

engine::GameObject& BuildCharacter(engine::World& world, const netsvc::NetObjectInfo& info,
                                   const CharData& data) {
    auto& obj = world.CreateObject(info.prefab);
    obj.transform().localPosition = engine::Vec3(info.position.x, info.position.y, info.position.z);
    obj.transform().localRotation =
        engine::Quat(info.rotation.w, info.rotation.x, info.rotation.y, info.rotation.z);
    obj.layer = data.charType == CharType::Human ? 9 : 10;
    obj.AddComponentWith<NetworkIdentity>([&](NetworkIdentity& id) {
        id.viewId = info.viewId;
        id.ownerActor = info.ownerActor;
        id.net = &Net(world);
    });
    const bool mine = obj.GetComponent<NetworkIdentity>()->IsMine();
    obj.AddComponentWith<CharSim>([&](CharSim& s) {
        s.charData = data;
        s.isMine = mine;
    });
    obj.AddComponentWith<CharMovement>([&](CharMovement& m) { m.charData = data; });
    auto& combat = obj.AddComponentWith<CharCombat>([&](CharCombat& c) {
        c.charType = data.charType;
        c.isMine = mine;
        c.sight = data.sight;
    });
    if (data.charType == CharType::T_Rex) {
        AddDinoBody(obj, combat);
        // Out of its cage it starts looking for targets.
        obj.AddComponent<CharAttackArea>().SetEnabled(false);
        auto& jaws = world.CreateObject("AttackOffset");
        jaws.transform().SetParent(&obj.transform(), false);
        jaws.transform().localPosition = engine::Vec3(0.0f, 1.2f, 1.6f);
        jaws.AddComponent<CharAttackOffset>();
        // The eaten human rides on a holder below the jaws.
        CharMeal::AddTo(obj, jaws.transform());
    } else {
        obj.AddComponent<CharGhost>();
    }
    obj.AddComponent<CharNetState>();
    // A filler's character says whose seat it is; any other data (or none) is a person's character.
    const std::optional<FillerCharData> filler =
        info.data.empty() ? std::nullopt : ReadCall<FillerCharData>(info.data);
    obj.AddComponentWith<CharAnimator>([](CharAnimator&) {});
    obj.AddComponentWith<CharHandler>([&](CharHandler& c) {
        c.charData = data;
        if (GameHandler* gh = GameHandler::GetInstance(world)) c.rules = gh->SelfRef<GameHandler>();
        if (!filler) return;
        c.isFiller = true;
        c.seatId = filler->fillerId;
        c.nickname = filler->nickname;
        c.isRestored = filler->restored;
        c.restoredHp = filler->hp;
    });
    // After the character: they follow its events and modifiers.
    obj.AddComponent<CharArrow>();
    obj.AddComponent<CharSetting>();
    obj.AddComponent<CharEffects>();
    obj.AddComponent<CharItemOffset>();
    obj.AddComponent<CharSkill>();
    if (data.charType == CharType::T_Rex) obj.AddComponent<CharTargetMarker>();
    // Last: it follows the fight, the meal and the skill.
    obj.AddComponent<CharAnimation>();
    return obj;
}
// Keeps a scene's button bindings for as long as the scene lives.
class SceneBindings : public engine::Component {
  public:
    std::vector<engine::Subscription> subs;
};

// What the match screen's leave and result buttons act on; the HUD builds the buttons themselves.
void BuildMatchExit(engine::World& world, GameHandler& gh) {
    world.CreateObject("MatchExit").AddComponentWith<MatchExit>([&](MatchExit& e) {
        e.Setup({gh.SelfRef<GameHandler>(), &Net(world)});
    });
}

// Bot mode fills the island with bots that roam it on its navigation mesh. Built only in bot mode: the mesh
// costs a tenth of a second, which a normal match does not need.
void AddBotsInBotMode(engine::World& world, const MapAsset& map) {
    if (!IsAIMode(world)) return;
    const std::filesystem::path dataDir = Services(world).Config().dataDir;
    // An empty data directory is passed on as it is. Joining it with "navmesh" would give a
    // relative path, which points into whatever the working directory happens to be.
    LoadMapNavigation(map, MAP_ASSET, engine::Navigation(world),
                      dataDir.empty() ? dataDir : dataDir / "navmesh");
    // The mesh is loaded before the bots that roam on it. The random number is drawn in bot mode
    // only, so a normal match's sequence from the World's generator is not shifted by this step.
    BuildMapBots(world, map, world.Rand().NextU32());
}
} // namespace

void BuildGameScene(engine::World& world) {
    // The island first: its colliders are under everything placed on it.
    auto& mapPhysics = world.CreateObject("Map").AddComponentWith<MapPhysics>(
        [&](MapPhysics& m) { m.file = Services(world).Config().assetDir / MAP_ASSET; });
    const MapAsset& map = mapPhysics.Map();
    SetGhostCollisions(engine::Physics(world));
    AddBotsInBotMode(world, map);
    auto& rules = world.CreateObject("GameHandler");
    auto& pools = world.CreateObject("ObjectPooler");
    auto& jail = world.CreateObject("DinoJailTube");
    jail.SetActive(false);
    auto& gh = rules.AddComponentWith<GameHandler>([&](GameHandler& g) {
        g.Setup({MatchSettings{}, jail.SelfRef(), &Net(world)});
    });
    // The pool's items listen to the match rules from their creation, so the pool comes second.
    auto& pooler = pools.AddComponent<ObjectPooler>();
    gh.UsePooler(pooler.SelfRef<ObjectPooler>());
    jail.transform().localPosition = engine::Vec3(map.jail.x, map.jail.y, map.jail.z);
    world.CreateObject("DinoCage").AddComponentWith<DinoCage>([&](DinoCage& c) {
        c.rules = gh.SelfRef<GameHandler>();
        c.map = mapPhysics.SelfRef<MapPhysics>();
    });
    // A player without a character watches from above the cage until its own character takes the view.
    auto& mainCam = world.CreateObject("MainCamera");
    mainCam.transform().localPosition = engine::Vec3(map.jail.x, map.jail.y + 12.0f, map.jail.z - 16.0f);
    mainCam.AddComponent<GhostCamCtrl>();
    auto& spawns = PointParent(world, "SpawnZone", map.spawnPoints);
    auto& foods = PointParent(world, "FoodZone", map.foodZones);
    auto& potions = PointParent(world, "PotionZone", map.activeItemZones);
    auto& teleports = PointParent(world, "TeleportZone", map.teleportPoints);
    auto& mgr = world.CreateObject("GameNetworkMgr");
    mgr.AddComponentWith<NetworkIdentity>([&](NetworkIdentity& id) {
        id.viewId = GameNetworkMgr::VIEW_ID;
        id.net = &Net(world);
    });
    mgr.AddComponentWith<GameNetworkMgr>([&](GameNetworkMgr& m) {
        m.Setup({gh.SelfRef<GameHandler>(), pooler.SelfRef<ObjectPooler>(), spawns.SelfRef(), foods.SelfRef(),
                 potions.SelfRef(), teleports.SelfRef(), &Net(world)});
    });
    mgr.AddComponentWith<Fillers>([&](Fillers& f) {
        f.Setup({gh.SelfRef<GameHandler>(), mgr.GetComponent<GameNetworkMgr>()->SelfRef<GameNetworkMgr>(),
                 &Net(world)});
    });
    world.CreateObject("MatchEventLog").AddComponent<MatchEventLog>();
    world.CreateObject("EnviromentSetting").AddComponentWith<EnviromentSetting>([&](EnviromentSetting& e) {
        e.gameHandler = gh.SelfRef<GameHandler>();
    });
    world.CreateObject("MatchSounds").AddComponentWith<MatchSounds>([&](MatchSounds& s) {
        s.gameHandler = gh.SelfRef<GameHandler>();
    });
    BuildMatchExit(world, gh);
    BuildMatchHud(world, gh, mgr.GetComponent<GameNetworkMgr>()->SelfRef<GameNetworkMgr>(), &map);
}

void BuildLobbyMatchmaking(engine::World& world) {
    auto& ui = world.CreateObject("LobbyUiMgr").AddComponent<LobbyUiMgr>();
    auto& code = world.CreateObject("RoomCodeInput").AddComponent<engine::Text>();
    code.text.clear();
    auto& lobby = world.CreateObject(LobbyNetworkManager::OBJECT_NAME)
                      .AddComponentWith<LobbyNetworkManager>([&](LobbyNetworkManager& l) {
                          l.roomCodeInput = code.SelfRef<engine::Text>();
                          l.lobbyUiMgr = ui.SelfRef<LobbyUiMgr>();
                      });
    auto button = [&](const char* name, ConnectBehavior behavior) {
        auto& obj = world.CreateObject(name);
        auto& btn = obj.AddComponent<engine::Button>();
        auto& value = obj.AddComponentWith<ConnectBehaviorEnum>(
            [&](ConnectBehaviorEnum& e) { e.connectBehavior = static_cast<int32_t>(behavior); });
        auto lobbyRef = lobby.SelfRef<LobbyNetworkManager>();
        auto valueRef = value.SelfRef<ConnectBehaviorEnum>();
        value.binding = btn.onClick.Subscribe([lobbyRef, valueRef] {
            if (lobbyRef && valueRef) lobbyRef->ConnectServer(*valueRef);
        });
    };
    button("RandomMatchBtn", ConnectBehavior::JoinRandomRoom);
    button("CreatePrivateRoomBtn", ConnectBehavior::CreatePrivateRoom);
    button("JoinPrivateRoomBtn", ConnectBehavior::JoinPrivateRoom);
    auto& practice = world.CreateObject("PracticeMatchBtn").AddComponent<engine::Button>();
    auto lobbyRef = lobby.SelfRef<LobbyNetworkManager>();
    auto& bindings = practice.gameObject().AddComponent<SceneBindings>();
    bindings.subs.push_back(practice.onClick.Subscribe([lobbyRef] {
        if (lobbyRef) lobbyRef->ConnectPractice();
    }));
}

// Adds the network service first, since the prefabs are registered on it and the match scene uses
// it while being built. The scene itself is only registered here and gets built when it is loaded.
void InstallMatch(engine::World& world) {
    auto& net = world.EmplaceService<NetworkService>(world);
    net.RegisterPrefab(CharHandler::PREFAB_HUMAN,
                       [](engine::World& w, const netsvc::NetObjectInfo& info) -> engine::GameObject& {
                           // The character data is loaded at each spawn, not once at registration.
                           return BuildCharacter(w, info, LoadCharData(CharType::Human));
                       });
    net.RegisterPrefab(CharHandler::PREFAB_T_REX,
                       [](engine::World& w, const netsvc::NetObjectInfo& info) -> engine::GameObject& {
                           return BuildCharacter(w, info, LoadCharData(CharType::T_Rex));
                       });
    world.Operations().Register<LobbyNetworkManager, ConnectBehavior>(
        "ConnectServer",
        static_cast<void (LobbyNetworkManager::*)(ConnectBehavior)>(&LobbyNetworkManager::ConnectServer));
    world.RegisterScene(GameManagerStatics::SCENE_NAME_GAME, BuildGameScene);
}

} // namespace moorwake::game
