// The match state's rules: admission, phases, roster, roles, deaths and departures, zones, clocks, result.
#include "game/match/MatchStateRules.h"

#include "game/match/FillerSeats.h"
#include "game/match/MatchRules.h"

#include <algorithm>
#include <stdexcept>

namespace moorwake::game {

namespace {
bool Contains(const PlayerList& list, int32_t actor) {
    return std::any_of(list.begin(), list.end(),
                       [&](const netsvc::Player& p) { return p.actorNumber == actor; });
}
// The result tells whether the actor was listed, which RemoveFromMatch uses to find out the role
// of a leaver.
bool Erase(PlayerList& list, int32_t actor) {
    return std::erase_if(list, [&](const netsvc::Player& p) { return p.actorNumber == actor; }) > 0;
}
bool IsCountdown(GameState s) {
    return s == GameState::WaitingTimer || s == GameState::DinoTimer;
}
} // namespace

// Test runs and unlisted rooms need two players whatever the scene says; only a listed room uses
// the scene's number.
int32_t MinPlayersToStart(int32_t sceneMinPlayerCnt, bool isTest, bool isListedRoom) {
    return isTest || !isListedRoom ? 2 : sceneMinPlayerCnt;
}

AdmissionAnswer AnswerArrival(GameState masterState, bool isListedRoom) {
    switch (masterState) {
    case GameState::None:
    case GameState::Spectator:
    case GameState::Ready:
        return AdmissionAnswer::Grant;
    case GameState::WaitingTimer:
        return AdmissionAnswer::GrantInWaitTimer;
    case GameState::DinoTimer:
        // The one state where the kind of room matters: a listed room still lets a peer in during
        // the T-Rex countdown, an unlisted one makes it watch.
        return isListedRoom ? AdmissionAnswer::GrantInWaitTimer : AdmissionAnswer::Revoke;
    case GameState::InGame:
    case GameState::GameEnd:
        return AdmissionAnswer::Revoke;
    }
    return AdmissionAnswer::Revoke;
}

// Admit moves the peer to Spectator, which is not accepted here, so a repeated grant has no
// effect. A countdown grant additionally accepts WaitingTimer, but not DinoTimer.
bool MayBeGranted(GameState state, bool hasCharacter, bool duringCountdown) {
    if (hasCharacter) return false;
    return state == GameState::None || state == GameState::Ready ||
           (duringCountdown && state == GameState::WaitingTimer);
}

GameState StateAfterOwnCharacter(GameState announcedPhase, GameState masterPublishedState) {
    // The calls this peer has seen come in the server's order, the same order in which the master saw this
    // peer's character arrive; the master's published state may lag behind them.
    if (IsCountdown(announcedPhase)) return announcedPhase;
    // An announced Ready can mean that a countdown was called off. It must win over a master whose
    // published state still shows that countdown.
    if (announcedPhase == GameState::Ready) return GameState::Ready;
    // With no usable announcement, the master's published state decides, but only a countdown is
    // taken over; even InGame there yields Ready.
    return IsCountdown(masterPublishedState) ? masterPublishedState : GameState::Ready;
}

void SetGameState(MatchState& s, GameState state) {
    s.gameState = state;
}

void Admit(MatchState& s, int32_t randSeed) {
    s.gameState = GameState::Spectator;
    s.randSeed = randSeed;
}

// Calling off announces Ready rather than None, so StateAfterOwnCharacter can tell a cancelled
// countdown from having heard nothing. The local gameState is left alone.
void AnnounceWaitingTimer(MatchState& s, bool start) {
    s.announcedPhase = start ? GameState::WaitingTimer : GameState::Ready;
}
void AnnounceStart(MatchState& s) {
    s.announcedPhase = GameState::DinoTimer;
}
void AnnounceCancel(MatchState& s) {
    s.announcedPhase = GameState::Ready;
}

void AnnounceChoice(MatchState& s) {
    s.announcedPhase = GameState::InGame;
}

// Keeps one roster entry per actor and closes the roster once the choice is announced. False means
// that nothing was added.
bool AddToMatch(MatchState& s, const netsvc::Player& player) {
    if (s.announcedPhase == GameState::InGame || Contains(s.playUserList, player.actorNumber)) return false;
    s.playUserList.push_back(player);
    return true;
}

// Actor numbers give every peer the same order, however the characters happened to arrive.
void ArrangePlayerList(PlayerList& list) {
    std::stable_sort(list.begin(), list.end(), [](const netsvc::Player& a, const netsvc::Player& b) {
        return a.actorNumber < b.actorNumber;
    });
}

void StartRoster(MatchState& s) {
    // Fixed at the start: players who leave later do not lower it, and ComputeReward bases its
    // amounts on it.
    s.startedPlayerCnt = static_cast<uint8_t>(s.playUserList.size());
    ArrangePlayerList(s.playUserList);
}

// Derives the roster and roles from the characters that exist. The dead stay in playUserList but
// enter no role list, and deadPlayerList is not touched. Without a living T-Rex among them,
// dinoActor keeps its earlier value.
void RebuildRoster(MatchState& s, const std::vector<CharacterSeen>& characters) {
    s.playUserList.clear();
    s.humanPlayerList.clear();
    s.dinoPlayerList.clear();
    for (const auto& c : characters) {
        s.playUserList.push_back(c.player);
        if (c.isDead) continue;
        (c.isHuman ? s.humanPlayerList : s.dinoPlayerList).push_back(c.player);
        if (!c.isHuman) s.dinoActor = c.player.actorNumber;
    }
    ArrangePlayerList(s.playUserList);
    ArrangePlayerList(s.humanPlayerList);
}

void KeepStarters(MatchState& s) {
    s.starterList = s.playUserList;
    ArrangePlayerList(s.starterList);
    s.startedPlayerCnt = static_cast<uint8_t>(s.starterList.size());
}

std::optional<GameEndReason> ChooseRoles(MatchState& s, int32_t dinoActor) {
    KeepStarters(s);
    s.announcedPhase = GameState::InGame;
    s.matchEnded = false;
    s.dinoActor = dinoActor;
    s.dinoPlayerList.clear();
    s.humanPlayerList.clear();
    // The roles of the match before: a match that ends right here must not be rewarded by them.
    s.dinoPlayerAttributeList.clear();
    s.startHumanPlayerList.clear();
    for (const auto& p : s.playUserList)
        (p.actorNumber == dinoActor ? s.dinoPlayerList : s.humanPlayerList).push_back(p);
    if (s.humanPlayerList.empty() || s.dinoPlayerList.empty()) return GameEndReason::player_left;
    ArrangePlayerList(s.playUserList);
    ArrangePlayerList(s.humanPlayerList);
    return std::nullopt;
}

// Copies the roles for ComputeResult, since deaths and departures shrink the live lists. It
// belongs after ChooseRoles, which empties both copies, and before the first death or departure.
void KeepRolesForReward(MatchState& s) {
    s.dinoPlayerAttributeList.clear();
    for (const auto& p : s.dinoPlayerList)
        s.dinoPlayerAttributeList.push_back({p.nickname, p.userId});
    s.startHumanPlayerList = s.humanPlayerList;
}

std::optional<GameEndReason> RecordHumanDeath(MatchState& s, const netsvc::Player& player) {
    // A repeated report adds no second entry, so the dead count used for the reward stays right.
    // The player remains in playUserList, as death is not departure.
    if (!Contains(s.deadPlayerList, player.actorNumber)) s.deadPlayerList.push_back(player);
    Erase(s.humanPlayerList, player.actorNumber);
    if (s.humanPlayerList.empty()) return GameEndReason::dino_win;
    return std::nullopt;
}

std::optional<GameEndReason> RemoveFromMatch(MatchState& s, int32_t actor) {
    if (!Erase(s.playUserList, actor)) return std::nullopt;
    if (Erase(s.dinoPlayerList, actor)) return GameEndReason::dino_left;
    // The erase must succeed first: a dead human who leaves is no longer in this list, so the
    // departure reports no end even if the list is empty.
    if (Erase(s.humanPlayerList, actor) && s.humanPlayerList.empty()) return GameEndReason::human_left;
    return std::nullopt;
}

bool BeginEnd(MatchState& s, GameEndReason reason) {
    // Ends can race (the clock and a death, a leaver during the end): only the first one of a match counts.
    if (s.matchEnded) return false;
    s.matchEnded = true;
    s.lastEndReason = reason;
    return true;
}

// The copies made by KeepRolesForReward survive this; only the live lists are emptied.
void ClearRoles(MatchState& s) {
    s.dinoPlayerList.clear();
    s.humanPlayerList.clear();
}

void ClearDeaths(MatchState& s) {
    s.deadPlayerList.clear();
}

void StartOver(MatchState& s) {
    s.gameState = GameState::None;
    s.announcedPhase = GameState::None;
    s.playUserList.clear();
    s.starterList.clear();
    s.fillerList.clear();
    s.dinoActor = 0;
    ClearItems(s);
}

// Sizes the flags and marks every zone free. PlaceInZone and ReleaseZone check against these
// sizes, so with zero zones nothing can be placed.
void SetZoneCounts(MatchState& s, size_t foodZones, size_t activeZones) {
    s.isHaveFoodItem.assign(foodZones, false);
    s.isHavePotionItem.assign(activeZones, false);
}

std::vector<bool>& ZoneFlags(MatchState& s, ItemGroup group) {
    if (group == ItemGroup::Food) return s.isHaveFoodItem;
    if (group == ItemGroup::Active) return s.isHavePotionItem;
    throw std::out_of_range("itemGroup");
}

// Falls back to the lowest free zone when the wanted one is taken or beyond the map's count: with
// zones 0 and 1 taken, a wish for 0 gives 2. Peers that apply the same calls in the same order
// therefore pick the same zone. Empty means the group is full.
std::optional<uint8_t> PlaceInZone(MatchState& s, ItemGroup group, uint8_t wantedZone) {
    auto& flags = ZoneFlags(s, group);
    size_t zone = wantedZone;
    if (zone >= flags.size() || flags[zone]) {
        auto it = std::find(flags.begin(), flags.end(), false);
        if (it == flags.end()) return std::nullopt;
        zone = static_cast<size_t>(it - flags.begin());
    }
    flags[zone] = true;
    return static_cast<uint8_t>(zone);
}

bool ReleaseZone(MatchState& s, ItemGroup group, uint8_t zone) {
    auto& flags = ZoneFlags(s, group);
    // A second release of the same zone returns false, so a caller can tell it from the one that
    // freed the zone.
    if (zone >= flags.size() || !flags[zone]) return false;
    flags[zone] = false;
    return true;
}

uint8_t RegisterDroppedItem(MatchState& s, ItemType type) {
    // Incremented before use, so the first key after a clear is 1; 0 is handed out only after the
    // wrap.
    ++s.potionIdx; // 255 wraps to 0
    s.droppedItems[s.potionIdx] = type;
    return s.potionIdx;
}

bool UnregisterDroppedItem(MatchState& s, uint8_t key) {
    return s.droppedItems.erase(key) > 0;
}

void ClearDroppedItemRegistry(MatchState& s) {
    s.droppedItems.clear();
    // Restarted together with the map, so peers that clear at the same point number the next items
    // alike.
    s.potionIdx = 0;
}

void ClearItems(MatchState& s) {
    // Filled rather than cleared: the vectors must keep the sizes given by SetZoneCounts.
    std::fill(s.isHaveFoodItem.begin(), s.isHaveFoodItem.end(), false);
    std::fill(s.isHavePotionItem.begin(), s.isHavePotionItem.end(), false);
    ClearDroppedItemRegistry(s);
}

void StopClocks(MatchState& s, int32_t gameWaitingTime) {
    s.clocks.offsetMs = 0;
    s.clocks.waitingLength = gameWaitingTime;
    s.clocks.matchStartMs.reset();
    s.clocks.waitingStartMs.reset();
}

// The length may be shorter than the scene's setting for a peer admitted partway through. The
// offset is not reset here, and WaitingSecondsLeft adds it.
void StartWaitingClock(MatchState& s, int64_t nowMs, int32_t length) {
    s.clocks.waitingLength = length;
    s.clocks.waitingStartMs = nowMs;
}

void StartMatchClock(MatchState& s, int64_t nowMs, int64_t offsetMs) {
    s.clocks.matchStartMs = nowMs;
    s.clocks.offsetMs = offsetMs;
}

void StopMatchClock(MatchState& s) {
    s.clocks.matchStartMs.reset();
    // MatchElapsedMs counts the offset even when no clock runs, so leaving it would keep the
    // reading above zero.
    s.clocks.offsetMs = 0;
}

int64_t MatchElapsedMs(const MatchState& s, int64_t nowMs) {
    const auto& c = s.clocks;
    // A watcher that joined with an offset of 60000 reads 65000 five seconds later, which leaves
    // 125 of 190 seconds. Without a start stamp only the offset counts.
    return c.offsetMs + (c.matchStartMs ? nowMs - *c.matchStartMs : 0);
}

int32_t MatchSecondsLeft(const MatchState& s, int32_t gameTime, int64_t nowMs) {
    return SecondsLeft(gameTime, MatchElapsedMs(s, nowMs));
}

int32_t WaitingSecondsLeft(const MatchState& s, int64_t nowMs) {
    const auto& c = s.clocks;
    return SecondsLeft(c.waitingLength, c.offsetMs + (c.waitingStartMs ? nowMs - *c.waitingStartMs : 0));
}

void StartDinoCountdown(MatchState& s, int32_t dinoWaitingTime) {
    s.clocks.offsetMs = 0;
    // One more than the setting, because TickDinoCountdown lowers the value before returning it: a
    // setting of 10 stores 11 and the first tick returns 10.
    s.clocks.dinoTime = dinoWaitingTime + 1;
}

int32_t TickDinoCountdown(MatchState& s) {
    // Stops at 1, so further ticks keep returning 1 and the countdown does not run down to zero.
    if (s.clocks.dinoTime > 1) --s.clocks.dinoTime;
    return s.clocks.dinoTime;
}

void SetJail(MatchState& s, bool active) {
    s.isJailActive = active;
}

void KeepResult(MatchState& s, RewardInfo result) {
    s.rewardInfo = std::move(result);
}

RewardInfo ComputeResult(const MatchState& s, const ResultInput& in) {
    // A filler counts wherever the rule counts players: in the starters, among the living who share the
    // survivors' corn and among the T-Rex's meals. Only people are named in the result's lists.
    std::vector<PlayerAttribute> alive;
    std::vector<PlayerAttribute> notAlive;
    for (const auto& p : PeopleOf(s.startHumanPlayerList))
        (Contains(s.humanPlayerList, p.actorNumber) ? alive : notAlive).push_back({p.nickname, p.userId});
    const PlayerAttribute me{in.me.nickname, in.me.userId};
    const auto& dinos = s.dinoPlayerAttributeList;
    const bool isDino = std::find(dinos.begin(), dinos.end(), me) != dinos.end();
    const bool isDead = std::find(notAlive.begin(), notAlive.end(), me) != notAlive.end();
    RewardInput reward;
    reward.isWin = in.isWin;
    reward.isDino = isDino;
    reward.isDead = isDead;
    reward.startedPlayerCnt = s.startedPlayerCnt;
    reward.dinoKillCnt = in.dinoKillCnt;
    reward.deadPlayerCnt = s.deadPlayerList.size();
    reward.aliveHumanCnt = s.humanPlayerList.size();
    const RewardOutput out = ComputeReward(reward);
    return RewardInfo(in.isWin, !isDino, isDead, in.me, s.startedPlayerCnt, s.dinoPlayerAttributeList, alive,
                      notAlive, out.exp, out.corn);
}

} // namespace moorwake::game
