// What the result panel needs at the end of a match, as the match rules hand it over.
#pragma once

#include "game/boot/Enums.h"
#include "netsvc/client/NetTypes.h"

#include <cstdint>
#include <vector>

namespace moorwake::game {

// Holds one player's match result as plain values, so it can be copied or kept after the match
// state has changed.
struct RewardInfo {
    RewardInfo() = default;
    // The flags share a type and so do the three lists, so a swapped pair of arguments still
    // compiles; keep the order win, human, dead and dino, human, dead. Inside each initializer's
    // parentheses the name means the parameter, so the moves empty the argument copies.
    RewardInfo(bool isWin, bool isHuman, bool isDead, netsvc::Player myPlayer, uint8_t startedPlayerCnt,
               std::vector<PlayerAttribute> dinoPlayerAttributeList,
               std::vector<PlayerAttribute> humanPlayerAttributeList,
               std::vector<PlayerAttribute> deadPlayerAttributeList, int32_t rewardExp, int32_t rewardCorn)
        : isWin(isWin), isHuman(isHuman), isDead(isDead), myPlayer(std::move(myPlayer)),
          startedPlayerCnt(startedPlayerCnt), dinoPlayerAttributeList(std::move(dinoPlayerAttributeList)),
          humanPlayerAttributeList(std::move(humanPlayerAttributeList)),
          deadPlayerAttributeList(std::move(deadPlayerAttributeList)), rewardExp(rewardExp),
          rewardCorn(rewardCorn) {}

    bool isWin = false;
    bool isHuman = false;
    bool isDead = false;
    netsvc::Player myPlayer;
    // Eight bits hold at most 255 players.
    uint8_t startedPlayerCnt = 0;
    std::vector<PlayerAttribute> dinoPlayerAttributeList;
    std::vector<PlayerAttribute> humanPlayerAttributeList;
    std::vector<PlayerAttribute> deadPlayerAttributeList;
    int32_t rewardExp = 0;
    int32_t rewardCorn = 0;
};

} // namespace moorwake::game
