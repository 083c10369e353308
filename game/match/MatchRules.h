// The match's rules as plain functions, so every peer (and a test) computes them the same way.
#pragma once

#include "game/boot/Enums.h"

#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::game {

// Seconds as the clock label shows them: 190 is "3:10", 5 is "0:05".
std::string ClockText(int32_t seconds);

// Whole seconds left: length minus the truncated elapsed seconds, taken in single precision.
int32_t SecondsLeft(int32_t lengthSeconds, int64_t elapsedMs);

// Whether the local player won, from the reason, its role and whether it has a character at all.
bool EndIsWin(GameEndReason reason, bool hasCharacter, bool isHuman);

struct RewardInput {
    bool isWin = false;
    bool isDino = false;
    bool isDead = false;
    uint8_t startedPlayerCnt = 0;
    int32_t dinoKillCnt = -1; // the T-Rex character's kills; -1 when there is no T-Rex character
    size_t deadPlayerCnt = 0;
    size_t aliveHumanCnt = 0;
};
struct RewardOutput {
    int32_t exp = 0;
    int32_t corn = 0;
};
RewardOutput ComputeReward(const RewardInput& in);

// The end notice's text key for a reason; empty for a reason that shows none.
const char* EndNoticeKey(GameEndReason reason);

} // namespace moorwake::game
