// The shared state of one match on one peer, as a plain value: who plays, the roles, the zone flags, the
// dropped-item registry, the clocks and the end. GameHandler owns it; only the rule functions of
// MatchStateRules.h change it, so the HUD, bots and tests read one state that every peer builds alike.
#pragma once

#include "game/boot/Enums.h"
#include "game/match/RewardInfo.h"
#include "netsvc/client/NetTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace moorwake::game {

using PlayerList = std::vector<netsvc::Player>;

// The clocks as time stamps of the World's real clock, in milliseconds, so their readings do not depend on
// how often anything wakes up.
struct MatchClocks {
    std::optional<int64_t> matchStartMs;   // the match clock runs from here
    std::optional<int64_t> waitingStartMs; // the waiting countdown runs from here
    // The master's reading when a watcher joined a running match, minus the message's transit.
    int64_t offsetMs = 0;
    // Length of the waiting countdown that runs: a peer admitted during one counts down what was left, and
    // answers the next arrival from that, should it become the master.
    int32_t waitingLength = 30;
    int32_t dinoTime = 11; // the T-Rex countdown's shown value
};

struct MatchState {
    // The local player's published state.
    GameState gameState = GameState::None;
    // The phase the master's calls have announced, in the server's one order: a peer admitted just before a
    // countdown or a start learns it here even before its own character exists.
    GameState announcedPhase = GameState::None;
    int32_t randSeed = 0; // the room's seed: the spawn order every peer shares

    PlayerList playUserList; // players with a character in the coming or current match
    PlayerList dinoPlayerList;
    PlayerList humanPlayerList; // living humans
    PlayerList deadPlayerList;
    PlayerList startHumanPlayerList; // the humans when the roles were set
    // Computer-driven players seated for the coming or current match (ids of FillerSeats.h); their
    // characters are the master's. They are in the lists above like anyone else.
    PlayerList fillerList;
    std::vector<PlayerAttribute> dinoPlayerAttributeList;
    // The starters: everyone given a role when the T-Rex was chosen (fillers included), in actor order. The
    // choice comes in the server's one order, so every peer holds the same list, and the reward counts it.
    PlayerList starterList;
    uint8_t startedPlayerCnt = 0; // players counted at the start; the starters' number once roles are set
    int32_t dinoActor = 0;        // 0 until the T-Rex is chosen

    std::vector<bool> isHaveFoodItem;
    std::vector<bool> isHavePotionItem;
    std::map<uint8_t, ItemType> droppedItems; // registry key of a dropped item
    uint8_t potionIdx = 0;                    // the last registry key handed out; 255 wraps to 0

    MatchClocks clocks;
    bool isJailActive = false;
    bool matchEnded = false; // one end per match, whatever reports it
    GameEndReason lastEndReason = GameEndReason::draw;
    RewardInfo rewardInfo;
};

// The scene's match settings.
struct MatchSettings {
    int32_t minPlayerCnt = 4; // listed rooms
    int32_t gameTime = 190;
    int32_t gameWaitingTime = 30;
    int32_t dinoWaitingTime = 10;
    // Seconds a listed room's master waits with fewer than minPlayerCnt people before it seats fillers.
    int32_t fillerWaitTime = 20;
};

} // namespace moorwake::game
