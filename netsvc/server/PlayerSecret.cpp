// Player secrets: drawn from the kernel's random source and compared in constant time.
#include "netsvc/server/PlayerSecret.h"

#include "netsvc/server/SystemRandom.h"

#include <cstdint>

namespace moorwake::netsvc {

std::string MakePlayerSecret() {
    return SystemRandomHex(PLAYER_SECRET_LENGTH);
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
