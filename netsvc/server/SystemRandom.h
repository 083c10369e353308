// Hex text drawn from the kernel's random source, for the names and secrets the server hands out.
#pragma once

#include <cstddef>
#include <string>

namespace moorwake::netsvc {

// Never from a seeded generator: a seed or the clock would let anyone who knows them predict the next id.
// Throws when the kernel has no random source to give.
std::string SystemRandomHex(std::size_t digits);

} // namespace moorwake::netsvc
