// The sizers: two more walkers of the message descriptions, one measuring values, one measuring limits.
#include "netsvc/protocol/MessageSize.h"

#include <algorithm>
#include <limits>

namespace moorwake::netsvc {
namespace {

// msgpack's shortest forms, as the encoder's packer chooses them.
constexpr std::size_t IntSize(int64_t v) {
    if (v >= 0) {
        if (v < 128) return 1;
        if (v < 256) return 2;
        if (v < 65536) return 3;
        if (v <= std::numeric_limits<uint32_t>::max()) return 5;
        return 9;
    }
    if (v >= -32) return 1;
    if (v >= -128) return 2;
    if (v >= -32768) return 3;
    if (v >= std::numeric_limits<int32_t>::min()) return 5;
    return 9;
}
constexpr std::size_t StrSize(std::size_t bytes) {
    return bytes + (bytes < 32 ? 1 : bytes < 256 ? 2 : bytes < 65536 ? 3 : 5);
}
constexpr std::size_t ArraySize(std::size_t items) {
    return items < 16 ? 1 : items < 65536 ? 3 : 5;
}
constexpr std::size_t BinSize(std::size_t bytes) {
    return bytes + (bytes < 256 ? 2 : bytes < 65536 ? 3 : 5);
}
constexpr std::size_t FLOAT_SIZE = 5;
constexpr std::size_t POSITION_SIZE = ArraySize(3) + 3 * FLOAT_SIZE;
constexpr std::size_t ROTATION_SIZE = ArraySize(4) + 4 * FLOAT_SIZE;

class Sizer {
  public:
    template <typename M> void Message(uint8_t type, const M& m) {
        size += ArraySize(wire::FieldCount(m) + 1) + IntSize(type);
        M::Describe(*this, m);
    }

    void Bool(bool) { size += 1; }
    template <wire::WireInteger T> void Int(T v) { size += IntSize(static_cast<int64_t>(v)); }
    template <wire::WireInteger T> void Int(T v, auto, auto) { Int(v); }
    template <typename E> void Enum(E v, E, E) { Int(static_cast<std::underlying_type_t<E>>(v)); }
    void Name(const std::string& v) { size += StrSize(v.size()); }
    void Text(const std::string& v) { size += StrSize(v.size()); }
    void Position(const Vec3&) { size += POSITION_SIZE; }
    void Rotation(const Quat&) { size += ROTATION_SIZE; }
    void Values(const ValueList& values) {
        size += ArraySize(values.size() * wire::VALUE_FIELDS);
        for (const Value& v : values)
            TaggedValue(v);
    }
    void Props(const Properties& props) {
        size += ArraySize(props.size() * wire::PROPERTY_FIELDS);
        for (const auto& [key, value] : props) {
            size += StrSize(key.size());
            TaggedValue(value);
        }
    }
    template <typename R> void Record(const R& r) {
        size += ArraySize(wire::FieldCount(r));
        R::Describe(*this, r);
    }
    template <typename R> void Records(const std::vector<R>& records, std::size_t WireLimits::*) {
        size += ArraySize(records.size());
        for (const R& r : records)
            Record(r);
    }

    void Parts(const std::vector<std::vector<uint8_t>>& parts, std::size_t WireLimits::*) {
        size += ArraySize(parts.size());
        for (const auto& part : parts)
            size += BinSize(part.size());
    }

    std::size_t size = 0;

  private:
    void TaggedValue(const Value& value) {
        std::visit(
            [this](const auto& v) {
                // The tag is counted as an integer of its own ahead of the payload, as the Writer
                // packs it.
                Int(static_cast<uint8_t>(TagOf(v)));
                Plain(v);
            },
            value);
    }
    void Plain(bool v) { Bool(v); }
    void Plain(uint8_t v) { Int(v); }
    void Plain(int32_t v) { Int(v); }
    void Plain(int64_t v) { Int(v); }
    void Plain(float) { size += FLOAT_SIZE; }
    void Plain(const std::string& v) { Text(v); }
    void Plain(const Vec3& v) { Position(v); }
};

// The same walk with every field at the largest the limits allow.
class LargestSizer {
  public:
    explicit LargestSizer(const WireLimits& limits) : limits(limits) {}

    template <typename M> void Message(uint8_t type, const M& m) {
        size += ArraySize(wire::FieldCount(m) + 1) + IntSize(type);
        M::Describe(*this, m);
    }

    void Bool(bool) { size += 1; }
    template <wire::WireInteger T> void Int(T) {
        // Either end of the type may be the longer one: for uint8_t, 0 takes one byte and 255 two,
        // so two are counted.
        size += std::max(IntSize(std::numeric_limits<T>::min()),
                         IntSize(static_cast<int64_t>(std::numeric_limits<T>::max())));
    }
    template <wire::WireInteger T> void Int(T, auto min, auto max) {
        // Encoded size never shrinks further from zero, so looking at the two ends is enough. A
        // range of 0 to 3 counts one byte.
        size += std::max(IntSize(static_cast<int64_t>(min)), IntSize(static_cast<int64_t>(max)));
    }
    template <typename E> void Enum(E, E first, E last) {
        using U = std::underlying_type_t<E>;
        // The first argument only fixes the integer type; the size comes from the bounds.
        Int(U{}, static_cast<U>(first), static_cast<U>(last));
    }
    void Name(const std::string&) { size += StrSize(limits.maxNameBytes); }
    void Text(const std::string&) { size += StrSize(limits.maxTextBytes); }
    void Position(const Vec3&) { size += POSITION_SIZE; }
    void Rotation(const Quat&) { size += ROTATION_SIZE; }
    void Values(const ValueList&) {
        // Assumes a full list in which each value is the largest one possible, whatever the given
        // list holds.
        size += ArraySize(limits.maxValues * wire::VALUE_FIELDS) + limits.maxValues * LargestTaggedValue();
    }
    void Props(const Properties&) {
        size += ArraySize(limits.maxProperties * wire::PROPERTY_FIELDS) +
                limits.maxProperties * (StrSize(limits.maxNameBytes) + LargestTaggedValue());
    }
    template <typename R> void Record(const R& r) {
        size += ArraySize(wire::FieldCount(r));
        R::Describe(*this, r);
    }
    template <typename R> void Records(const std::vector<R>&, std::size_t WireLimits::*limit) {
        const std::size_t count = limits.*limit;
        // A separate sizer measures one default record, which is enough because its contents do
        // not matter, and the result is multiplied by the limit. Using this sizer would mix in the
        // bytes counted so far.
        LargestSizer one(limits);
        one.Record(R{});
        size += ArraySize(count) + count * one.size;
    }

    void Parts(const std::vector<std::vector<uint8_t>>&, std::size_t WireLimits::*limit) {
        const std::size_t count = limits.*limit;
        size += ArraySize(count) + count * BinSize(limits.maxMessageBytes);
    }

    std::size_t size = 0;

  private:
    std::size_t LargestTaggedValue() const {
        // One candidate per kind of payload: bool, the longest integer at 9 bytes, float, text and
        // vector. With a text limit of 10 the text needs 11 bytes, so the vector's 16 decide.
        const std::size_t largest = std::max({std::size_t{1}, IntSize(std::numeric_limits<int64_t>::min()),
                                              FLOAT_SIZE, StrSize(limits.maxTextBytes), POSITION_SIZE});
        // Every tag is taken to be as long as the Vector3 one; a new tag that packs longer would
        // break this bound.
        return IntSize(static_cast<int64_t>(ValueTag::Vector3)) + largest;
    }

    const WireLimits& limits;
};

// The walker comes in by value with a total of zero, so each call measures from scratch. Sizer and
// LargestSizer both fit, as they share Message and size.
template <typename List, typename Walker>
std::size_t Walk(const typename List::Variant& message, Walker walker) {
    std::visit(
        [&](const auto& m) { walker.Message(List::template NumberOf<std::decay_t<decltype(m)>>(), m); },
        message);
    return walker.size;
}

} // namespace

std::size_t EncodedSize(const ClientMessage& message) {
    return Walk<ClientMessages>(message, Sizer{});
}

std::size_t EncodedSize(const ServerMessage& message) {
    return Walk<ServerMessages>(message, Sizer{});
}

// Measures a player as an element of a list, with its own array header but no message type.
std::size_t EncodedSize(const PlayerInfo& player) {
    Sizer sizer;
    sizer.Record(player);
    return sizer.size;
}

// Only the alternative held by kind matters, so a default-made message will do.
std::size_t LargestEncodedSize(const ClientMessage& kind, const WireLimits& limits) {
    return Walk<ClientMessages>(kind, LargestSizer{limits});
}

std::size_t LargestEncodedSize(const ServerMessage& kind, const WireLimits& limits) {
    return Walk<ServerMessages>(kind, LargestSizer{limits});
}

// The upper bound for one player record, again without a message type; the fields of kind are not
// read for their values.
std::size_t LargestEncodedSize(const PlayerInfo& kind, const WireLimits& limits) {
    LargestSizer sizer(limits);
    sizer.Record(kind);
    return sizer.size;
}

} // namespace moorwake::netsvc
