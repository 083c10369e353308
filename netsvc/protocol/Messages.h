// Every message of the wire protocol and its type number, in one list per direction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "netsvc/protocol/ClientMessages.h"
#include "netsvc/protocol/ServerMessages.h"

namespace moorwake::netsvc {

template <auto Number, typename M> struct Numbered {
    static constexpr uint8_t NUMBER = static_cast<uint8_t>(Number);
    using Message = M;
};

// The variant's order is the list's order; the wire only ever sees the numbers.
template <typename... Entries> struct MessageList {
    using Variant = std::variant<typename Entries::Message...>;
    static constexpr std::array<uint8_t, sizeof...(Entries)> NUMBERS{Entries::NUMBER...};

    template <typename M> static constexpr uint8_t NumberOf() {
        uint8_t number = 0;
        ((std::is_same_v<M, typename Entries::Message> ? number = Entries::NUMBER : 0), ...);
        return number;
    }
    static constexpr uint8_t NumberOf(const Variant& message) { return NUMBERS[message.index()]; }
    static constexpr bool NumbersAreUnique() {
        for (std::size_t i = 0; i < NUMBERS.size(); ++i)
            for (std::size_t j = i + 1; j < NUMBERS.size(); ++j)
                if (NUMBERS[i] == NUMBERS[j]) return false;
        return true;
    }
};

// Numbers are never reused: a retired message keeps its number out of use. Client messages carry the number
// of their operation, which failures name.
// clang-format off
using ClientMessages = MessageList<
    Numbered<Operation::Connect, ConnectRequest>,
    Numbered<Operation::JoinRandom, JoinRandomRequest>,
    Numbered<Operation::CreateRoom, CreateRoomRequest>,
    Numbered<Operation::JoinRoom, JoinRoomRequest>,
    Numbered<Operation::LeaveRoom, LeaveRoomRequest>,
    Numbered<Operation::SetMaster, SetMasterRequest>,
    Numbered<Operation::SetRoomFlags, SetRoomFlagsRequest>,
    Numbered<Operation::SetProperties, SetPropertiesRequest>,
    Numbered<Operation::Rpc, RpcRequest>,
    Numbered<Operation::RemoveBuffered, RemoveBufferedRequest>,
    Numbered<Operation::Instantiate, InstantiateRequest>,
    Numbered<Operation::Destroy, DestroyRequest>,
    Numbered<Operation::State, StateRequest>,
    Numbered<Operation::Ping, PingRequest>,
    Numbered<Operation::SetNickname, SetNicknameRequest>,
    Numbered<Operation::JoinOrCreateRandom, JoinOrCreateRandomRequest>>;

using ServerMessages = MessageList<
    Numbered<64, WelcomeEvent>,
    Numbered<65, OperationFailedEvent>,
    Numbered<66, JoinedRoomEvent>,
    Numbered<67, LeftRoomEvent>,
    Numbered<68, PlayerJoinedEvent>,
    Numbered<69, PlayerLeftEvent>,
    Numbered<70, MasterChangedEvent>,
    Numbered<71, RoomFlagsEvent>,
    Numbered<72, PropertiesEvent>,
    Numbered<73, RpcEvent>,
    Numbered<74, InstantiatedEvent>,
    Numbered<75, DestroyedEvent>,
    Numbered<76, StateEvent>,
    Numbered<77, PongEvent>,
    Numbered<78, KickedEvent>,
    Numbered<79, RedirectEvent>,
    Numbered<80, RoomPlayersEvent>,
    Numbered<81, BundleEvent>>;
// clang-format on

using ClientMessage = ClientMessages::Variant;
using ServerMessage = ServerMessages::Variant;

static_assert(ClientMessages::NumbersAreUnique() && ServerMessages::NumbersAreUnique());
// The two directions never share a number, so bytes sent the wrong way are refused as an unknown type.
static_assert([] {
    for (uint8_t c : ClientMessages::NUMBERS)
        for (uint8_t s : ServerMessages::NUMBERS)
            if (c == s) return false;
    return true;
}());
// A failure names its operation with a number of the client list, in the range its description checks.
static_assert([] {
    for (uint8_t c : ClientMessages::NUMBERS)
        if (c < static_cast<uint8_t>(Operation::Connect) ||
            c > static_cast<uint8_t>(Operation::JoinOrCreateRandom))
            return false;
    return ClientMessages::NUMBERS.size() == static_cast<std::size_t>(Operation::JoinOrCreateRandom);
}());

inline Operation OperationOf(const ClientMessage& message) {
    return static_cast<Operation>(ClientMessages::NumberOf(message));
}

} // namespace moorwake::netsvc
