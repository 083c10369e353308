// Internal: the layout rules shared by the encoder and the decoder.
#pragma once

#include <cstdint>

namespace moorwake::netsvc::wire {

// A message is a msgpack array: [type, fields...]. Client types are 1 + the index in ClientMessage,
// server types SERVER_TYPE_BASE + the index in ServerMessage.
inline constexpr uint8_t SERVER_TYPE_BASE = 64;

// A value list is a flat array [tag, value, tag, value, ...]; a property map is [key, tag, value, ...].
inline constexpr uint32_t VALUE_FIELDS = 2;
inline constexpr uint32_t PROPERTY_FIELDS = 3;
inline constexpr uint32_t PLAYER_FIELDS = 5;

} // namespace moorwake::netsvc::wire
