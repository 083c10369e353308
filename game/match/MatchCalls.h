// The remote calls of the match network manager, each declared once: wire name, target, sender and
// argument ranges.
#pragma once

#include "game/boot/Enums.h"
#include "game/match/FillerSeats.h"
#include "game/net/NetArgs.h"

#include <limits>

namespace moorwake::game {

inline constexpr int32_t ANY_SEED_MIN = std::numeric_limits<int32_t>::min();
inline constexpr int32_t ANY_SEED_MAX = std::numeric_limits<int32_t>::max();
// Countdowns and clock readings a peer can hand out: a day either way is more than any match.
inline constexpr int32_t COUNTDOWN_LIMIT_S = 86400;
inline constexpr int64_t CLOCK_LIMIT_MS = 86400LL * 1000;

// A peer that is not the master loaded the match scene and asks to be let in.
struct SceneLoadCompleteCall : NoArgs {
    static constexpr CallDeclaration DECL{"RPCSceneLoadComplete", netsvc::RpcTarget::MasterClient,
                                          CallSender::Anyone};
};

// Admitted: the asking peer creates its character, ordering the spawn points by the seed.
struct PermissionGrantCall {
    static constexpr CallDeclaration DECL{"RPCPermissionGrant", netsvc::RpcTarget::Player,
                                          CallSender::Master};
    int32_t randSeed = 0;
    static constexpr auto Fields() {
        return std::tuple(Field(&PermissionGrantCall::randSeed, ANY_SEED_MIN, ANY_SEED_MAX));
    }
};

// Admitted during a countdown of `time` seconds.
struct PermissionGrantInWaitTimerCall {
    static constexpr CallDeclaration DECL{"RPCPermissionGrantInWaitTimer", netsvc::RpcTarget::Player,
                                          CallSender::Master};
    int32_t randSeed = 0;
    int32_t time = 0;
    static constexpr auto Fields() {
        return std::tuple(
            Field(&PermissionGrantInWaitTimerCall::randSeed, ANY_SEED_MIN, ANY_SEED_MAX),
            Field(&PermissionGrantInWaitTimerCall::time, -COUNTDOWN_LIMIT_S, COUNTDOWN_LIMIT_S));
    }
};

// Not admitted: the asking peer watches, following the master's state and match clock.
struct PermissionRevokeCall {
    static constexpr CallDeclaration DECL{"RPCPermissionRevoke", netsvc::RpcTarget::Player,
                                          CallSender::Master};
    int32_t masterGameState = 0;
    int64_t timeMilliSec = 0;
    static constexpr auto Fields() {
        return std::tuple(
            Field(&PermissionRevokeCall::masterGameState, 0, static_cast<int32_t>(GameState::GameEnd)),
            Field(&PermissionRevokeCall::timeMilliSec, -CLOCK_LIMIT_MS, CLOCK_LIMIT_MS));
    }
};

// Starts (true) or calls off (false) the waiting countdown.
struct SetWaitingTimerCall {
    static constexpr CallDeclaration DECL{"RPCSetWaitingTimer", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Master};
    bool start = false;
    static constexpr auto Fields() { return std::tuple(Field(&SetWaitingTimerCall::start)); }
};

// The match starts: the T-Rex countdown.
struct StartGameCall : NoArgs {
    static constexpr CallDeclaration DECL{"RPCStartGame", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Master};
};

// The sender joins the coming match; its own peer creates its human.
struct CreatePlayerCall : NoArgs {
    static constexpr CallDeclaration DECL{"RPCCreatePlayer", netsvc::RpcTarget::AllBufferedViaServer,
                                          CallSender::Anyone};
};

// The T-Rex is chosen.
struct DinoTimerCompleteCall {
    static constexpr CallDeclaration DECL{"RPCDinoTimerComplete", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Master};
    int32_t actorNumber = 0;
    static constexpr auto Fields() {
        // A filler's seat (-1 to -MAX_FILLERS) may be chosen as well as a person's actor.
        return std::tuple(
            Field(&DinoTimerCompleteCall::actorNumber, -MAX_FILLERS, std::numeric_limits<int32_t>::max()));
    }
};

// The T-Rex choice is called off; a peer without a character is admitted with the seed.
struct DinoTimerCancelCall {
    static constexpr CallDeclaration DECL{"RPCDinoTimerCancel", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Master};
    int32_t randSeed = 0;
    static constexpr auto Fields() {
        return std::tuple(Field(&DinoTimerCancelCall::randSeed, ANY_SEED_MIN, ANY_SEED_MAX));
    }
};

// An item is placed in a zone (the lowest free one when that zone is taken).
struct CreateItemToZoneCall {
    static constexpr CallDeclaration DECL{"RPCCreateItemToZone", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Master};
    uint8_t spawnIdx = 0;
    uint8_t itemGroupIdx = 0;
    uint8_t itemTypeIdx = 0;
    static constexpr auto Fields() {
        return std::tuple(Field(&CreateItemToZoneCall::spawnIdx, uint8_t{0}, uint8_t{255}),
                          Field(&CreateItemToZoneCall::itemGroupIdx, uint8_t{0}, uint8_t{1}),
                          Field(&CreateItemToZoneCall::itemTypeIdx,
                                static_cast<uint8_t>(ItemType::Food_Apple),
                                static_cast<uint8_t>(ItemType::Bullet_Spear)));
    }
};

// A zone item has lain out its time: the master says so, and every peer frees the zone in the server's order,
// so the next spawn finds the same zones free everywhere. `placedAtMs` is the server time of the item's
// placing: a word that comes after the item was already taken (and the zone refilled) frees nothing.
struct ExpireItemInZoneCall {
    static constexpr CallDeclaration DECL{"RPCExpireItemInZone", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Master};
    uint8_t zone = 0;
    uint8_t itemGroupIdx = 0;
    int64_t placedAtMs = 0;
    static constexpr auto Fields() {
        return std::tuple(Field(&ExpireItemInZoneCall::zone, uint8_t{0}, uint8_t{255}),
                          Field(&ExpireItemInZoneCall::itemGroupIdx, uint8_t{0}, uint8_t{1}),
                          Field(&ExpireItemInZoneCall::placedAtMs, std::numeric_limits<int64_t>::min(),
                                std::numeric_limits<int64_t>::max()));
    }
};

// The receiver's match is over.
struct GameEndCall : NoArgs {
    static constexpr CallDeclaration DECL{"RPCGameEnd", netsvc::RpcTarget::Player, CallSender::Master};
};

// A private room starts over; everyone is admitted again with the seed.
struct ResetCompleteCall {
    static constexpr CallDeclaration DECL{"RPCResetComplete", netsvc::RpcTarget::AllViaServer,
                                          CallSender::Master};
    int32_t randSeed = 0;
    static constexpr auto Fields() {
        return std::tuple(Field(&ResetCompleteCall::randSeed, ANY_SEED_MIN, ANY_SEED_MAX));
    }
};

// A chat line; the sender shows it at once.
struct SendChatCall {
    static constexpr CallDeclaration DECL{"RPCSendChat", netsvc::RpcTarget::All, CallSender::Anyone};
    static constexpr size_t MAX_BYTES = 512;
    std::string msg;
    static constexpr auto Fields() { return std::tuple(Field(&SendChatCall::msg, MAX_BYTES)); }
};

} // namespace moorwake::game
