// Strict decoding: the reader walks a message's description and refuses wrong counts, types and ranges,
// floats that are not finite, text that is not UTF-8 and anything beyond the limits.
#include <cmath>
#include <limits>
#include <stdexcept>

#include <msgpack.hpp>

#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/protocol/Utf8.h"

namespace moorwake::netsvc {

// Turns the bytes of one msgpack message into the matching alternative of the client or server
// variant. Decode calls DecodeWith, which checks the size, unpacks the bytes into objects, reads
// the leading type number and finds the decode function for it in a table. That function picks the
// alternative and lets its Describe call back into a Reader, field by field in wire order. Faults
// met on the way are thrown, and DecodeWith turns them into false and an error text. The zone is
// shared by successive messages and cleared before each unpacking.
struct MessageDecoder::Scratch {
    msgpack::zone zone;
};

namespace {

// Marks a fault found by the checks in this file, whose text DecodeWith reports unchanged; other
// exceptions get a "malformed msgpack" prefix.
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Strings are copied out, so the unpacked objects may point into the input bytes.
bool ReferenceInput(msgpack::type::object_type, std::size_t, void*) {
    // True for every object, so the unpacker stores pointers instead of copying into the zone. The
    // input bytes must therefore stay alive until the Reader is done.
    return true;
}

class Reader {
  public:
    Reader(const msgpack::object& array, const WireLimits& limits, const char* what) : limits(limits) {
        if (array.type != msgpack::type::ARRAY) throw DecodeError(std::string(what) + ": expected an array");
        items = array.via.array.ptr;
        size = array.via.array.size;
    }

    uint32_t Size() const { return size; }
    const msgpack::object& Peek(uint32_t at) const { return items[at]; }
    void Expect(uint32_t count, const char* what) const {
        if (size != count) throw DecodeError(std::string(what) + ": wrong number of fields");
    }

    // The fields after the type, into m; every field of m is written.
    template <typename M> void Message(M& m, uint8_t type) {
        // The type takes one slot of the array and has already been read by DecodeWith, so the
        // index stands at the first field here.
        if (size != wire::FieldCount(m) + 1)
            throw DecodeError("message " + std::to_string(type) + ": wrong number of fields");
        M::Describe(*this, m);
    }

    void Bool(bool& v) {
        const auto& o = Next();
        if (o.type != msgpack::type::BOOLEAN) throw DecodeError("expected a bool");
        v = o.via.boolean;
    }
    int64_t Integer(int64_t min, int64_t max) {
        const auto& o = Next();
        int64_t v = 0;
        if (o.type == msgpack::type::POSITIVE_INTEGER) {
            // Checked before the cast: a larger unsigned value would turn negative and could then
            // pass the range check below.
            if (o.via.u64 > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                throw DecodeError("integer out of range");
            v = static_cast<int64_t>(o.via.u64);
        } else if (o.type == msgpack::type::NEGATIVE_INTEGER) {
            v = o.via.i64;
        } else {
            throw DecodeError("expected an integer");
        }
        if (v < min || v > max) throw DecodeError("integer out of range");
        return v;
    }
    template <wire::WireInteger T> void Int(T& v) {
        // The limits of T are checked before narrowing, so 300 for a uint8_t is refused and not
        // cut down to 44.
        v = static_cast<T>(Integer(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
    // The bounds take no part in deducing T, so plain int constants work with a narrow field:
    // SetRoomFlagsRequest allows 0 to 3 for its uint8_t mask, and 4 throws.
    template <wire::WireInteger T> void Int(T& v, std::type_identity_t<T> min, std::type_identity_t<T> max) {
        v = static_cast<T>(Integer(min, max));
    }
    // Only the two ends are checked, so the enumerators must run from first to last without gaps.
    // For RpcTarget 7 passes and 8 throws.
    template <typename E> void Enum(E& v, E first, E last) {
        using U = std::underlying_type_t<E>;
        v = static_cast<E>(Integer(static_cast<U>(first), static_cast<U>(last)));
    }
    void Name(std::string& v) { Str(v, limits.maxNameBytes); }
    void Text(std::string& v) { Str(v, limits.maxTextBytes); }
    void Position(Vec3& v) {
        Reader r(Next(), limits, "vector");
        r.Expect(3, "vector");
        v.x = r.F32(), v.y = r.F32(), v.z = r.F32();
    }
    void Rotation(Quat& q) {
        Reader r(Next(), limits, "rotation");
        r.Expect(4, "rotation");
        q.x = r.F32(), q.y = r.F32(), q.z = r.F32(), q.w = r.F32();
    }
    // Values lie flat in one array, a tag and then its payload, so three values make six items.
    // The count is checked against the limit before any memory is reserved.
    void Values(ValueList& values) {
        Reader r(Next(), limits, "values");
        if (r.Size() % wire::VALUE_FIELDS != 0) throw DecodeError("values: odd layout");
        if (r.Size() / wire::VALUE_FIELDS > limits.maxValues) throw DecodeError("too many values");
        values.clear();
        values.reserve(r.Size() / wire::VALUE_FIELDS);
        while (r.index < r.size)
            values.push_back(r.TaggedValue());
    }
    // Each property is a key, a tag and a payload in one flat array. Keys must be non-empty and
    // unique; a repeat is refused rather than letting one of the two values win silently.
    void Props(Properties& props) {
        Reader r(Next(), limits, "properties");
        if (r.Size() % wire::PROPERTY_FIELDS != 0) throw DecodeError("properties: odd layout");
        if (r.Size() / wire::PROPERTY_FIELDS > limits.maxProperties) throw DecodeError("too many properties");
        props.clear();
        while (r.index < r.size) {
            std::string key;
            r.Name(key);
            if (key.empty()) throw DecodeError("empty property key");
            Value value = r.TaggedValue();
            if (!props.emplace(std::move(key), std::move(value)).second)
                throw DecodeError("duplicate property key");
        }
    }
    // A record has no type number, so its array holds exactly the described fields.
    template <typename R> void Record(R& record) {
        Reader r(Next(), limits, "record");
        r.Expect(wire::FieldCount(record), "record");
        R::Describe(r, record);
    }
    template <typename R> void Records(std::vector<R>& records, std::size_t WireLimits::*limit) {
        Reader r(Next(), limits, "list");
        if (r.Size() > limits.*limit) throw DecodeError("list too long");
        // Records already in the vector are kept and overwritten field by field, so their memory
        // can serve again.
        records.resize(r.Size());
        for (R& record : records)
            r.Record(record);
    }

    // A part is only checked to be a byte string of a plausible size here; it is decoded as a message of its
    // own when the bundle is opened.
    void Parts(std::vector<std::vector<uint8_t>>& parts, std::size_t WireLimits::*limit) {
        Reader r(Next(), limits, "parts");
        if (r.Size() > limits.*limit) throw DecodeError("too many parts in a bundle");
        parts.resize(r.Size());
        for (auto& part : parts) {
            const auto& o = r.Next();
            if (o.type != msgpack::type::BIN) throw DecodeError("a bundle part is not a byte string");
            if (o.via.bin.size == 0) throw DecodeError("empty bundle part");
            const auto* bytes = reinterpret_cast<const uint8_t*>(o.via.bin.ptr);
            part.assign(bytes, bytes + o.via.bin.size);
        }
    }

  private:
    const msgpack::object& Next() {
        if (index >= size) throw DecodeError("missing field");
        return items[index++];
    }
    float F32() {
        const auto& o = Next();
        // Only the float32 form passes, matching the encoder; a float64 or an integer such as 1 is
        // refused. The library keeps both float widths in f64, hence the cast back below.
        if (o.type != msgpack::type::FLOAT32) throw DecodeError("expected a float");
        auto f = static_cast<float>(o.via.f64);
        if (!std::isfinite(f)) throw DecodeError("float is not finite");
        return f;
    }
    void Str(std::string& v, std::size_t maxBytes) {
        const auto& o = Next();
        if (o.type != msgpack::type::STR) throw DecodeError("expected a text");
        // The limit counts bytes, not characters, and is tested before the UTF-8 scan.
        if (o.via.str.size > maxBytes) throw DecodeError("text too long");
        std::string_view view(o.via.str.ptr, o.via.str.size);
        if (!IsValidUtf8(view)) throw DecodeError("text is not UTF-8");
        v.assign(view);
    }
    // Reads a payload by its exact C++ type. Texts fall under maxTextBytes, unlike property keys,
    // which use the name limit; the last branch takes the integer types.
    template <typename T> T Read() {
        T v{};
        if constexpr (std::is_same_v<T, bool>)
            Bool(v);
        else if constexpr (std::is_same_v<T, float>)
            v = F32();
        else if constexpr (std::is_same_v<T, std::string>)
            Text(v);
        else if constexpr (std::is_same_v<T, Vec3>)
            Position(v);
        else
            Int(v);
        return v;
    }
    Value TaggedValue() {
        switch (static_cast<ValueTag>(Integer(0, std::numeric_limits<uint8_t>::max()))) {
        case ValueTag::Bool:
            return Read<bool>();
        case ValueTag::Byte:
            return Read<uint8_t>();
        case ValueTag::Int32:
            return Read<int32_t>();
        case ValueTag::Int64:
            return Read<int64_t>();
        case ValueTag::Float:
            return Read<float>();
        case ValueTag::Text:
            return Read<std::string>();
        case ValueTag::Vector3:
            return Read<Vec3>();
        }
        // The switch has no default, so a byte that matches no tag ends up here.
        throw DecodeError("unknown value tag");
    }

    const WireLimits& limits;
    const msgpack::object* items = nullptr;
    uint32_t size = 0;
    // Number of items consumed so far; Next never lets it pass size.
    uint32_t index = 0;
};

// The one layout every protocol version keeps: a connect is [type, version, ...]. A connect of another
// version decodes to its version alone, so the server can tell the peer why it is turned away.
bool ForeignConnect(const Reader& r, ConnectRequest& m) {
    // Peek leaves the index alone, so when this returns false Message still starts at the version
    // field.
    if (r.Size() < 2 || r.Peek(1).type != msgpack::type::POSITIVE_INTEGER) return false;
    const uint64_t version = r.Peek(1).via.u64;
    // A version above 65535 does not fit the field and goes on to the ordinary decoding, which
    // refuses it. An array starting 1, 3 yields protocolVersion 3, and its later fields are not
    // looked at.
    if (version == PROTOCOL_VERSION || version > std::numeric_limits<uint16_t>::max()) return false;
    // The variant may still hold an earlier connect, whose name and secret must not show up beside
    // the foreign version.
    m = ConnectRequest{};
    m.protocolVersion = static_cast<uint16_t>(version);
    return true;
}

// Decodes into the alternative already held when it is the same, so its memory is reused.
template <std::size_t I, typename Variant> void DecodeAlternative(Reader& r, uint8_t type, Variant& out) {
    using M = std::variant_alternative_t<I, Variant>;
    M* m = std::get_if<I>(&out);
    if (m == nullptr) m = &out.template emplace<I>();
    if constexpr (std::is_same_v<M, ConnectRequest>)
        if (ForeignConnect(r, *m)) return;
    r.Message(*m, type);
}

// A table from type number to decode function, built at compile time. It has an entry for every
// uint8_t value, so the lookup needs no bounds check.
template <typename List> struct Dispatch {
    using Variant = typename List::Variant;
    using Decode = void (*)(Reader&, uint8_t, Variant&);

    template <std::size_t... I> static constexpr std::array<Decode, 256> Make(std::index_sequence<I...>) {
        // Starts with null pointers; numbers without a message keep them, and DecodeWith reports
        // those as unknown types.
        std::array<Decode, 256> table{};
        ((table[List::NUMBERS[I]] = &DecodeAlternative<I, Variant>), ...);
        return table;
    }
    static constexpr std::array<Decode, 256> BY_TYPE =
        Make(std::make_index_sequence<std::variant_size_v<Variant>>{});
};

template <typename List>
bool DecodeWith(std::span<const uint8_t> bytes, const WireLimits& limits, msgpack::zone& zone,
                typename List::Variant& out, std::string& error) {
    if (bytes.empty()) {
        error = "empty message";
        return false;
    }
    if (bytes.size() > limits.maxMessageBytes) {
        error = "message too large";
        return false;
    }
    zone.clear();
    try {
        // Containers can never hold more elements than the message has bytes, and nesting is at most
        // message -> players -> player -> properties -> vector, so these limits stop hostile headers from
        // reserving memory.
        const std::size_t n = bytes.size();
        msgpack::unpack_limit unpackLimit(n, 0, n, n, 0, 6);
        std::size_t offset = 0;
        msgpack::object root = msgpack::unpack(zone, reinterpret_cast<const char*>(bytes.data()), n, offset,
                                               ReferenceInput, nullptr, unpackLimit);
        if (offset != n) throw DecodeError("trailing bytes");
        Reader reader(root, limits, "message");
        if (reader.Size() == 0) throw DecodeError("message without a type");
        const auto type = static_cast<uint8_t>(reader.Integer(0, std::numeric_limits<uint8_t>::max()));
        const auto decode = Dispatch<List>::BY_TYPE[type];
        if (decode == nullptr) throw DecodeError("unknown message type " + std::to_string(type));
        decode(reader, type, out);
        return true;
    } catch (const DecodeError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("malformed msgpack: ") + e.what();
    }
    return false;
}

} // namespace

MessageDecoder::MessageDecoder(WireLimits limits) : limits(limits), scratch(std::make_unique<Scratch>()) {}
// Defined here because the unique_ptr needs the complete Scratch to delete it, and the header only
// declares that type.
MessageDecoder::~MessageDecoder() = default;

// Both overloads use the same zone, so calls on one decoder must not overlap.
bool MessageDecoder::Decode(std::span<const uint8_t> bytes, ClientMessage& out, std::string& error) {
    return DecodeWith<ClientMessages>(bytes, limits, scratch->zone, out, error);
}

bool MessageDecoder::Decode(std::span<const uint8_t> bytes, ServerMessage& out, std::string& error) {
    return DecodeWith<ServerMessages>(bytes, limits, scratch->zone, out, error);
}

} // namespace moorwake::netsvc
