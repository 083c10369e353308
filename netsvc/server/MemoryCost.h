// What the server's memory budgets count: an estimate of the bytes each retained thing keeps, its own
// contents plus the containers' bookkeeping around it.
#pragma once

#include <cstddef>
#include <string>

#include "netsvc/protocol/Value.h"

namespace moorwake::netsvc::memory_cost {

// A connected peer's record, its map entry, its transport slot's channels and queues at rest.
inline constexpr std::size_t PEER = 1024;
// A player's entry in a room's list.
inline constexpr std::size_t PLAYER = 192;
// A buffered message's entry beside its bytes (the vector and the deque's share).
inline constexpr std::size_t BUFFERED = 64;
// A networked object's map entry.
inline constexpr std::size_t OBJECT = 64;
// A property's map node beside its key and value.
inline constexpr std::size_t PROPERTY = 96;

inline std::size_t Text(const std::string& text) {
    // Short texts live inside the string itself.
    return text.size() > 15 ? text.size() + 1 : 0;
}

inline std::size_t Of(const Properties& properties) {
    std::size_t bytes = 0;
    for (const auto& [key, value] : properties) {
        bytes += PROPERTY + Text(key);
        if (const auto* text = std::get_if<std::string>(&value)) bytes += Text(*text);
    }
    return bytes;
}

inline std::size_t Buffered(std::size_t messageBytes) {
    return BUFFERED + messageBytes;
}

} // namespace moorwake::netsvc::memory_cost
