// The secret that proves a returning player owns the place kept for its user id.
#pragma once

#include <string>
#include <string_view>

namespace moorwake::netsvc {

inline constexpr std::size_t PLAYER_SECRET_LENGTH = 32; // 128 bits as lowercase hex digits

// From the system's entropy source, never from a seeded generator: user ids are public, secrets must not be
// guessable from them or from the clock.
std::string MakePlayerSecret();
bool IsWellFormedSecret(std::string_view secret);
// Takes as long whatever the two hold, so timing tells nothing about how much of a guess was right. An empty
// secret matches nothing.
bool SecretsMatch(std::string_view kept, std::string_view presented);

} // namespace moorwake::netsvc
