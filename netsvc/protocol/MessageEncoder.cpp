// Encoding: the writer walks a message's description and packs each field as msgpack.
#include <cstring>

#include <msgpack.hpp>

#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/protocol/MessageSize.h"

namespace moorwake::netsvc {
namespace {

// Packs a client or server message as one msgpack array: the type number, then the fields in the
// order its Describe gives them. EncodeMessage passes the variant to Encode, which empties the
// output and visits the held alternative with a Writer; Describe then calls that Writer once per
// field. Bytes are appended to the caller's vector through VectorBuffer. The layout must stay in
// step with the decoder's Reader and with the Sizer, so a change to one needs the others.
struct VectorBuffer {
    std::vector<uint8_t>* out;
    void write(const char* data, std::size_t size) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    }
};

class Writer {
  public:
    explicit Writer(std::vector<uint8_t>& out) : buffer{&out}, packer(buffer) {}

    template <typename M> void Message(uint8_t type, const M& m) {
        // One more than the fields, for the type number; the decoder insists on this exact count.
        packer.pack_array(wire::FieldCount(m) + 1);
        packer.pack_uint8(type);
        M::Describe(*this, m);
    }

    void Bool(bool v) { v ? packer.pack_true() : packer.pack_false(); }
    // The packer picks the shortest form for the value, whatever the declared width.
    template <wire::WireInteger T> void Int(T v) {
        if constexpr (std::is_same_v<T, uint8_t>)
            packer.pack_uint8(v);
        else if constexpr (std::is_same_v<T, uint16_t>)
            packer.pack_uint16(v);
        else if constexpr (std::is_same_v<T, uint32_t>)
            packer.pack_uint32(v);
        else if constexpr (std::is_same_v<T, int32_t>)
            packer.pack_int32(v);
        else
            packer.pack_int64(v);
    }
    // The range is ignored when writing. A value outside it is packed as it is, and the decoder
    // refuses it.
    template <wire::WireInteger T> void Int(T v, auto, auto) { Int(v); }
    template <typename E> void Enum(E v, E, E) { Int(static_cast<std::underlying_type_t<E>>(v)); }
    void Name(const std::string& v) { Str(v); }
    void Text(const std::string& v) { Str(v); }
    void Position(const Vec3& v) {
        packer.pack_array(3);
        F32(v.x), F32(v.y), F32(v.z);
    }
    void Rotation(const Quat& q) {
        packer.pack_array(4);
        F32(q.x), F32(q.y), F32(q.z), F32(q.w);
    }
    void Values(const ValueList& values) {
        packer.pack_array(static_cast<uint32_t>(values.size() * wire::VALUE_FIELDS));
        for (const Value& v : values)
            TaggedValue(v);
    }
    void Props(const Properties& props) {
        packer.pack_array(static_cast<uint32_t>(props.size() * wire::PROPERTY_FIELDS));
        for (const auto& [key, value] : props) {
            Str(key);
            TaggedValue(value);
        }
    }
    template <typename R> void Record(const R& r) {
        packer.pack_array(wire::FieldCount(r));
        R::Describe(*this, r);
    }
    // The limit is not applied here either: a list that is too long is packed whole and refused on
    // decoding.
    template <typename R> void Records(const std::vector<R>& records, std::size_t WireLimits::*) {
        packer.pack_array(static_cast<uint32_t>(records.size()));
        for (const R& r : records)
            Record(r);
    }

    void Parts(const std::vector<std::vector<uint8_t>>& parts, std::size_t WireLimits::*) {
        packer.pack_array(static_cast<uint32_t>(parts.size()));
        for (const auto& part : parts) {
            packer.pack_bin(static_cast<uint32_t>(part.size()));
            packer.pack_bin_body(reinterpret_cast<const char*>(part.data()),
                                 static_cast<uint32_t>(part.size()));
        }
    }

  private:
    // Always float32 on the wire: the library's own float packing turns whole numbers into integers.
    void F32(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        // The msgpack float32 marker, then the bits with the highest byte first, whatever the byte
        // order of the machine: 1.0f becomes ca 3f 80 00 00.
        const char bytes[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24U),
                               static_cast<char>(bits >> 16U), static_cast<char>(bits >> 8U),
                               static_cast<char>(bits)};
        buffer.write(bytes, sizeof bytes);
    }
    void Str(const std::string& v) {
        packer.pack_str(static_cast<uint32_t>(v.size()));
        packer.pack_str_body(v.data(), static_cast<uint32_t>(v.size()));
    }
    void TaggedValue(const Value& value) {
        std::visit(
            [this](const auto& v) {
                // The tag must come first, as the decoder chooses how to read the payload by it. A
                // uint8_t 5 and an int32_t 5 pack to the same byte, and only the tag tells them
                // apart.
                packer.pack_uint8(static_cast<uint8_t>(TagOf(v)));
                Plain(v);
            },
            value);
    }
    void Plain(bool v) { Bool(v); }
    void Plain(uint8_t v) { Int(v); }
    void Plain(int32_t v) { Int(v); }
    void Plain(int64_t v) { Int(v); }
    void Plain(float v) { F32(v); }
    void Plain(const std::string& v) { Str(v); }
    void Plain(const Vec3& v) { Position(v); }

    // The packer keeps a reference to this buffer, so the two must live together.
    VectorBuffer buffer;
    msgpack::packer<VectorBuffer> packer;
};

template <typename List> void Encode(const typename List::Variant& message, std::vector<uint8_t>& out) {
    // Clearing keeps the capacity, so a caller that passes the same vector again saves
    // allocations.
    out.clear();
    Writer writer(out);
    std::visit(
        [&](const auto& m) { writer.Message(List::template NumberOf<std::decay_t<decltype(m)>>(), m); },
        message);
}

} // namespace

void EncodeMessage(const ClientMessage& message, std::vector<uint8_t>& out) {
    Encode<ClientMessages>(message, out);
}

void EncodeMessage(const ServerMessage& message, std::vector<uint8_t>& out) {
    Encode<ServerMessages>(message, out);
}

std::vector<uint8_t> EncodeMessage(const ClientMessage& message) {
    std::vector<uint8_t> out;
    // The size is worked out first so that the vector need not grow while packing.
    out.reserve(EncodedSize(message));
    EncodeMessage(message, out);
    return out;
}

std::vector<uint8_t> EncodeMessage(const ServerMessage& message) {
    std::vector<uint8_t> out;
    out.reserve(EncodedSize(message));
    EncodeMessage(message, out);
    return out;
}

} // namespace moorwake::netsvc
