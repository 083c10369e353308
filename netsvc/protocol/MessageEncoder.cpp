// Encoding of every protocol message as a msgpack array.
#include <cstring>

#include <msgpack.hpp>

#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/protocol/WireFormat.h"

namespace moorwake::netsvc {
namespace {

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

    void Begin(uint8_t type, uint32_t fields) {
        packer.pack_array(fields + 1);
        packer.pack_uint8(type);
    }
    void Bool(bool v) { v ? packer.pack_true() : packer.pack_false(); }
    void U8(uint8_t v) { packer.pack_uint8(v); }
    void U16(uint16_t v) { packer.pack_uint16(v); }
    void U32(uint32_t v) { packer.pack_uint32(v); }
    void I32(int32_t v) { packer.pack_int32(v); }
    void I64(int64_t v) { packer.pack_int64(v); }
    // Always float32 on the wire: the library's own float packing turns whole numbers into integers.
    void F32(float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        const char bytes[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24U),
                               static_cast<char>(bits >> 16U), static_cast<char>(bits >> 8U),
                               static_cast<char>(bits)};
        buffer.write(bytes, sizeof bytes);
    }
    void Str(const std::string& v) {
        packer.pack_str(static_cast<uint32_t>(v.size()));
        packer.pack_str_body(v.data(), static_cast<uint32_t>(v.size()));
    }
    void V3(const Vec3& v) {
        packer.pack_array(3);
        F32(v.x), F32(v.y), F32(v.z);
    }
    void Q(const Quat& q) {
        packer.pack_array(4);
        F32(q.x), F32(q.y), F32(q.z), F32(q.w);
    }
    void TaggedValue(const Value& value) {
        U8(static_cast<uint8_t>(value.index()));
        std::visit([this](const auto& v) { Plain(v); }, value);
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
    void BeginList(uint32_t size) { packer.pack_array(size); }
    void Player(const PlayerInfo& p) {
        packer.pack_array(wire::PLAYER_FIELDS);
        I32(p.actor), Str(p.nickname), Str(p.userId), Bool(p.inactive), Props(p.properties);
    }

  private:
    void Plain(bool v) { Bool(v); }
    void Plain(uint8_t v) { U8(v); }
    void Plain(int32_t v) { I32(v); }
    void Plain(int64_t v) { I64(v); }
    void Plain(float v) { F32(v); }
    void Plain(const std::string& v) { Str(v); }
    void Plain(const Vec3& v) { V3(v); }

    VectorBuffer buffer;
    msgpack::packer<VectorBuffer> packer;
};

uint8_t ClientType(const ClientMessage& m) {
    return static_cast<uint8_t>(m.index() + 1);
}
uint8_t ServerType(const ServerMessage& m) {
    return static_cast<uint8_t>(m.index() + wire::SERVER_TYPE_BASE);
}

struct ClientFields {
    Writer& w;
    uint8_t type;
    void operator()(const ConnectRequest& m) const {
        w.Begin(type, 6);
        w.U16(m.protocolVersion), w.Str(m.appVersion), w.Str(m.region), w.Str(m.nickname), w.Str(m.userId);
        w.Bool(m.forRoom);
    }
    void operator()(const JoinRandomRequest&) const { w.Begin(type, 0); }
    void operator()(const CreateRoomRequest& m) const {
        w.Begin(type, 5);
        w.Str(m.name), w.U8(m.maxPlayers), w.Bool(m.isVisible), w.Bool(m.isOpen), w.Bool(m.publishUserId);
    }
    void operator()(const JoinRoomRequest& m) const { w.Begin(type, 1), w.Str(m.name); }
    void operator()(const LeaveRoomRequest& m) const { w.Begin(type, 1), w.Bool(m.keepInactive); }
    void operator()(const SetMasterRequest& m) const { w.Begin(type, 1), w.I32(m.actor); }
    void operator()(const SetRoomFlagsRequest& m) const {
        w.Begin(type, 3);
        w.U8(m.mask), w.Bool(m.isOpen), w.Bool(m.isVisible);
    }
    void operator()(const SetPropertiesRequest& m) const { w.Begin(type, 1), w.Props(m.properties); }
    void operator()(const RpcRequest& m) const {
        w.Begin(type, 5);
        w.U8(static_cast<uint8_t>(m.target)), w.I32(m.targetActor), w.I32(m.viewId), w.Str(m.operation),
            w.Values(m.args);
    }
    void operator()(const RemoveBufferedRequest& m) const {
        w.Begin(type, 2);
        w.U8(static_cast<uint8_t>(m.kind)), w.I32(m.id);
    }
    void operator()(const InstantiateRequest& m) const {
        w.Begin(type, 5);
        w.I32(m.viewId), w.Str(m.prefab), w.V3(m.position), w.Q(m.rotation), w.Values(m.data);
    }
    void operator()(const DestroyRequest& m) const { w.Begin(type, 1), w.I32(m.viewId); }
    void operator()(const StateRequest& m) const {
        w.Begin(type, 3);
        w.I32(m.viewId), w.U32(m.sequence), w.Values(m.data);
    }
    void operator()(const PingRequest& m) const { w.Begin(type, 1), w.I64(m.clientTimeMs); }
    void operator()(const SetNicknameRequest& m) const { w.Begin(type, 1), w.Str(m.nickname); }
};

struct ServerFields {
    Writer& w;
    uint8_t type;
    void operator()(const WelcomeEvent& m) const {
        w.Begin(type, 3);
        w.Str(m.userId), w.Str(m.region), w.I64(m.serverTimeMs);
    }
    void operator()(const OperationFailedEvent& m) const {
        w.Begin(type, 3);
        w.U8(static_cast<uint8_t>(m.operation)), w.I32(m.code), w.Str(m.message);
    }
    void operator()(const JoinedRoomEvent& m) const {
        w.Begin(type, 9);
        w.Str(m.name), w.U8(m.maxPlayers), w.Bool(m.isOpen), w.Bool(m.isVisible), w.Bool(m.publishUserId);
        w.I32(m.localActor), w.I32(m.masterActor), w.I64(m.serverTimeMs);
        w.BeginList(static_cast<uint32_t>(m.players.size()));
        for (const PlayerInfo& p : m.players)
            w.Player(p);
    }
    void operator()(const LeftRoomEvent&) const { w.Begin(type, 0); }
    void operator()(const PlayerJoinedEvent& m) const { w.Begin(type, 1), w.Player(m.player); }
    void operator()(const PlayerLeftEvent& m) const {
        w.Begin(type, 3), w.I32(m.actor), w.Bool(m.inactive), w.I32(m.newMasterActor);
    }
    void operator()(const MasterChangedEvent& m) const { w.Begin(type, 1), w.I32(m.actor); }
    void operator()(const RoomFlagsEvent& m) const {
        w.Begin(type, 2), w.Bool(m.isOpen), w.Bool(m.isVisible);
    }
    void operator()(const PropertiesEvent& m) const {
        w.Begin(type, 2), w.I32(m.actor), w.Props(m.properties);
    }
    void operator()(const RpcEvent& m) const {
        w.Begin(type, 5);
        w.I32(m.sender), w.I64(m.serverTimeMs), w.I32(m.viewId), w.Str(m.operation), w.Values(m.args);
    }
    void operator()(const InstantiatedEvent& m) const {
        w.Begin(type, 7);
        w.I32(m.owner), w.I64(m.serverTimeMs), w.I32(m.viewId), w.Str(m.prefab), w.V3(m.position),
            w.Q(m.rotation), w.Values(m.data);
    }
    void operator()(const DestroyedEvent& m) const {
        w.Begin(type, 2), w.I32(m.viewId), w.I64(m.serverTimeMs);
    }
    void operator()(const StateEvent& m) const {
        w.Begin(type, 5);
        w.I32(m.sender), w.I64(m.serverTimeMs), w.I32(m.viewId), w.U32(m.sequence), w.Values(m.data);
    }
    void operator()(const PongEvent& m) const {
        w.Begin(type, 2), w.I64(m.clientTimeMs), w.I64(m.serverTimeMs);
    }
    void operator()(const KickedEvent& m) const {
        w.Begin(type, 2);
        w.U8(static_cast<uint8_t>(m.cause)), w.Str(m.message);
    }
    void operator()(const RedirectEvent& m) const { w.Begin(type, 2), w.U16(m.port), w.Str(m.roomName); }
};

} // namespace

void EncodeMessage(const ClientMessage& message, std::vector<uint8_t>& out) {
    out.clear();
    Writer writer(out);
    std::visit(ClientFields{writer, ClientType(message)}, message);
}

void EncodeMessage(const ServerMessage& message, std::vector<uint8_t>& out) {
    out.clear();
    Writer writer(out);
    std::visit(ServerFields{writer, ServerType(message)}, message);
}

std::vector<uint8_t> EncodeMessage(const ClientMessage& message) {
    std::vector<uint8_t> out;
    EncodeMessage(message, out);
    return out;
}

std::vector<uint8_t> EncodeMessage(const ServerMessage& message) {
    std::vector<uint8_t> out;
    EncodeMessage(message, out);
    return out;
}

} // namespace moorwake::netsvc
