// The match scene's network side, protocol only: it publishes the local GameState, and for each remote call
// of the match checks who sent it, applies the match state's rule and raises the event. Admission, the
// start, the T-Rex's choice, item zones, deaths and departures, and the private room's start-over all run
// through it; the state they change is the GameHandler's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/boot/Enums.h"
#include "game/match/ChatLog.h"
#include "game/match/GameHandler.h"
#include "game/match/ItemZones.h"
#include "game/match/MatchCalls.h"
#include "game/match/SpawnPoints.h"
#include "netsvc/client/NetTypes.h"

#include <map>
#include <string>
#include <vector>

namespace moorwake::game {

// Runs a match as a chain of calls over state that the GameHandler holds and this component reads
// through Rules(). Setup hands in the scene's objects and the network service and has to come
// first, because Rules() and Net() dereference them without a test. The T-Rex's choice leads to
// DinoTimerComplete, which deals out the roles and has the master draw the first items.
// OnDeadPlayer and OnRemovePlayerInList then shrink the lists until a side is empty and EndGame is
// called. OnGameEndAct closes the match for the room, and ResetProcess brings a private room back
// to a fresh seed.
class CharHandler;
class NetworkIdentity;
class NetworkService;
class ObjectPooler;

class GameNetworkMgr : public engine::Component {
  public:
    static constexpr int32_t VIEW_ID = 1;
    static constexpr const char* GAME_STATE_KEY = "key_gameState";

    static GameNetworkMgr* GetInstance(engine::World& world);

    // What the scene hands in before Awake.
    struct Scene {
        engine::Ref<GameHandler> gameHandler;
        engine::Ref<ObjectPooler> objPooler;
        engine::Ref<engine::GameObject> spawnZoneParent;
        engine::Ref<engine::GameObject> foodZoneParent;
        engine::Ref<engine::GameObject> potionZoneParent;
        engine::Ref<engine::GameObject> teleportZoneParent;
        // Not owned: whoever fills the scene keeps the service alive for as long as this component
        // uses it. The null default must be replaced before anything calls Net().
        NetworkService* net = nullptr;
    };
    void Setup(Scene scene);

    bool IsMasterClient() const;
    bool IsPublicRoom() const;
    uint8_t PlayerCount() const;
    // Seats count the room's people and the seated fillers (Fillers.h).
    bool IsSatisfyPlayerCnt() const {
        return PlayerCount() + Rules().State().fillerList.size() >=
               static_cast<size_t>(Rules().MinPlayerCnt());
    }
    uint8_t PlayerCnt() const { return static_cast<uint8_t>(Rules().State().playUserList.size()); }
    uint8_t SurviveHumanCnt() const { return static_cast<uint8_t>(Rules().State().humanPlayerList.size()); }
    const SpawnPoints& Points() const { return points; }
    const ItemZones& Zones() const { return zones; }
    size_t FoodZoneLength() const { return zones.FoodZoneLength(); }
    size_t PotionZoneLength() const { return zones.PotionZoneLength(); }
    const ChatLog& Chat() const { return chat; }
    const std::map<int32_t, SpriteType>& ProfileIcons() const { return profileIcons; }
    bool StartBtnActive() const { return startBtnActive; }
    bool StartBtnEnabled() const { return startBtnEnabled; }
    bool HasMasterEvent() const { return addMasterEvent; }

    GameState GetGameState() const { return Rules().State().gameState; }
    GameState GetOtherGameState(const netsvc::Player& player) const;
    void SetGameState(GameState state);

    bool CheckStartBtn();
    void OnClickStartBtn();
    void CheckStartGame();
    void SendChat(const std::string& text);
    void SendSystemChat(const std::string& text, ColorType color);
    void GiveMaster();
    void CreateItemToZone(ItemGroup group);
    // Places an arriving item; `placedAtMs` is the server time of its call, which times its expiry.
    void GenerateItemToZone(const CreateItemToZoneCall& call, int64_t placedAtMs = 0);
    void OnDeadPlayer(CharHandler& character, DeathType deathType);
    void EndGame(GameEndReason reason);
    void OnClockEnd();
    void OnRemovePlayerInList(int32_t actor);

    engine::Event<bool> OnSetActiveStartGameBtn;
    engine::Event<bool> OnSetEnableStartGameBtn;
    engine::Event<int32_t> OnChangeUserNum;
    engine::Event<GameState> OnChangeGameState;
    // An item was placed in a zone on this peer (zone, group, type).
    engine::Event<uint8_t, ItemGroup, ItemType> OnItemPlaced;
    // The T-Rex was drawn and the starters kept, on every peer of the room, watchers included.
    engine::Event<> OnStartersKept;
    // The T-Rex was chosen on this peer (its actor number).
    engine::Event<int32_t> OnDinoChosen;
    // Every chat line as it comes: the sender's actor with its message, or 0 with a line of the room's own.
    engine::Event<int32_t, const std::string&> OnChatLine;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    // Does not test the reference, so even the small getters above need a live GameHandler.
    GameHandler& Rules() const { return *gameHandler.Get(); }
    NetworkService& Net() const { return *net; }
    NetworkIdentity& Identity() const;
    void RegisterCalls();
    void SubscribeRoom();

    // One handler per call of MatchCalls.h.
    void OnSceneLoadComplete(const CallContext& ctx);
    void OnPermissionRevokeCall(const PermissionRevokeCall& call, const CallContext& ctx);
    void OnSetWaitingTimer(const SetWaitingTimerCall& call);
    void OnStartGame();
    void OnCreatePlayer(const CallContext& ctx);
    void OnDinoTimerCancel(const DinoTimerCancelCall& call);
    void OnGameEndCall();
    void OnResetComplete(const ResetCompleteCall& call);
    void OnChat(const SendChatCall& call, const CallContext& ctx);

    void OnSceneLoaded(const std::string& scene);
    void PermissionGrant(int32_t seed);
    void PermissionGrantInWaitTimer(int32_t seed, int32_t time);
    void CreatePlayer();
    void CreateMyHuman();
    void FindCharObj();
    void RunStartChecks();
    void AddMasterEvent();
    void OnPlayerEntered(const netsvc::Player& player);
    void OnPlayerLeft(const netsvc::Player& player);
    void OnMasterSwitched(const netsvc::Player& newMaster);
    void OnDinoTimerFinish();
    void DinoTimerComplete(int32_t actorNumber);
    void PlaceMyCharacter(int32_t dinoActor);
    void OnGameEndAct();
    void RemoveItemByZone(uint8_t zone, ItemGroup group);
    void ClearItemsOfLastMatch();
    void ShowDeathNotice(const netsvc::Player& player, const CharHandler& character, DeathType deathType);
    std::string Alias(const std::string& key) const;
    std::string AliasValue(const std::string& key, const std::string& value) const;
    const netsvc::Player* FindRoomPlayer(int32_t actor) const;
    engine::Routine SetDinosaurProcess();
    engine::Routine ResetProcess();
    engine::Routine StartOverAsWatchingMaster();

    engine::Ref<GameHandler> gameHandler;
    engine::Ref<ObjectPooler> objPooler;
    engine::Ref<engine::GameObject> spawnZoneParent;
    engine::Ref<engine::GameObject> foodZoneParent;
    engine::Ref<engine::GameObject> potionZoneParent;
    engine::Ref<engine::GameObject> teleportZoneParent;
    NetworkService* net = nullptr;

    SpawnPoints points;
    ItemZones zones;
    ChatLog chat;
    std::map<int32_t, SpriteType> profileIcons; // the player list's icon of each actor
    int32_t masterActor = 0;
    uint64_t setDinoProcessCrt = 0;
    bool addMasterEvent = false;
    bool startBtnActive = false;
    bool startBtnEnabled = false;
    std::vector<engine::Subscription> subs;
    engine::Subscription masterSub;
};

} // namespace moorwake::game
