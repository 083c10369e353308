// The answer to a joiner, split so that no piece is larger than a transport carries.
#pragma once

#include <cstddef>

#include "netsvc/protocol/Messages.h"
#include "netsvc/protocol/Transport.h"
#include "netsvc/server/Relay.h"

namespace moorwake::netsvc {

// The most bytes one player's record may take so that it fits a piece of the answer on its own, next to
// answer's own fields (its players are not counted).
std::size_t JoinAnswerRecordBudget(const JoinedRoomEvent& answer);

// Sends answer.players in actor order: those that do not fit one message go ahead in RoomPlayersEvents, the
// rest in the JoinedRoomEvent itself, which comes last. Every record must be within the budget.
void SendJoinAnswer(Relay& relay, PeerId peer, JoinedRoomEvent answer);

} // namespace moorwake::netsvc
