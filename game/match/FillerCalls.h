// The filler seats' remote call and the instantiation data of a filler's character, each described once.
#pragma once

#include "game/match/FillerSeats.h"
#include "game/net/NetArgs.h"

namespace moorwake::game {

inline constexpr size_t FILLER_NICKNAME_MAX_BYTES = 64;

// The master seats (or, before the match, unseats) a filler. Buffered, so a peer that arrives later learns
// the seats in the same order; a new master repeats it for the fillers it takes over.
struct SeatFillerCall {
    static constexpr CallDeclaration DECL{"RPCSeatFiller", netsvc::RpcTarget::AllBufferedViaServer,
                                          CallSender::Master};
    int32_t fillerId = -1;
    std::string nickname;
    bool seated = true;
    static constexpr auto Fields() {
        return std::tuple(Field(&SeatFillerCall::fillerId, -MAX_FILLERS, -1),
                          Field(&SeatFillerCall::nickname, FILLER_NICKNAME_MAX_BYTES),
                          Field(&SeatFillerCall::seated));
    }
};

// Carried by the instantiation of a filler's character, so every copy knows whose seat it is. A character
// re-created by a new master is `restored` with the health it had.
struct FillerCharData {
    int32_t fillerId = -1;
    std::string nickname;
    float hp = 0.0f; // 0: the character's full health
    bool restored = false;
    static constexpr auto Fields() {
        return std::tuple(Field(&FillerCharData::fillerId, -MAX_FILLERS, -1),
                          Field(&FillerCharData::nickname, FILLER_NICKNAME_MAX_BYTES),
                          Field(&FillerCharData::hp, 0.0f, 10000.0f), Field(&FillerCharData::restored));
    }
};

} // namespace moorwake::game
