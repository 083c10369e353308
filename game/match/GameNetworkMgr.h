// The match scene's network side: publishes the local GameState, admits arriving peers, starts matches,
// chooses the T-Rex, places characters and items, follows deaths and departures to the end and starts a
// private room over. Every call of it goes through its scene network identity.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/boot/Enums.h"
#include "game/match/GameHandler.h"
#include "netsvc/client/NetTypes.h"

#include <map>
#include <string>
#include <vector>

namespace moorwake::game {

class CharHandler;
class NetworkIdentity;
class ObjectPooler;

struct ChatLine {
    std::string text;
    ColorType color = ColorType::White;
};

class GameNetworkMgr : public engine::Component {
  public:
    static constexpr int32_t VIEW_ID = 1;
    static constexpr const char* GAME_STATE_KEY = "key_gameState";

    static GameNetworkMgr* GetInstance(engine::World& world);

    // Set in the scene.
    engine::Ref<GameHandler> gameHandler;
    engine::Ref<ObjectPooler> objPooler;
    engine::Ref<engine::GameObject> spawnZoneParent;
    engine::Ref<engine::GameObject> foodZoneParent;
    engine::Ref<engine::GameObject> potionZoneParent;
    engine::Ref<engine::GameObject> teleportZoneParent;

    // Run-time state.
    int32_t minPlayerCnt = 2;
    int32_t randSeed = 0;
    int32_t masterActor = 0;
    engine::Ref<CharHandler> myCharCtrl;
    uint64_t setDinoProcessCrt = 0;
    bool addMasterEvent = false;
    bool matchEnded = false; // one end per match, whatever reports it
    std::vector<engine::Ref<engine::GameObject>> spawnZoneList;
    std::vector<engine::Ref<engine::GameObject>> spawnZoneRandList;
    std::vector<engine::Ref<engine::GameObject>> foodZoneList;
    std::vector<engine::Ref<engine::GameObject>> potionZoneList;
    std::vector<engine::Ref<engine::GameObject>> teleportZoneList;
    std::vector<bool> isHaveFoodItem;
    std::vector<bool> isHavePotionItem;
    std::vector<ChatLine> chatLines;            // what the chat panel shows
    std::map<int32_t, SpriteType> profileIcons; // the player list's icon of each actor
    bool startBtnActive = false;
    bool startBtnEnabled = false;

    bool IsMasterClient() const;
    bool IsPublicRoom() const;
    uint8_t PlayerCount() const;
    bool IsSatisfyPlayerCnt() const { return PlayerCount() >= minPlayerCnt; }
    uint8_t PlayerCnt() const { return static_cast<uint8_t>(Lists().playUserList.size()); }
    uint8_t SurviveHumanCnt() const { return static_cast<uint8_t>(Lists().humanPlayerList.size()); }
    size_t FoodZoneLength() const { return foodZoneList.size(); }
    size_t PotionZoneLength() const { return potionZoneList.size(); }
    std::vector<bool>& GetHaveItems(ItemGroup group) {
        return group == ItemGroup::Food ? isHaveFoodItem : isHavePotionItem;
    }

    GameState GetGameState() const { return localState; }
    GameState GetOtherGameState(const netsvc::Player& player) const;
    void SetGameState(GameState state);

    bool CheckStartBtn();
    void OnClickStartBtn();
    void CheckStartGame();
    void SendChat(const std::string& text);
    void SendSystemChat(const std::string& text, ColorType color);
    void GiveMaster();

    void CreatePlayer();
    void ShuffleSpawnZone();
    void FindCharObj();
    static void ArrangePlayerList(PlayerList& list);
    void CreateItemToZone(ItemGroup group);
    void GenerateItemToZone(uint8_t spawnIdx, int32_t itemGroupIdx, int32_t itemTypeIdx);
    void RemoveItemByZone(uint8_t zone, ItemGroup group);
    void OnDeadPlayer(CharHandler& character, DeathType deathType);
    void EndGame(GameEndReason reason);
    void OnRemovePlayerInList(int32_t actor);

    engine::Event<bool> OnSetActiveStartGameBtn;
    engine::Event<bool> OnSetEnableStartGameBtn;
    engine::Event<int32_t> OnChangeUserNum;
    engine::Event<GameState> OnChangeGameState;
    // An item was placed in a zone on this peer (zone, group, type).
    engine::Event<uint8_t, ItemGroup, ItemType> OnItemPlaced;
    // The T-Rex was chosen on this peer (its actor number).
    engine::Event<int32_t> OnDinoChosen;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    GameHandler& Lists() const { return *gameHandler.Get(); }
    NetworkIdentity& Identity() const;
    void RegisterCalls();
    // Calls only the master client may make are dropped from anyone else.
    bool FromMaster(const netsvc::RpcCall& call) const;
    void OnSceneLoaded(const std::string& scene);
    void PermissionGrant(int32_t seed);
    void PermissionGrantInWaitTimer(int32_t seed, int32_t time);
    void RunStartChecks();
    void AddMasterEvent();
    void OnPlayerEntered(const netsvc::Player& player);
    void OnPlayerLeft(const netsvc::Player& player);
    void OnMasterSwitched(const netsvc::Player& newMaster);
    void OnDinoTimerFinish();
    void DinoTimerComplete(int32_t actorNumber);
    void OnGameEndAct();
    void ClearItemsOfLastMatch();
    std::string Alias(const std::string& key) const;
    std::string AliasValue(const std::string& key, const std::string& value) const;
    const netsvc::Player* FindRoomPlayer(int32_t actor) const;
    engine::Routine SetDinosaurProcess();
    engine::Routine ResetProcess();

    GameState localState = GameState::None;
    std::vector<engine::Subscription> subs;
    engine::Subscription masterSub;
};

} // namespace moorwake::game
