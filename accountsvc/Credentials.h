// Passwords hashed with Argon2id and session tokens from the system's random source. Only a token's digest
// is stored, so a copy of the database signs nobody in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace moorwake::accountsvc {

// The cost of one hash. Defaults are libsodium's interactive limits; tests and benchmarks may lower them.
struct HashCost {
    unsigned long long opsLimit = 2;
    size_t memLimitBytes = 64u * 1024u * 1024u;
};

// Starts libsodium; throws std::runtime_error when it cannot.
void InitCrypto();

// The encoded hash (algorithm, cost and salt inside); throws std::runtime_error when memory runs out.
std::string HashPassword(const std::string& password, const HashCost& cost);
// Compares in the time the hash takes, whatever the password.
bool VerifyPassword(const std::string& encodedHash, const std::string& password);

// 32 random bytes as 64 hex digits.
std::string NewSessionToken();
// The stored form of a token: its BLAKE2b digest in hex.
std::string TokenDigest(const std::string& token);
// Equal texts of equal length, compared in constant time.
bool SameDigest(const std::string& a, const std::string& b);

} // namespace moorwake::accountsvc
