// The page for the people who balance the game: the last days' matches from the end-of-match events,
// drawn as SVG by the server (no script, nothing fetched from elsewhere).
#pragma once

#include "accountsvc/AccountStore.h"

#include <map>
#include <string>
#include <vector>

namespace moorwake::accountsvc {

struct MatchSummary {
    std::vector<std::pair<std::string, int>> matchesPerDay; // "2027-01-03", oldest first, every day listed
    std::map<std::string, int> endReasons;                  // "dino_win" -> matches
    int dinoWins = 0;                                       // dino_win, human_left
    int humanWins = 0;                                      // time_end, human_win, dino_left
    int undecided = 0;                                      // player_left, draw
    std::map<int, int> playersPerMatch;                     // start_player -> matches
    int matches = 0;
};

// The end-of-match events among events (named by a version text followed by an end reason), counted over the
// `days` days up to nowMs.
MatchSummary Summarise(const std::vector<EventRow>& events, int64_t nowMs, int days);
// The end reason an event's name ends with, or empty when it is not an end-of-match event.
std::string EndReasonOf(const std::string& eventName);

std::string BalancingPage(const MatchSummary& summary);

} // namespace moorwake::accountsvc
