// Player secrets: made from the kernel's random source and compared in constant time.
#include "netsvc/server/PlayerSecret.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace moorwake::netsvc {

// Two hex digits come from each random byte, so half as many bytes as digits are drawn. Throws
// when the random source fails, so no weaker secret is ever returned.
std::string MakePlayerSecret() {
    uint8_t bits[PLAYER_SECRET_LENGTH / 2];
    std::size_t filled = 0;
    while (filled < sizeof bits) {
        const ssize_t got = getrandom(bits + filled, sizeof bits - filled, 0);
        // A signal may interrupt the call before it yields bytes; only then is it tried again.
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("no random source for player secrets");
        }
        // The kernel may give fewer bytes than asked, so the next round continues after those
        // already filled.
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string secret;
    secret.reserve(PLAYER_SECRET_LENGTH);
    for (uint8_t b : bits) {
        // High half first: 0xa7 becomes "a7".
        secret.push_back(HEX[b >> 4U]);
        secret.push_back(HEX[b & 0xFU]);
    }
    return secret;
}

// Uppercase digits fail too, since secrets are made in lowercase only.
bool IsWellFormedSecret(std::string_view secret) {
    if (secret.size() != PLAYER_SECRET_LENGTH) return false;
    for (char c : secret)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool SecretsMatch(std::string_view kept, std::string_view presented) {
    // The length is no secret: every secret has the same one.
    if (kept.empty() || kept.size() != presented.size()) return false;
    // Differing bits pile up here instead of ending the loop early; volatile makes each step
    // really happen.
    volatile uint8_t difference = 0;
    for (std::size_t i = 0; i < kept.size(); ++i)
        difference = difference | static_cast<uint8_t>(kept[i] ^ presented[i]);
    return difference == 0;
}

} // namespace moorwake::netsvc
