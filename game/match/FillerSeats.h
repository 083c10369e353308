// Filler players: computer-driven seats that fill a match nobody else came to. Their ids, how many a match
// wants, and the rules that seat and unseat them in the match state, as plain functions every peer applies
// in the server's one order.
#pragma once

#include "game/match/MatchState.h"

#include <optional>
#include <string>

namespace moorwake::game {

// Filler ids are -1 to -MAX_FILLERS: the server's actor numbers start at 1, and 0 means "nobody", so a
// filler can never be taken for a person.
inline constexpr int32_t MAX_FILLERS = 5;
// Seconds a listed room's master waits with too few people before it seats fillers.
inline constexpr int32_t DEFAULT_FILLER_WAIT_S = 20;
// Seats of a practice match: the person and three fillers.
inline constexpr int32_t PRACTICE_SEATS = 4;

bool IsFillerId(int32_t id);
// The bot flag of a player entry of the match state (the player list and the name tag show the bot mark).
bool IsFiller(const netsvc::Player& player);
netsvc::Player FillerPlayer(int32_t fillerId, const std::string& nickname);
// A filler's name from a draw of the master's own generator.
std::string FillerNickname(int32_t draw);

// How many fillers the coming match wants: none before the wait is over, else the seats missing to
// `seats`, within MAX_FILLERS. People always have their seats; fillers only fill what is left.
int32_t FillersWanted(int32_t people, int32_t seats, bool waited);
// The lowest filler id not seated; empty when all are.
std::optional<int32_t> FreeFillerId(const MatchState& s);

// Seats a filler for the coming match (also in the roster unless the T-Rex was chosen already); false when
// it sits already.
bool SeatFiller(MatchState& s, const netsvc::Player& filler);
// Gives a filler's seat up before the match starts (an arriving person takes it); false when it had none or
// the roster is fixed already.
bool UnseatFiller(MatchState& s, int32_t fillerId);
// Every filler leaves its seat: a match with no person left in it is over, and its fillers with it.
void DropFillers(MatchState& s);
const netsvc::Player* FindFiller(const MatchState& s, int32_t fillerId);

// The people of a list, fillers left out: rewards and results count only them.
PlayerList PeopleOf(const PlayerList& list);

} // namespace moorwake::game
