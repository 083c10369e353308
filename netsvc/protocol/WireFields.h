// The field vocabulary every message's Describe is written in, and the layout rules behind it.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace moorwake::netsvc {

// Each message describes its fields once, in wire order:
//
//     static void Describe(auto& f, auto& m) { f.Int(m.viewId), f.Name(m.prefab), f.Values(m.data); }
//
// The encoder, the decoder, the exact sizer, the worst-case sizer and the field counter are walkers with the
// same calls; the message is const for all but the decoder. The calls:
//   Bool(b)                      true or false
//   Int(i) / Int(i, min, max)    an integer of i's type, over the whole type or the range given
//   Enum(e, first, last)         an enumeration, travelling as its underlying integer
//   Name(s) / Text(s)            UTF-8 bounded by WireLimits::maxNameBytes / maxTextBytes
//   Position(v) / Rotation(q)    float32 arrays of 3 and 4
//   Values(list) / Props(map)    tagged values, bounded by maxValues / maxProperties
//   Record(r) / Records(v, lim)  a nested described struct as an array; a list of them bounded by lim
//   Parts(v, lim)                whole encoded messages as byte strings, a list bounded by lim
//
// A message is a msgpack array [type, fields...]; its type number comes from the lists in Messages.h.
namespace wire {

// A value list is a flat array [tag, value, tag, value, ...]; a property map is [key, tag, value, ...].
inline constexpr uint32_t VALUE_FIELDS = 2;
inline constexpr uint32_t PROPERTY_FIELDS = 3;

// Integers the fields may hold: the decoder reads every one of them as a signed 64-bit value first.
template <typename T>
concept WireInteger =
    std::integral<T> && !std::same_as<T, bool> && (std::is_signed_v<T> ? sizeof(T) <= 8 : sizeof(T) <= 4);

// Counts the fields of a description; every call is one field.
struct FieldCounter {
    uint32_t count = 0;
    void Bool(const auto&) { ++count; }
    void Int(const auto&) { ++count; }
    void Int(const auto&, auto, auto) { ++count; }
    void Enum(const auto&, auto, auto) { ++count; }
    void Name(const auto&) { ++count; }
    void Text(const auto&) { ++count; }
    void Position(const auto&) { ++count; }
    void Rotation(const auto&) { ++count; }
    void Values(const auto&) { ++count; }
    void Props(const auto&) { ++count; }
    void Record(const auto&) { ++count; }
    void Records(const auto&, auto) { ++count; }
    void Parts(const auto&, auto) { ++count; }
};

// Folds to a constant: the counter never reads the values.
template <typename M> uint32_t FieldCount(const M& m) {
    FieldCounter counter;
    M::Describe(counter, m);
    return counter.count;
}

} // namespace wire
} // namespace moorwake::netsvc
