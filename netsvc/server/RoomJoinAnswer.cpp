// Splitting the join answer: greedy pieces in actor order, each within the transport's message limit.
#include "netsvc/server/RoomJoinAnswer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "netsvc/protocol/MessageSize.h"

namespace moorwake::netsvc {
namespace {

// A list header grows from one byte to at most five with its length; the empty lists measured hold one.
constexpr std::size_t LIST_HEADER_GROWTH = 4;

std::size_t HeaderBytes(const JoinedRoomEvent& answer) {
    JoinedRoomEvent empty = answer;
    empty.players.clear();
    const std::size_t joined = EncodedSize(ServerMessage{std::move(empty)});
    const std::size_t ahead = EncodedSize(ServerMessage{RoomPlayersEvent{}});
    return std::max(joined, ahead) + LIST_HEADER_GROWTH;
}

} // namespace

std::size_t JoinAnswerRecordBudget(const JoinedRoomEvent& answer) {
    return MAX_TRANSPORT_MESSAGE_BYTES - HeaderBytes(answer);
}

void SendJoinAnswer(Relay& relay, PeerId peer, JoinedRoomEvent answer) {
    const std::size_t budget = JoinAnswerRecordBudget(answer);
    std::vector<PlayerInfo> players = std::move(answer.players);
    std::vector<PlayerInfo> piece;
    std::size_t used = 0;
    for (PlayerInfo& player : players) {
        const std::size_t bytes = EncodedSize(player);
        if (used + bytes > budget && !piece.empty()) {
            relay.ToPeer(peer, RoomPlayersEvent{std::move(piece)});
            piece.clear();
            used = 0;
        }
        piece.push_back(std::move(player));
        used += bytes;
    }
    answer.players = std::move(piece);
    relay.ToPeer(peer, std::move(answer));
}

} // namespace moorwake::netsvc
