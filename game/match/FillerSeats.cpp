// Filler seats: ids, numbers and the seating rules.
#include "game/match/FillerSeats.h"

#include "game/match/MatchStateRules.h"

#include <algorithm>
#include <array>

namespace moorwake::game {

bool IsFillerId(int32_t id) {
    return id < 0 && id >= -MAX_FILLERS;
}

bool IsFiller(const netsvc::Player& player) {
    return IsFillerId(player.actorNumber);
}

netsvc::Player FillerPlayer(int32_t fillerId, const std::string& nickname) {
    netsvc::Player p;
    p.actorNumber = fillerId;
    p.nickname = nickname;
    return p;
}

std::string FillerNickname(int32_t draw) {
    static constexpr std::array<const char*, 8> NAMES = {"Fern",  "Moss",  "Pebble", "Reed",
                                                         "Heath", "Brook", "Ash",    "Sorrel"};
    const auto n = static_cast<int32_t>(NAMES.size());
    const int32_t i = ((draw % n) + n) % n;
    return std::string(NAMES[static_cast<size_t>(i)]) + std::to_string(10 + ((draw / n) % 90 + 90) % 90);
}

int32_t FillersWanted(int32_t people, int32_t seats, bool waited) {
    if (!waited) return 0;
    return std::clamp(seats - people, 0, MAX_FILLERS);
}

std::optional<int32_t> FreeFillerId(const MatchState& s) {
    for (int32_t id = -1; id >= -MAX_FILLERS; --id) {
        if (FindFiller(s, id) == nullptr) return id;
    }
    return std::nullopt;
}

bool SeatFiller(MatchState& s, const netsvc::Player& filler) {
    if (!IsFiller(filler) || FindFiller(s, filler.actorNumber) != nullptr) return false;
    s.fillerList.push_back(filler);
    AddToMatch(s, filler);
    return true;
}

bool UnseatFiller(MatchState& s, int32_t fillerId) {
    // From the T-Rex countdown on the roster is counted for the reward: a seat stays to the end.
    if (s.announcedPhase == GameState::DinoTimer || s.announcedPhase == GameState::InGame) return false;
    const auto same = [&](const netsvc::Player& p) { return p.actorNumber == fillerId; };
    if (std::erase_if(s.fillerList, same) == 0) return false;
    std::erase_if(s.playUserList, same);
    return true;
}

void DropFillers(MatchState& s) {
    s.fillerList.clear();
}

const netsvc::Player* FindFiller(const MatchState& s, int32_t fillerId) {
    auto it = std::find_if(s.fillerList.begin(), s.fillerList.end(),
                           [&](const netsvc::Player& p) { return p.actorNumber == fillerId; });
    return it != s.fillerList.end() ? &*it : nullptr;
}

PlayerList PeopleOf(const PlayerList& list) {
    PlayerList out;
    std::copy_if(list.begin(), list.end(), std::back_inserter(out),
                 [](const netsvc::Player& p) { return !IsFiller(p); });
    return out;
}

} // namespace moorwake::game
