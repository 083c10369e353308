// Error codes answered to failed operations and the causes of a lost connection.
#pragma once

#include <cstdint>

namespace moorwake::netsvc {

// The game reacts to these numbers (matchmaking), so they are part of the contract.
namespace error_code {
inline constexpr int32_t OK = 0;
inline constexpr int32_t INVALID_OPERATION = -2; // not allowed in the peer's current state
inline constexpr int32_t INVALID_ARGUMENT = -6;
inline constexpr int32_t NOT_MASTER_CLIENT = -7;
inline constexpr int32_t LIMIT_EXCEEDED = -8;
inline constexpr int32_t BUDGET_EXCEEDED = -9; // the room's or the worker's memory budget is spent
// A place kept for a user id is taken back only with the secret its player was given.
inline constexpr int32_t PLACE_SECRET_MISMATCH = -10;
// A nickname with control characters (see HasControlCharacters).
inline constexpr int32_t INVALID_NICKNAME = -11;
inline constexpr int32_t MAX_CONCURRENT_USERS = 32757;
inline constexpr int32_t ROOM_DOES_NOT_EXIST = 32758;
inline constexpr int32_t NO_RANDOM_ROOM_FOUND = 32760;
inline constexpr int32_t SERVER_FULL = 32762;
inline constexpr int32_t ROOM_CLOSED = 32764;
inline constexpr int32_t ROOM_FULL = 32765;
inline constexpr int32_t ROOM_NAME_EXISTS = 32766;
} // namespace error_code

enum class DisconnectCause : uint8_t {
    None = 0,
    ClientRequest = 1, // the local app asked to disconnect
    ServerShutdown = 2,
    Timeout = 3,           // the transport lost the peer
    ProtocolViolation = 4, // malformed, oversized or forbidden traffic: the server dropped the peer
    MaxConcurrentUsers = 5,
    IncompatibleProtocol = 6,
    BackgroundTimeout = 7, // the app stayed paused longer than the keep-alive time
    ConnectFailed = 8,
    KickedByServer = 9,
};

const char* DisconnectCauseName(DisconnectCause cause);

} // namespace moorwake::netsvc
