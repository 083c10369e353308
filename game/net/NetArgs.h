// Typed reading of remote-call arguments: a value of the wrong type or out of range reads as empty.
#pragma once

#include "netsvc/protocol/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace moorwake::game {

template <typename T> std::optional<T> NetArg(const netsvc::ValueList& args, size_t index) {
    if (index >= args.size()) return std::nullopt;
    const netsvc::Value& v = args[index];
    if (const T* exact = std::get_if<T>(&v)) return *exact;
    // Small unsigned values may be widened by the wire; accept them when they fit.
    if constexpr (std::is_same_v<T, int32_t>) {
        if (const auto* b = std::get_if<uint8_t>(&v)) return static_cast<int32_t>(*b);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        if (const auto* i = std::get_if<int32_t>(&v)) return static_cast<int64_t>(*i);
        if (const auto* b = std::get_if<uint8_t>(&v)) return static_cast<int64_t>(*b);
    } else if constexpr (std::is_same_v<T, uint8_t>) {
        if (const auto* i = std::get_if<int32_t>(&v); i != nullptr && *i >= 0 && *i <= 255) {
            return static_cast<uint8_t>(*i);
        }
    }
    return std::nullopt;
}

} // namespace moorwake::game
