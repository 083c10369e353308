// Hex text from getrandom, retried on interruption.
#include "netsvc/server/SystemRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace moorwake::netsvc {

std::string SystemRandomHex(std::size_t digits) {
    std::vector<uint8_t> bits((digits + 1) / 2);
    std::size_t filled = 0;
    while (filled < bits.size()) {
        const ssize_t got = getrandom(bits.data() + filled, bits.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no random source for ids and secrets");
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    text.reserve(bits.size() * 2);
    for (uint8_t b : bits) {
        text.push_back(HEX[b >> 4U]);
        text.push_back(HEX[b & 0xFU]);
    }
    text.resize(digits);
    return text;
}

} // namespace moorwake::netsvc
