// Typed values that travel in remote calls, object state and player properties.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace moorwake::netsvc {

struct Vec3 {
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    bool operator==(const Vec3&) const = default;
};

struct Quat {
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
    float w = 1.0F;
    bool operator==(const Quat&) const = default;
};

// Enumerations travel as their int32 values.
using Value = std::variant<bool, uint8_t, int32_t, int64_t, float, std::string, Vec3>;

// The wire tag of each kind of value; tags are never reused.
enum class ValueTag : uint8_t { Bool = 0, Byte = 1, Int32 = 2, Int64 = 3, Float = 4, Text = 5, Vector3 = 6 };

constexpr ValueTag TagOf(bool) {
    return ValueTag::Bool;
}
constexpr ValueTag TagOf(uint8_t) {
    return ValueTag::Byte;
}
constexpr ValueTag TagOf(int32_t) {
    return ValueTag::Int32;
}
constexpr ValueTag TagOf(int64_t) {
    return ValueTag::Int64;
}
constexpr ValueTag TagOf(float) {
    return ValueTag::Float;
}
constexpr ValueTag TagOf(const std::string&) {
    return ValueTag::Text;
}
constexpr ValueTag TagOf(const Vec3&) {
    return ValueTag::Vector3;
}

using ValueList = std::vector<Value>;
using Properties = std::map<std::string, Value, std::less<>>;

} // namespace moorwake::netsvc
