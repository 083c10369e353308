// The match's plain rules: clock text, win and reward.
#include "game/match/MatchRules.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace moorwake::game {

std::string ClockText(int32_t seconds) {
    char buf[32];
    const int32_t m = seconds / 60;
    const int32_t s = seconds % 60;
    // Division truncates toward zero, so a negative time has a negative remainder too: -65 splits
    // into -1 and -5, and dropping the second sign gives "-1:05".
    std::snprintf(buf, sizeof buf, "%d:%02d", m, s < 0 ? -s : s);
    return buf;
}

int32_t SecondsLeft(int32_t lengthSeconds, int64_t elapsedMs) {
    // Nothing is clamped. With a length of 190, 1999 ms leaves 189 and 195500 ms leaves -5, so
    // callers must expect values below zero.
    const float elapsed = static_cast<float>(elapsedMs) * 0.001f;
    return lengthSeconds - static_cast<int32_t>(std::trunc(elapsed));
}

bool EndIsWin(GameEndReason reason, bool hasCharacter, bool isHuman) {
    // Tested before the role: a peer without a character wins whatever the reason. Further down, a
    // draw is a win for neither role.
    if (reason == GameEndReason::player_left || !hasCharacter) return true;
    if (isHuman) {
        return reason == GameEndReason::time_end || reason == GameEndReason::human_win ||
               reason == GameEndReason::dino_left;
    }
    return reason == GameEndReason::dino_win || reason == GameEndReason::human_left;
}

RewardOutput ComputeReward(const RewardInput& in) {
    RewardOutput out;
    if (in.isDino) {
        // Nine exp per player who started, cut to 30 percent on a loss: five players give 45 for a
        // win and floor(13.5) = 13 otherwise.
        const int32_t base = static_cast<int32_t>(in.startedPlayerCnt) * 9;
        out.exp = static_cast<int32_t>(std::floor(static_cast<double>(base) * (in.isWin ? 1.0 : 0.3)));
        // Only a negative count falls back to the number of dead; a real zero pays nothing. Three
        // kills pay 450.
        const int64_t kills = in.dinoKillCnt >= 0 ? in.dinoKillCnt : static_cast<int64_t>(in.deadPlayerCnt);
        out.corn = static_cast<int32_t>(150 * kills);
        return out;
    }
    const int32_t base = 30;
    out.exp = static_cast<int32_t>(std::floor(static_cast<double>(base) * (in.isWin ? 1.0 : 0.1)));
    // Living winners share one pot by integer division: five starters make 500, so three survivors
    // get 166 each. The count test also prevents a division by zero.
    if (in.isWin && !in.isDead && in.aliveHumanCnt > 0) {
        out.corn =
            (static_cast<int32_t>(in.startedPlayerCnt) * 50 + 250) / static_cast<int32_t>(in.aliveHumanCnt);
    }
    return out;
}

const char* EndNoticeKey(GameEndReason reason) {
    switch (reason) {
    case GameEndReason::time_end:
        return "TOP_NOTICE_TXT_GAME_END_TIME_END";
    case GameEndReason::human_win:
        return "TOP_NOTICE_TXT_GAME_END_HUMAN_WIN";
    case GameEndReason::dino_win:
        return "TOP_NOTICE_TXT_GAME_END_DINO_WIN";
    case GameEndReason::human_left:
        return "TOP_NOTICE_TXT_GAME_END_HUMAN_LEFT";
    case GameEndReason::dino_left:
        return "TOP_NOTICE_TXT_GAME_END_DINO_LEFT";
    case GameEndReason::player_left:
        return "";
    case GameEndReason::draw:
        return "";
    }
    // Reached only by a value outside the enumerators above, since each of them returns.
    throw std::out_of_range("winReason");
}

} // namespace moorwake::game
