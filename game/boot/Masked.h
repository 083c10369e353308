// Values held in memory in a masked form, so a memory scanner cannot find the profile's numbers by value.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace moorwake::game {

// The key only needs to differ per value and per run; it is not a secret against a debugger.
class MaskedInt {
  public:
    MaskedInt(int32_t value = 0) { Set(value); }
    int32_t Get() const { return static_cast<int32_t>(masked ^ key); }
    void Set(int32_t value) {
        key = NextKey(key);
        masked = static_cast<uint32_t>(value) ^ key;
    }
    operator int32_t() const { return Get(); }

  private:
    static uint32_t NextKey(uint32_t k) {
        const auto addr = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&k));
        return (k ^ addr) * 2654435761u + 0x7F4A7C15u;
    }
    uint32_t key = 0x2545F491u;
    uint32_t masked = 0;
};

class MaskedString {
  public:
    MaskedString(std::string value = {}) { Set(value); }
    std::string Get() const {
        std::string out = masked;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<char>(out[i] ^ KeyByte(i));
        return out;
    }
    void Set(const std::string& value) {
        masked = value;
        for (size_t i = 0; i < masked.size(); ++i)
            masked[i] = static_cast<char>(masked[i] ^ KeyByte(i));
    }

  private:
    char KeyByte(size_t i) const { return static_cast<char>((0x5Au + i * 31u) & 0xFFu); }
    std::string masked;
};

} // namespace moorwake::game
