// The match session protocol: game state, admission, the start, the T-Rex's choice, characters, item
// zones, deaths and departures, master changes, pause, disconnection, chat and the start-over.
#include "game/match/GameNetworkMgr.h"

#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/character/CharHandler.h"
#include "game/match/FillerSeats.h"
#include "game/match/MatchRules.h"
#include "game/match/MatchStateRules.h"
#include "game/match/ObjectPooler.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"
#include "game/services/AdMgr.h"
#include "game/ui/text/DataText.h"

#include <chrono>

namespace moorwake::game {

namespace {
struct NetMgrInstance {
    engine::Ref<GameNetworkMgr> instance;
};
} // namespace

// Gives null until Awake has registered the manager, and again after OnDestroy has cleared it.
GameNetworkMgr* GameNetworkMgr::GetInstance(engine::World& world) {
    auto* inst = world.FindService<NetMgrInstance>();
    return inst != nullptr ? inst->instance.Get() : nullptr;
}

// Must run before Awake, which throws when net or gameHandler is absent. The other references are
// taken over unchecked.
void GameNetworkMgr::Setup(Scene scene) {
    gameHandler = std::move(scene.gameHandler);
    objPooler = std::move(scene.objPooler);
    spawnZoneParent = std::move(scene.spawnZoneParent);
    foodZoneParent = std::move(scene.foodZoneParent);
    potionZoneParent = std::move(scene.potionZoneParent);
    teleportZoneParent = std::move(scene.teleportZoneParent);
    net = scene.net;
}

// Every call goes through this component, so the manager's game object must carry a
// NetworkIdentity.
NetworkIdentity& GameNetworkMgr::Identity() const {
    return *gameObject().GetComponent<NetworkIdentity>();
}

bool GameNetworkMgr::IsMasterClient() const {
    return Net().IsMasterClient();
}
bool GameNetworkMgr::IsPublicRoom() const {
    return Net().Room().isVisible;
}
uint8_t GameNetworkMgr::PlayerCount() const {
    return static_cast<uint8_t>(Net().Room().PlayerCount());
}
const netsvc::Player* GameNetworkMgr::FindRoomPlayer(int32_t actor) const {
    return Net().Client().FindPlayer(actor);
}
std::string GameNetworkMgr::Alias(const std::string& key) const {
    return Services(world()).Data().GetClientAliasData(key);
}
std::string GameNetworkMgr::AliasValue(const std::string& key, const std::string& value) const {
    return DataText::GetTextValue(Services(world()).Data(), key, {value});
}

void GameNetworkMgr::Awake() {
    if (net == nullptr || !gameHandler) throw std::logic_error("GameNetworkMgr needs its scene handed in");
    world().Service<NetMgrInstance>().instance = SelfRef<GameNetworkMgr>();
    // Remembered so that OnMasterSwitched can tell who the previous master was.
    masterActor = Net().Room().masterClientActor;
    Net().Client().SetLocalPlayerProperties({});
    SetGameState(GameState::None);
    points.Build(spawnZoneParent, teleportZoneParent);
    zones.Build(foodZoneParent, potionZoneParent);
    // The zones have to be built first, as their lengths size the zone counts in the match state.
    Rules().Apply([&](MatchState& s) { SetZoneCounts(s, zones.FoodZoneLength(), zones.PotionZoneLength()); });
    // Bound before the room events, because the scene-loaded handler already sends calls whose
    // answers arrive here.
    RegisterCalls();
    SubscribeRoom();
}

void GameNetworkMgr::SubscribeRoom() {
    subs.push_back(world().sceneLoaded.Subscribe([this](const std::string& s) { OnSceneLoaded(s); }));
    subs.push_back(
        Net().OnPlayerEnteredRoom.Subscribe([this](const netsvc::Player& p) { OnPlayerEntered(p); }));
    subs.push_back(Net().OnPlayerLeftRoom.Subscribe([this](const netsvc::Player& p) { OnPlayerLeft(p); }));
    subs.push_back(
        Net().OnMasterClientSwitched.Subscribe([this](const netsvc::Player& p) { OnMasterSwitched(p); }));
    // Any disconnection, wanted or not, ends in the lobby; the cause is not looked at.
    subs.push_back(Net().OnDisconnected.Subscribe([this](netsvc::DisconnectCause) {
        SendSystemChat(Alias("RESULT_MISSING"), ColorType::Red);
        world().LoadScene(GameManagerStatics::SCENE_NAME_LOBBY);
    }));
}

void GameNetworkMgr::Start() {
    GameHandler& gh = Rules();
    subs.push_back(
        gh.OnRemoveItem_ByZone.Subscribe([this](uint8_t zone, ItemGroup g) { RemoveItemByZone(zone, g); }));
    subs.push_back(gh.OnTimeEvent_End.Subscribe([this] { OnClockEnd(); }));
    subs.push_back(gh.OnDeathPlayer.Subscribe([this](CharHandler& c, DeathType t) { OnDeadPlayer(c, t); }));
    subs.push_back(gh.OnGameEnd.Subscribe([this] { OnGameEndAct(); }));
    subs.push_back(gh.OnGameReset.Subscribe([this] { StartRoutine(ResetProcess()); }));
    // A peer that is not master now gets this subscription from OnMasterSwitched if it takes over.
    if (IsMasterClient()) AddMasterEvent();
    // Only public rooms start by themselves when the waiting time is over; a private room waits
    // for its start button.
    if (IsPublicRoom()) subs.push_back(gh.OnWaitingTimerFinish.Subscribe([this] { CheckStartGame(); }));
}

void GameNetworkMgr::OnDestroy() {
    subs.clear();
    masterSub.Reset();
    auto* inst = world().FindService<NetMgrInstance>();
    // Clears the entry only if it still points here, so a manager registered since then stays
    // reachable.
    if (inst != nullptr && inst->instance.Get() == this) inst->instance.Reset();
}

void GameNetworkMgr::AddMasterEvent() {
    // Both Start and OnMasterSwitched come here. Without the flag a second subscription would
    // create two items for one event.
    if (addMasterEvent) return;
    addMasterEvent = true;
    masterSub = Rules().OnCreateItem_ToZone.Subscribe([this](ItemGroup g) {
        // The subscription outlives a loss of mastership, so the role is checked again at each
        // event.
        if (IsMasterClient()) CreateItemToZone(g);
    });
}

// The value comes from another peer's properties, so a missing key, another type or a number
// outside the enum reads as None; -1 does, for example. The range check relies on GameEnd being
// the highest value.
GameState GameNetworkMgr::GetOtherGameState(const netsvc::Player& player) const {
    auto it = player.customProperties.find(GAME_STATE_KEY);
    if (it == player.customProperties.end()) return GameState::None;
    const auto* v = std::get_if<int32_t>(&it->second);
    if (v == nullptr || *v < 0 || *v > static_cast<int32_t>(GameState::GameEnd)) return GameState::None;
    return static_cast<GameState>(*v);
}

// Updates the three places that hold or follow the state, in this order: the local match state,
// the player property other peers read, and the local listeners, who therefore already see the new
// state. The game:: prefix is needed because this member hides the free function of the same name.
void GameNetworkMgr::SetGameState(GameState state) {
    Rules().Apply([&](MatchState& s) { game::SetGameState(s, state); });
    Net().Client().SetLocalPlayerProperties({{GAME_STATE_KEY, static_cast<int32_t>(state)}});
    OnChangeGameState.Invoke(state);
}

void GameNetworkMgr::SendSystemChat(const std::string& text, ColorType color) {
    chat.Add(text, color);
    OnChatLine.Invoke(0, text);
}

void GameNetworkMgr::SendChat(const std::string& text) {
    Identity().Send(SendChatCall{text});
}

// Hands the role to the first other player in the room list; alone in the room, it changes
// nothing. The commands are flushed at once because a pausing app may not get another frame to
// send them.
void GameNetworkMgr::GiveMaster() {
    for (const auto& p : Net().Room().players) {
        if (p.actorNumber != Net().LocalActor()) {
            Net().Client().SetMasterClient(p.actorNumber);
            break;
        }
    }
    Net().Client().SendOutgoingCommands();
}

void GameNetworkMgr::OnApplicationPause(bool paused) {
    // The hand-over has to go out before the client is told of the pause. Otherwise the room could
    // be left with a master that does not answer.
    if (paused && IsMasterClient()) GiveMaster();
    Net().Client().SetAppPaused(paused);
}

void GameNetworkMgr::OnApplicationQuit() {
    Net().Client().LeaveRoom(true);
    Net().Client().Disconnect();
}

void GameNetworkMgr::RegisterCalls() {
    auto& id = Identity();
    id.On<SceneLoadCompleteCall>([this](const auto&, const CallContext& ctx) { OnSceneLoadComplete(ctx); });
    id.On<PermissionGrantCall>([this](const auto& c, const auto&) { PermissionGrant(c.randSeed); });
    id.On<PermissionGrantInWaitTimerCall>(
        [this](const auto& c, const auto&) { PermissionGrantInWaitTimer(c.randSeed, c.time); });
    id.On<PermissionRevokeCall>([this](const auto& c, const auto& ctx) { OnPermissionRevokeCall(c, ctx); });
    id.On<SetWaitingTimerCall>([this](const auto& c, const auto&) { OnSetWaitingTimer(c); });
    id.On<StartGameCall>([this](const auto&, const auto&) { OnStartGame(); });
    id.On<CreatePlayerCall>([this](const auto&, const CallContext& ctx) { OnCreatePlayer(ctx); });
    id.On<DinoTimerCompleteCall>([this](const auto& c, const auto&) { DinoTimerComplete(c.actorNumber); });
    id.On<DinoTimerCancelCall>([this](const auto& c, const auto&) { OnDinoTimerCancel(c); });
    id.On<CreateItemToZoneCall>(
        [this](const auto& c, const CallContext& ctx) { GenerateItemToZone(c, ctx.serverTimeMs); });
    id.On<ExpireItemInZoneCall>(
        [this](const auto& c, const auto&) { zones.Expire(Rules(), objPooler.Get(), c); });
    id.On<GameEndCall>([this](const auto&, const auto&) { OnGameEndCall(); });
    id.On<ResetCompleteCall>([this](const auto& c, const auto&) { OnResetComplete(c); });
    id.On<SendChatCall>([this](const auto& c, const CallContext& ctx) { OnChat(c, ctx); });
}

void GameNetworkMgr::OnSceneLoadComplete(const CallContext& ctx) {
    // Only the master answers an arrival, so the newcomer gets one answer. Sender 0 names no
    // player to send it to.
    if (!IsMasterClient() || ctx.senderActor == 0) return;
    const MatchState& s = Rules().State();
    switch (AnswerArrival(s.gameState, IsPublicRoom())) {
    case AdmissionAnswer::Grant:
        Identity().SendTo(ctx.senderActor, PermissionGrantCall{s.randSeed});
        break;
    case AdmissionAnswer::GrantInWaitTimer: {
        const bool waiting = s.gameState == GameState::WaitingTimer;
        // The newcomer gets the master's seed and the reading of whichever countdown is on: the
        // waiting time in WaitingTimer, otherwise the T-Rex countdown.
        Identity().SendTo(
            ctx.senderActor,
            PermissionGrantInWaitTimerCall{s.randSeed, waiting ? Rules().WaitingTime() : Rules().DinoTime()});
        break;
    }
    case AdmissionAnswer::Revoke:
        // The reading includes this peer's own offset, so a master that joined late answers right too.
        Identity().SendTo(ctx.senderActor,
                          PermissionRevokeCall{static_cast<int32_t>(s.gameState), Rules().MatchElapsedMs()});
        break;
    }
}

void GameNetworkMgr::OnPermissionRevokeCall(const PermissionRevokeCall& call, const CallContext& ctx) {
    // Only a peer that is not yet admitted takes a refusal; one that already has a place keeps it.
    if (GetGameState() != GameState::None) return;
    FindCharObj();
    if (call.masterGameState == static_cast<int32_t>(GameState::InGame)) {
        // Both values are on the server's clock, so the difference is the call's time on the way:
        // sent at 1000000 and handled at 1000120 gives 120 ms. The absolute value keeps it from
        // going negative when this peer's estimate lags behind.
        const int64_t transit = std::llabs(ctx.serverTimeMs - Net().Client().ServerTimestampMs());
        Rules().PermissionRevoke(call.timeMilliSec, transit);
    }
}

void GameNetworkMgr::OnSetWaitingTimer(const SetWaitingTimerCall& call) {
    GameHandler& gh = Rules();
    gh.Apply([&](MatchState& s) { AnnounceWaitingTimer(s, call.start); });
    if (call.start) {
        gh.StartWaitingTimer();
        // The countdown starts in any state, but only Ready moves on. A Spectator whose character
        // is still on the way gets its state from CreateMyHuman.
        if (GetGameState() == GameState::Ready) SetGameState(GameState::WaitingTimer);
        return;
    }
    // The T-Rex countdown must be stopped too, or it would run on after the call-off and the
    // master would still make its choice.
    if (GetGameState() == GameState::DinoTimer) {
        if (setDinoProcessCrt != 0) StopRoutine(setDinoProcessCrt);
        setDinoProcessCrt = 0;
    }
    gh.StopTimer();
    SetGameState(GameState::Ready);
}

void GameNetworkMgr::OnStartGame() {
    const GameState local = GetGameState();
    if (local == GameState::Spectator) {
        // Admitted, with its character still on the way: it counts the players as everyone does now, and
        // takes the countdown once its character exists.
        Rules().Apply([](MatchState& s) {
            AnnounceStart(s);
            StartRoster(s);
        });
        return;
    }
    if (local == GameState::None) return;
    if (IsPublicRoom() && local != GameState::WaitingTimer) return;
    // A repeated start call finds this peer in DinoTimer already and is dropped by these two
    // checks, so the countdown is not begun twice.
    if (!IsPublicRoom() && local != GameState::Ready) return;
    Rules().Apply([](MatchState& s) { AnnounceStart(s); });
    // Closes the room to newcomers while the T-Rex is chosen; OnDinoTimerCancel opens it again.
    if (IsPublicRoom() && IsMasterClient()) Net().Client().SetRoomOpen(false);
    SetGameState(GameState::DinoTimer);
    Rules().Apply([](MatchState& s) { StartRoster(s); });
    if (setDinoProcessCrt != 0) StopRoutine(setDinoProcessCrt);
    setDinoProcessCrt = StartRoutine(SetDinosaurProcess());
}

void GameNetworkMgr::OnCreatePlayer(const CallContext& ctx) {
    // A character announced after the T-Rex's choice is late on every peer alike: its player watches.
    if (Rules().State().announcedPhase == GameState::InGame || ctx.senderActor == 0) return;
    const bool isLocal = ctx.senderActor == Net().LocalActor();
    // A second announcement of the local player must not create a second human.
    if (isLocal && Rules().MyChar() != nullptr) return;
    const netsvc::Player* sender = FindRoomPlayer(ctx.senderActor);
    if (sender == nullptr) return;
    // The sender joins the roster before the start checks, so its own arrival can be the one that
    // starts the countdown. Other peers only record it here; the character object is created by
    // its owner.
    Rules().Apply([&](MatchState& s) { AddToMatch(s, *sender); });
    profileIcons[ctx.senderActor] = SpriteType::Icon_Profile_Human;
    if (isLocal) CreateMyHuman();
    RunStartChecks();
}

void GameNetworkMgr::CreateMyHuman() {
    Rules().SetMyCharCtrl(points.CreateHuman(Net(), world().Rand(), Rules().State().randSeed));
    GameState masterState = GameState::None;
    if (const netsvc::Player* master = FindRoomPlayer(Net().Room().masterClientActor))
        masterState = master->isLocal ? GetGameState() : GetOtherGameState(*master);
    const GameState next = StateAfterOwnCharacter(Rules().State().announcedPhase, masterState);
    SetGameState(next);
    if (next == GameState::DinoTimer && setDinoProcessCrt == 0)
        setDinoProcessCrt = StartRoutine(SetDinosaurProcess());
}

void GameNetworkMgr::OnDinoTimerCancel(const DinoTimerCancelCall& call) {
    Rules().Apply([](MatchState& s) { AnnounceCancel(s); });
    Rules().OnSetDinoCancel.Invoke();
    if (IsPublicRoom() && IsMasterClient()) Net().Client().SetRoomOpen(true);
    // Peers without a character get another chance to enter now that the start is off, using the
    // seed the match already has.
    if (Rules().MyChar() == nullptr) PermissionGrant(call.randSeed);
}

void GameNetworkMgr::OnGameEndCall() {
    // Deaths and departures reach every peer before the master's end, so a match still running here was
    // ended by the master's clock: end it the same way, whatever this peer's own clock shows.
    if (!Rules().State().matchEnded && Rules().MyChar() != nullptr) EndGame(GameEndReason::time_end);
    SetGameState(GameState::GameEnd);
}

// Begins the next round in a private room. The order matters: PermissionGrant asks MayBeGranted
// about the current state, so None is set first, and Admit must come after StartOver or the
// admission would fall to the clean-up.
void GameNetworkMgr::OnResetComplete(const ResetCompleteCall& call) {
    SetGameState(GameState::None);
    ClearItemsOfLastMatch();
    Rules().Apply([](MatchState& s) { StartOver(s); });
    PermissionGrant(call.randSeed);
    if (AdMgr* ads = AdMgr::Instance(world())) ads->ShowInterstitialAds();
}

void GameNetworkMgr::OnChat(const SendChatCall& call, const CallContext& ctx) {
    const netsvc::Player* sender = ctx.senderActor != 0 ? FindRoomPlayer(ctx.senderActor) : nullptr;
    chat.Add(sender != nullptr ? sender->nickname + " : " + call.msg : call.msg, ColorType::White);
    OnChatLine.Invoke(ctx.senderActor, call.msg);
}

void GameNetworkMgr::OnSceneLoaded(const std::string& scene) {
    if (scene != GameManagerStatics::SCENE_NAME_GAME) return;
    std::string line = Net().Room().isVisible ? "" : Alias("CHAT_PRIVATE") + " ";
    line += AliasValue("CHAT_JOIN_ROOM", Net().Room().name);
    SendSystemChat(line, ColorType::Green);
    for (const auto& p : Net().Room().players)
        SendSystemChat(AliasValue("CHAT_JOIN_PLAYER", p.nickname), ColorType::Yellow);
    // The master has no one to ask and admits itself; the others report their arrival and wait for
    // its answer.
    if (Net().IsMasterClient()) {
        // The millisecond part of the app's UTC clock.
        const auto now = Services(world()).Config().utcNow().time_since_epoch();
        // The remainder keeps the seed within 0 to 999: a clock reading of 1700000005347 ms gives
        // 347.
        PermissionGrant(
            static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000));
    } else {
        Identity().Send(SceneLoadCompleteCall{});
    }
}

void GameNetworkMgr::PermissionGrant(int32_t seed) {
    if (!MayBeGranted(GetGameState(), Rules().MyChar() != nullptr, false)) return;
    Rules().StopTimer();
    Rules().Apply([&](MatchState& s) { Admit(s, seed); });
    // Spectator here means admitted with the character on its way. It must be set before
    // CreatePlayer, which returns in any other state.
    SetGameState(GameState::Spectator);
    CreatePlayer();
}

void GameNetworkMgr::PermissionGrantInWaitTimer(int32_t seed, int32_t time) {
    if (!MayBeGranted(GetGameState(), Rules().MyChar() != nullptr, true)) return;
    Rules().StopTimer();
    Rules().Apply([&](MatchState& s) { Admit(s, seed); });
    SetGameState(GameState::Spectator);
    CreatePlayer();
    // Started last, since the StopTimer above would end it again.
    Rules().StartWaitingTimer(time);
}

// Only announces the player. The human is created in OnCreatePlayer, when this peer's own call
// comes back.
void GameNetworkMgr::CreatePlayer() {
    if (GetGameState() != GameState::Spectator) return;
    Identity().Send(CreatePlayerCall{});
}

void GameNetworkMgr::FindCharObj() {
    std::vector<CharacterSeen> seen;
    for (const auto& p : Net().Room().players) {
        const CharHandler* ch = Rules().CharOf(p.actorNumber);
        if (ch == nullptr) continue;
        seen.push_back({p, ch->IsHuman(), ch->IsDeath()});
    }
    // The fillers' characters stand for their seats like anyone's.
    for (const auto& f : Rules().State().fillerList) {
        if (const CharHandler* ch = Rules().CharOf(f.actorNumber))
            seen.push_back({f, ch->IsHuman(), ch->IsDeath()});
    }
    for (const auto& c : seen) {
        const CharHandler* ch = Rules().CharOf(c.player.actorNumber);
        profileIcons[c.player.actorNumber] = ch->IsDeath()   ? SpriteType::Icon_Profile_RIP
                                             : ch->IsHuman() ? SpriteType::Icon_Profile_Human
                                                             : SpriteType::Icon_Profile_Dino;
    }
    Rules().Apply([&](MatchState& s) { RebuildRoster(s, seen); });
}

void GameNetworkMgr::RunStartChecks() {
    if (IsPublicRoom()) {
        CheckStartGame();
    } else {
        CheckStartBtn();
    }
}

// Refreshes the start button and returns whether a start is possible now. It is hidden from
// DinoTimer to GameEnd, and otherwise shown but enabled only with enough players. On other peers
// it returns false without raising an event.
bool GameNetworkMgr::CheckStartBtn() {
    if (!IsMasterClient()) return false;
    const GameState s = GetGameState();
    if (s == GameState::DinoTimer || s == GameState::InGame || s == GameState::GameEnd) {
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
    // Checked afresh at the click, because the player count or the master may have changed since
    // the button was last enabled.
    if (!CheckStartBtn()) return;
    Rules().StopTimer();
    Identity().Send(StartGameCall{});
}

// The master's automatic start in a public room, run on each change of players and at the end of
// the waiting time. From Ready, enough players start the countdown. In WaitingTimer, too few call
// it off, and enough start the match once no countdown is on; while it runs nothing is sent.
void GameNetworkMgr::CheckStartGame() {
    if (!IsMasterClient()) return;
    const bool enough = IsSatisfyPlayerCnt();
    if (GetGameState() == GameState::Ready) {
        if (enough) Identity().Send(SetWaitingTimerCall{true});
    } else if (GetGameState() == GameState::WaitingTimer) {
        if (!enough) {
            Identity().Send(SetWaitingTimerCall{false});
        } else if (!Rules().IsWaitingTimerOn()) {
            Identity().Send(StartGameCall{});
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
    // Out of the match at once, and its character out of the world: nobody bites or counts it any more,
    // even while the server keeps its place for a return.
    Net().DestroyLocalCopiesOf(player.actorNumber);
    RunStartChecks();
}

void GameNetworkMgr::OnMasterSwitched(const netsvc::Player& newMaster) {
    const GameState noted = GetGameState();
    if (FindRoomPlayer(masterActor) == nullptr) OnRemovePlayerInList(masterActor);
    masterActor = newMaster.actorNumber;
    if (!newMaster.isLocal) return;
    AddMasterEvent();
    // A watcher of a running match is let in when the room starts over, not in the middle of the match.
    const bool watching = Rules().State().clocks.matchStartMs.has_value() && !Rules().State().matchEnded;
    if ((noted == GameState::None || noted == GameState::Spectator || noted == GameState::Ready ||
         noted == GameState::WaitingTimer) &&
        Rules().MyChar() == nullptr && !watching) {
        PermissionGrant(world().Rand().Range(0, 10000));
    }
    if (noted == GameState::DinoTimer && setDinoProcessCrt == 0) OnDinoTimerFinish();
    // The old master's clock would have ended the match: this one's does if it has run out already.
    if (noted == GameState::InGame && Rules().NowGameTime() <= 0) OnClockEnd();
    RunStartChecks();
}

// Runs on each peer in the start, so that all show the countdown, but only the one that is master
// when it ends makes the choice.
engine::Routine GameNetworkMgr::SetDinosaurProcess() {
    Rules().StopTimer();
    Rules().StartDinoTimer();
    co_await engine::WaitRealSeconds(static_cast<double>(Rules().Settings().dinoWaitingTime));
    // Cleared before the choice, because OnDinoTimerFinish may send a call-off whose handler stops
    // the routine this handle names.
    setDinoProcessCrt = 0;
    if (IsMasterClient()) OnDinoTimerFinish();
}

void GameNetworkMgr::OnDinoTimerFinish() {
    const PlayerList& players = Rules().State().playUserList;
    // An empty list with enough watchers in the room would have no one to choose: call it off too.
    if (IsSatisfyPlayerCnt() && !players.empty()) {
        if (GetGameState() != GameState::DinoTimer) return;
        // With five players k runs from 0 to 4. The actor number is sent and not k, so the
        // receivers need not hold the list in the same order.
        const int32_t k = world().Rand().Range(0, static_cast<int32_t>(players.size()));
        Identity().Send(DinoTimerCompleteCall{players[static_cast<size_t>(k)].actorNumber});
        return;
    }
    // This returns the peers to Ready first; the cancel call after it then lets in those without a
    // character.
    Identity().Send(SetWaitingTimerCall{false});
    Identity().Send(DinoTimerCancelCall{Rules().State().randSeed});
}

void GameNetworkMgr::DinoTimerComplete(int32_t actorNumber) {
    const GameState local = GetGameState();
    if (local == GameState::None || local == GameState::Spectator || local == GameState::Ready) {
        // Not in this match: it watches, and a character it still announces is refused everywhere.
        Rules().Apply([](MatchState& s) {
            AnnounceChoice(s);
            KeepStarters(s);
        });
        OnStartersKept.Invoke();
        if (local == GameState::Spectator && Rules().MyChar() == nullptr) SetGameState(GameState::None);
        Rules().PermissionRevoke();
        return;
    }
    SetGameState(GameState::InGame);
    if (Rules().MyChar() == nullptr) OnRemovePlayerInList(Net().LocalActor());
    const std::optional<GameEndReason> end =
        Rules().Apply([&](MatchState& s) { return ChooseRoles(s, actorNumber); });
    profileIcons[actorNumber] = SpriteType::Icon_Profile_Dino;
    OnStartersKept.Invoke();
    OnDinoChosen.Invoke(actorNumber);
    if (end) {
        EndGame(*end);
        return;
    }
    PlaceMyCharacter(actorNumber);
    if (Net().IsMasterClient()) {
        const size_t humans = Rules().State().humanPlayerList.size();
        for (size_t i = 0; i < humans + 3; ++i)
            CreateItemToZone(ItemGroup::Food);
        for (size_t i = 0; i < humans; ++i)
            CreateItemToZone(ItemGroup::Active);
    }
    if (Rules().MyChar() != nullptr) Rules().SetDino();
    Rules().StartTimer();
}

void GameNetworkMgr::PlaceMyCharacter(int32_t dinoActor) {
    if (dinoActor == Net().LocalActor()) {
        if (CharHandler* human = Rules().MyChar()) Net().Destroy(human->Identity().viewId);
        Rules().SetMyCharCtrl(points.CreateTRex(Net(), world().Rand()));
    } else if (CharHandler* mine = Rules().MyChar()) {
        points.TeleportHuman(*mine, Rules().State().humanPlayerList, Net().LocalActor());
    }
}

// The master draws zone and item and sends the outcome, which GenerateItemToZone places on each
// peer without drawing again. When Draw yields nothing, no call goes out.
void GameNetworkMgr::CreateItemToZone(ItemGroup group) {
    if (auto call = zones.Draw(group, Services(world()).Data(), world().Rand())) Identity().Send(*call);
}

void GameNetworkMgr::GenerateItemToZone(const CreateItemToZoneCall& call, int64_t placedAtMs) {
    if (auto zone = zones.Place(Rules(), objPooler.Get(), call, placedAtMs)) {
        OnItemPlaced.Invoke(*zone, static_cast<ItemGroup>(call.itemGroupIdx),
                            static_cast<ItemType>(call.itemTypeIdx));
    }
}

void GameNetworkMgr::FixedUpdate() {
    // The master ends the zone items' lives for everyone; a new master goes on with the times every peer
    // kept.
    if (!IsMasterClient()) return;
    for (const ExpireItemInZoneCall& call : zones.DueExpiries(Net().Client().ServerTimestampMs()))
        Identity().Send(call);
}

void GameNetworkMgr::RemoveItemByZone(uint8_t zone, ItemGroup group) {
    zones.Release(Rules(), objPooler.Get(), zone, group);
}

void GameNetworkMgr::ClearItemsOfLastMatch() {
    zones.ClearAll(world(), Rules());
}

void GameNetworkMgr::OnDeadPlayer(CharHandler& character, DeathType deathType) {
    if (Rules().State().matchEnded) return;
    if (!character.IsHuman()) {
        EndGame(GameEndReason::human_win);
        return;
    }
    const int32_t actor = character.seatId;
    const PlayerList& players = Rules().State().playUserList;
    auto it = std::find_if(players.begin(), players.end(),
                           [&](const netsvc::Player& p) { return p.actorNumber == actor; });
    netsvc::Player player;
    if (it != players.end()) {
        player = *it;
    } else if (const netsvc::Player* p = FindRoomPlayer(actor)) {
        player = *p;
    } else {
        player.actorNumber = actor;
    }
    profileIcons[actor] = SpriteType::Icon_Profile_RIP;
    if (auto end = Rules().Apply([&](MatchState& s) { return RecordHumanDeath(s, player); })) {
        EndGame(*end);
        return;
    }
    ShowDeathNotice(player, character, deathType);
}

void GameNetworkMgr::ShowDeathNotice(const netsvc::Player& player, const CharHandler& character,
                                     DeathType deathType) {
    // The notice's variant is this peer's own draw.
    const char* key =
        deathType == DeathType::Be_Hunted
            ? (world().Rand().Range(0, 2) == 0 ? "TOP_NOTICE_TXT_DEAD_DINO1" : "TOP_NOTICE_TXT_DEAD_DINO2")
            : "TOP_NOTICE_TXT_DEAD_HUNGRY";
    // A player known only by its actor number has no nickname, so the name on the character is
    // used.
    const std::string nick = player.nickname.empty() ? character.nickname : player.nickname;
    Rules().ShowNotice(DataText::GetTextValue(Services(world()).Data(), key, {nick}), 4.0f);
}

void GameNetworkMgr::OnRemovePlayerInList(int32_t actor) {
    std::optional<GameEndReason> end =
        Rules().Apply([&](MatchState& s) { return RemoveFromMatch(s, actor); });
    // Fillers play for people: with no person left in a running match it is over, and the fillers, whose
    // driver may be the one gone, leave their seats with it.
    const MatchState& s = Rules().State();
    if (s.announcedPhase == GameState::InGame && !s.matchEnded && !s.fillerList.empty() &&
        PeopleOf(s.playUserList).empty()) {
        Rules().Apply([](MatchState& m) { DropFillers(m); });
        if (!end) end = GameEndReason::player_left;
    }
    if (end) EndGame(*end);
}

void GameNetworkMgr::OnClockEnd() {
    // The master's clock ends the match for everyone who plays, the master included, through the server's
    // order: a death relayed before its end call counts on every peer, one relayed after it on none. A
    // watcher has no one to tell it and ends by its own.
    if (Rules().MyChar() == nullptr) EndGame(GameEndReason::time_end);
    if (!IsMasterClient()) return;
    for (const auto& p : Rules().State().playUserList)
        if (FindRoomPlayer(p.actorNumber) != nullptr) Identity().SendTo(p.actorNumber, GameEndCall{});
}

void GameNetworkMgr::EndGame(GameEndReason reason) {
    if (!Rules().Apply([&](MatchState& s) { return BeginEnd(s, reason); })) return;
    CharHandler* mine = Rules().MyChar();
    Rules().GameEnd(reason, EndIsWin(reason, mine != nullptr, mine != nullptr && mine->IsHuman()));
    // A watcher that has become the master of a private room (its creator quit) has no end of its own to
    // start the room over from: it starts it over for everyone, itself included.
    if (mine == nullptr && IsMasterClient() && !IsPublicRoom()) StartRoutine(StartOverAsWatchingMaster());
}

engine::Routine GameNetworkMgr::StartOverAsWatchingMaster() {
    co_await engine::WaitRealSeconds(4.5);
    if (!IsMasterClient() || Rules().MyChar() != nullptr) co_return;
    Rules().Apply([](MatchState& s) { ClearRoles(s); });
    Identity().Send(ResetCompleteCall{world().Rand().Range(0, 10000)});
}

// Runs from OnGameEnd, after the result and the match counts have been taken, so the deaths can be
// cleared.
void GameNetworkMgr::OnGameEndAct() {
    Rules().Apply([](MatchState& s) { ClearDeaths(s); });
    SetGameState(GameState::GameEnd);
    if (!IsMasterClient()) return;
    for (const auto& p : Rules().State().playUserList) {
        // Sent only to players of the match who are still in the room. The master is at this point
        // already, and watchers end by their own clock.
        if (p.actorNumber != Net().LocalActor() && FindRoomPlayer(p.actorNumber) != nullptr)
            Identity().SendTo(p.actorNumber, GameEndCall{});
    }
    Identity().RemoveBufferedCalls();
}

engine::Routine GameNetworkMgr::ResetProcess() {
    if (IsPublicRoom()) {
        co_await engine::WaitRealSeconds(15.0);
        // A player who pressed no button for 15 seconds gets the ad here, and its finish leaves
        // the public room through the subscription made in PayAndReset.
        if (AdMgr* ads = AdMgr::Instance(world())) ads->ShowInterstitialAds();
        co_return;
    }
    co_await engine::WaitRealSeconds(4.5);
    Rules().Apply([](MatchState& s) { ClearRoles(s); });
    // The master's reset call may have arrived during the wait and admitted this peer to the next
    // round. Going on would drop its new character and put it back to None.
    if (GetGameState() != GameState::GameEnd) co_return;
    // The character is released before None is set and the reset goes out, because PermissionGrant
    // asks whether one is still there.
    Rules().SetMyCharCtrl(nullptr);
    SetGameState(GameState::None);
    if (IsMasterClient()) Identity().Send(ResetCompleteCall{world().Rand().Range(0, 10000)});
}

} // namespace moorwake::game
