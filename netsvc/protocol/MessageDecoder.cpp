// Strict decoding: exact field counts, exact types, ranges, finite floats, valid UTF-8 and size bounds.
#include <cmath>
#include <limits>
#include <stdexcept>

#include <msgpack.hpp>

#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/protocol/Utf8.h"
#include "netsvc/protocol/WireFormat.h"

namespace moorwake::netsvc {

struct MessageDecoder::Scratch {
    msgpack::zone zone;
};

namespace {

struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Strings are copied out, so the unpacked objects may point into the input bytes.
bool ReferenceInput(msgpack::type::object_type, std::size_t, void*) {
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
    void Expect(uint32_t count, const char* what) const {
        if (size != count) throw DecodeError(std::string(what) + ": wrong number of fields");
    }

    const msgpack::object& Next() {
        if (index >= size) throw DecodeError("missing field");
        return items[index++];
    }

    bool Bool() {
        const auto& o = Next();
        if (o.type != msgpack::type::BOOLEAN) throw DecodeError("expected a bool");
        return o.via.boolean;
    }
    int64_t Integer(int64_t min, int64_t max) {
        const auto& o = Next();
        int64_t v = 0;
        if (o.type == msgpack::type::POSITIVE_INTEGER) {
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
    uint8_t U8(uint8_t max = std::numeric_limits<uint8_t>::max()) {
        return static_cast<uint8_t>(Integer(0, max));
    }
    uint16_t U16() { return static_cast<uint16_t>(Integer(0, std::numeric_limits<uint16_t>::max())); }
    uint32_t U32() { return static_cast<uint32_t>(Integer(0, std::numeric_limits<uint32_t>::max())); }
    int32_t I32() {
        return static_cast<int32_t>(
            Integer(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }
    int64_t I64() {
        // Unsigned values above the signed range are refused in Integer.
        return Integer(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    }
    float F32() { return FloatOf(Next()); }
    std::string Str(std::size_t maxBytes) {
        const auto& o = Next();
        if (o.type != msgpack::type::STR) throw DecodeError("expected a text");
        if (o.via.str.size > maxBytes) throw DecodeError("text too long");
        std::string_view view(o.via.str.ptr, o.via.str.size);
        if (!IsValidUtf8(view)) throw DecodeError("text is not UTF-8");
        return std::string(view);
    }
    std::string Name() { return Str(limits.maxNameBytes); }
    std::string Text() { return Str(limits.maxTextBytes); }
    Vec3 V3() {
        Reader r(Next(), limits, "vector");
        r.Expect(3, "vector");
        Vec3 v{r.F32(), 0.0F, 0.0F};
        v.y = r.F32();
        v.z = r.F32();
        return v;
    }
    Quat Q() {
        Reader r(Next(), limits, "rotation");
        r.Expect(4, "rotation");
        Quat q;
        q.x = r.F32();
        q.y = r.F32();
        q.z = r.F32();
        q.w = r.F32();
        return q;
    }
    Value TaggedValue() {
        switch (static_cast<ValueTag>(U8())) {
        case ValueTag::Bool:
            return Bool();
        case ValueTag::Byte:
            return U8();
        case ValueTag::Int32:
            return I32();
        case ValueTag::Int64:
            return I64();
        case ValueTag::Float:
            return F32();
        case ValueTag::Text:
            return Text();
        case ValueTag::Vector3:
            return V3();
        }
        throw DecodeError("unknown value tag");
    }
    ValueList Values() {
        Reader r(Next(), limits, "values");
        if (r.Size() % wire::VALUE_FIELDS != 0) throw DecodeError("values: odd layout");
        if (r.Size() / wire::VALUE_FIELDS > limits.maxValues) throw DecodeError("too many values");
        ValueList values;
        values.reserve(r.Size() / wire::VALUE_FIELDS);
        while (r.index < r.size)
            values.push_back(r.TaggedValue());
        return values;
    }
    Properties Props() {
        Reader r(Next(), limits, "properties");
        if (r.Size() % wire::PROPERTY_FIELDS != 0) throw DecodeError("properties: odd layout");
        if (r.Size() / wire::PROPERTY_FIELDS > limits.maxProperties) throw DecodeError("too many properties");
        Properties props;
        while (r.index < r.size) {
            std::string key = r.Name();
            if (key.empty()) throw DecodeError("empty property key");
            Value value = r.TaggedValue();
            if (!props.emplace(std::move(key), std::move(value)).second)
                throw DecodeError("duplicate property key");
        }
        return props;
    }
    PlayerInfo Player() {
        Reader r(Next(), limits, "player");
        r.Expect(wire::PLAYER_FIELDS, "player");
        PlayerInfo p;
        p.actor = r.I32();
        p.nickname = r.Name();
        p.userId = r.Name();
        p.inactive = r.Bool();
        p.properties = r.Props();
        return p;
    }
    std::vector<PlayerInfo> Players() {
        Reader r(Next(), limits, "players");
        if (r.Size() > limits.maxPlayers) throw DecodeError("too many players");
        std::vector<PlayerInfo> players;
        players.reserve(r.Size());
        while (r.index < r.size)
            players.push_back(r.Player());
        return players;
    }

  private:
    static float FloatOf(const msgpack::object& o) {
        if (o.type != msgpack::type::FLOAT32) throw DecodeError("expected a float");
        auto f = static_cast<float>(o.via.f64);
        if (!std::isfinite(f)) throw DecodeError("float is not finite");
        return f;
    }

    const WireLimits& limits;
    const msgpack::object* items = nullptr;
    uint32_t size = 0;
    uint32_t index = 0;
};

template <typename T> T Enum(Reader& r, uint8_t count) {
    return static_cast<T>(r.U8(static_cast<uint8_t>(count - 1)));
}

ClientMessage DecodeClientFields(uint8_t type, Reader& r) {
    switch (type) {
    case 1: {
        r.Expect(7, "connect");
        ConnectRequest m;
        m.protocolVersion = r.U16();
        m.appVersion = r.Name(), m.region = r.Name(), m.nickname = r.Name(), m.userId = r.Name();
        m.forRoom = r.Bool();
        return m;
    }
    case 2:
        r.Expect(1, "join random");
        return JoinRandomRequest{};
    case 3: {
        r.Expect(6, "create room");
        CreateRoomRequest m;
        m.name = r.Name();
        m.maxPlayers = r.U8();
        m.isVisible = r.Bool(), m.isOpen = r.Bool(), m.publishUserId = r.Bool();
        return m;
    }
    case 4:
        r.Expect(2, "join room");
        return JoinRoomRequest{r.Name()};
    case 5:
        r.Expect(2, "leave room");
        return LeaveRoomRequest{r.Bool()};
    case 6:
        r.Expect(2, "set master");
        return SetMasterRequest{r.I32()};
    case 7: {
        r.Expect(4, "room flags");
        SetRoomFlagsRequest m;
        m.mask = r.U8(SetRoomFlagsRequest::OPEN | SetRoomFlagsRequest::VISIBLE);
        m.isOpen = r.Bool(), m.isVisible = r.Bool();
        return m;
    }
    case 8:
        r.Expect(2, "properties");
        return SetPropertiesRequest{r.Props()};
    case 9: {
        r.Expect(6, "call");
        RpcRequest m;
        m.target = Enum<RpcTarget>(r, RPC_TARGET_COUNT);
        m.targetActor = r.I32(), m.viewId = r.I32();
        m.operation = r.Name();
        m.args = r.Values();
        return m;
    }
    case 10: {
        r.Expect(3, "remove buffered");
        RemoveBufferedRequest m;
        m.kind = Enum<RemoveBufferedRequest::Kind>(r, 2);
        m.id = r.I32();
        return m;
    }
    case 11: {
        r.Expect(6, "instantiate");
        InstantiateRequest m;
        m.viewId = r.I32();
        m.prefab = r.Name();
        m.position = r.V3();
        m.rotation = r.Q();
        m.data = r.Values();
        return m;
    }
    case 12:
        r.Expect(2, "destroy");
        return DestroyRequest{r.I32()};
    case 13: {
        r.Expect(4, "state");
        StateRequest m;
        m.viewId = r.I32();
        m.sequence = r.U32();
        m.data = r.Values();
        return m;
    }
    case 14:
        r.Expect(2, "ping");
        return PingRequest{r.I64()};
    case 15:
        r.Expect(2, "nickname");
        return SetNicknameRequest{r.Name()};
    default:
        break;
    }
    throw DecodeError("unknown client message type");
}

ServerMessage DecodeServerFields(uint8_t type, Reader& r) {
    switch (type - wire::SERVER_TYPE_BASE) {
    case 0: {
        r.Expect(4, "welcome");
        WelcomeEvent m;
        m.userId = r.Name(), m.region = r.Name();
        m.serverTimeMs = r.I64();
        return m;
    }
    case 1: {
        r.Expect(4, "failed");
        OperationFailedEvent m;
        m.operation = static_cast<Operation>(r.Integer(1, static_cast<int64_t>(Operation::SetNickname)));
        m.code = r.I32();
        m.message = r.Text();
        return m;
    }
    case 2: {
        r.Expect(10, "joined");
        JoinedRoomEvent m;
        m.name = r.Name();
        m.maxPlayers = r.U8();
        m.isOpen = r.Bool(), m.isVisible = r.Bool(), m.publishUserId = r.Bool();
        m.localActor = r.I32(), m.masterActor = r.I32();
        m.serverTimeMs = r.I64();
        m.players = r.Players();
        return m;
    }
    case 3:
        r.Expect(1, "left");
        return LeftRoomEvent{};
    case 4:
        r.Expect(2, "player joined");
        return PlayerJoinedEvent{r.Player()};
    case 5: {
        r.Expect(4, "player left");
        PlayerLeftEvent m;
        m.actor = r.I32();
        m.inactive = r.Bool();
        m.newMasterActor = r.I32();
        return m;
    }
    case 6:
        r.Expect(2, "master");
        return MasterChangedEvent{r.I32()};
    case 7: {
        r.Expect(3, "room flags");
        RoomFlagsEvent m;
        m.isOpen = r.Bool();
        m.isVisible = r.Bool();
        return m;
    }
    case 8: {
        r.Expect(3, "properties");
        PropertiesEvent m;
        m.actor = r.I32();
        m.properties = r.Props();
        return m;
    }
    case 9: {
        r.Expect(6, "call");
        RpcEvent m;
        m.sender = r.I32();
        m.serverTimeMs = r.I64();
        m.viewId = r.I32();
        m.operation = r.Name();
        m.args = r.Values();
        return m;
    }
    case 10: {
        r.Expect(8, "instantiated");
        InstantiatedEvent m;
        m.owner = r.I32();
        m.serverTimeMs = r.I64();
        m.viewId = r.I32();
        m.prefab = r.Name();
        m.position = r.V3();
        m.rotation = r.Q();
        m.data = r.Values();
        return m;
    }
    case 11: {
        r.Expect(3, "destroyed");
        DestroyedEvent m;
        m.viewId = r.I32();
        m.serverTimeMs = r.I64();
        return m;
    }
    case 12: {
        r.Expect(6, "state");
        StateEvent m;
        m.sender = r.I32();
        m.serverTimeMs = r.I64();
        m.viewId = r.I32();
        m.sequence = r.U32();
        m.data = r.Values();
        return m;
    }
    case 13: {
        r.Expect(3, "pong");
        PongEvent m;
        m.clientTimeMs = r.I64();
        m.serverTimeMs = r.I64();
        return m;
    }
    case 14: {
        r.Expect(3, "kicked");
        KickedEvent m;
        m.cause = Enum<DisconnectCause>(r, static_cast<uint8_t>(DisconnectCause::KickedByServer) + 1);
        m.message = r.Text();
        return m;
    }
    case 15: {
        r.Expect(3, "redirect");
        RedirectEvent m;
        m.port = r.U16();
        m.roomName = r.Name();
        return m;
    }
    default:
        break;
    }
    throw DecodeError("unknown server message type");
}

template <typename Message, typename Fields>
bool DecodeWith(std::span<const uint8_t> bytes, const WireLimits& limits, msgpack::zone& zone, Message& out,
                std::string& error, Fields fields) {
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
        msgpack::unpack_limit unpackLimit(n, 0, n, 0, 0, 6);
        std::size_t offset = 0;
        msgpack::object root = msgpack::unpack(zone, reinterpret_cast<const char*>(bytes.data()), n, offset,
                                               ReferenceInput, nullptr, unpackLimit);
        if (offset != n) throw DecodeError("trailing bytes");
        Reader reader(root, limits, "message");
        if (reader.Size() == 0) throw DecodeError("message without a type");
        const uint8_t type = reader.U8();
        out = fields(type, reader);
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
MessageDecoder::~MessageDecoder() = default;

bool MessageDecoder::Decode(std::span<const uint8_t> bytes, ClientMessage& out, std::string& error) {
    return DecodeWith(bytes, limits, scratch->zone, out, error, DecodeClientFields);
}

bool MessageDecoder::Decode(std::span<const uint8_t> bytes, ServerMessage& out, std::string& error) {
    return DecodeWith(bytes, limits, scratch->zone, out, error, DecodeServerFields);
}

} // namespace moorwake::netsvc
