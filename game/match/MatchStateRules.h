// The rules that change a MatchState: plain functions of the state and what happened, so every peer (and a
// test without a scene) applies them alike. Components decide nothing of this themselves.
#pragma once

#include "game/match/MatchState.h"

#include <optional>

namespace moorwake::game {

// Players needed to start: 2 in a test build or a private room, else the scene's setting.
int32_t MinPlayersToStart(int32_t sceneMinPlayerCnt, bool isTest, bool isListedRoom);

// Admission. How the master answers a peer that loaded the scene, by the master's state.
enum class AdmissionAnswer { Grant, GrantInWaitTimer, Revoke };
AdmissionAnswer AnswerArrival(GameState masterState, bool isListedRoom);
// Whether a grant applies to a peer in this state (duringCountdown: the grant carries a countdown).
bool MayBeGranted(GameState state, bool hasCharacter, bool duringCountdown);
// The state a peer takes once its own character exists: the countdown it has been told of, else Ready.
GameState StateAfterOwnCharacter(GameState announcedPhase, GameState masterPublishedState);
void SetGameState(MatchState& s, GameState state);
void Admit(MatchState& s, int32_t randSeed);

// Phases the master announces through the server's order.
void AnnounceWaitingTimer(MatchState& s, bool start);
void AnnounceStart(MatchState& s);
void AnnounceCancel(MatchState& s);
// The T-Rex was chosen: from here an announced character is late.
void AnnounceChoice(MatchState& s);

// Roster. A player joins the coming match with its character; false when already listed or when a match
// already runs (the arrival watches).
bool AddToMatch(MatchState& s, const netsvc::Player& player);
void ArrangePlayerList(PlayerList& list);
// The match starts: the players counted for the reward.
void StartRoster(MatchState& s);
// A watcher's lists, from the characters present: (player, is human, is dead) in the room's order.
struct CharacterSeen {
    netsvc::Player player;
    bool isHuman = true;
    bool isDead = false;
};
void RebuildRoster(MatchState& s, const std::vector<CharacterSeen>& characters);
// The T-Rex is chosen: whoever is in the coming match then is a starter, on every peer alike.
void KeepStarters(MatchState& s);
// The T-Rex is chosen (the starters kept); empty when the match can go on, else the reason it ends at once.
std::optional<GameEndReason> ChooseRoles(MatchState& s, int32_t dinoActor);
// The roles as the reward will read them.
void KeepRolesForReward(MatchState& s);
// A human died; ends the match when it was the last.
std::optional<GameEndReason> RecordHumanDeath(MatchState& s, const netsvc::Player& player);
// A player left the room (or lost its character); may end the match.
std::optional<GameEndReason> RemoveFromMatch(MatchState& s, int32_t actor);
// The first end of a match counts; false for any later one.
bool BeginEnd(MatchState& s, GameEndReason reason);
void ClearRoles(MatchState& s);
void ClearDeaths(MatchState& s);
void StartOver(MatchState& s);

// Item zones and the dropped-item registry.
void SetZoneCounts(MatchState& s, size_t foodZones, size_t activeZones);
std::vector<bool>& ZoneFlags(MatchState& s, ItemGroup group);
// Takes the wanted zone, or the lowest free one when it is taken or out of range; empty when all are full.
std::optional<uint8_t> PlaceInZone(MatchState& s, ItemGroup group, uint8_t wantedZone);
bool ReleaseZone(MatchState& s, ItemGroup group, uint8_t zone);
uint8_t RegisterDroppedItem(MatchState& s, ItemType type);
bool UnregisterDroppedItem(MatchState& s, uint8_t key);
void ClearDroppedItemRegistry(MatchState& s);
// Zone flags and registry both.
void ClearItems(MatchState& s);

// Clocks, read and set at a time stamp of the World's real clock.
void StopClocks(MatchState& s, int32_t gameWaitingTime);
void StartWaitingClock(MatchState& s, int64_t nowMs, int32_t length);
void StartMatchClock(MatchState& s, int64_t nowMs, int64_t offsetMs = 0);
void StopMatchClock(MatchState& s);
int64_t MatchElapsedMs(const MatchState& s, int64_t nowMs);
int32_t MatchSecondsLeft(const MatchState& s, int32_t gameTime, int64_t nowMs);
int32_t WaitingSecondsLeft(const MatchState& s, int64_t nowMs);
// The T-Rex countdown shows dinoWaitingTime down to 1, a second apart.
void StartDinoCountdown(MatchState& s, int32_t dinoWaitingTime);
int32_t TickDinoCountdown(MatchState& s);
void SetJail(MatchState& s, bool active);

// The local player's result at the end.
struct ResultInput {
    netsvc::Player me;
    bool isWin = false;
    int32_t dinoKillCnt = -1; // -1 when there is no T-Rex character
};
RewardInfo ComputeResult(const MatchState& s, const ResultInput& in);
void KeepResult(MatchState& s, RewardInfo result);

} // namespace moorwake::game
