// Remote calls described once: a call is a struct of its arguments, with its wire name, its target, who
// may send it and the range of every field beside them. The same description writes the arguments on
// sending and reads and checks them on arrival, so a handler only ever sees a call that is in range.
#pragma once

#include "netsvc/client/NetTypes.h"
#include "netsvc/protocol/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

namespace moorwake::game {

// Who may send a call; a call from anyone else is dropped on arrival.
enum class CallSender {
    Master, // the room's master client, as the server's relay order has it at arrival
    Owner,  // the owner of the object the call is on (the master for the scene's objects)
    Anyone, // any peer; the handler may judge the sender further
};

struct CallDeclaration {
    const char* name;
    netsvc::RpcTarget target;
    CallSender sender;
};

// What an arriving call tells besides its arguments.
struct CallContext {
    int32_t senderActor = 0; // 0 when the sender has left since
    int64_t serverTimeMs = 0;
};

// A whole-number or flag field and its closed range.
template <typename Call, typename T> struct NumberField {
    T Call::*member;
    T min;
    T max;
};
// A text field: at most maxBytes bytes; control characters are taken out on arrival.
template <typename Call> struct TextField {
    std::string Call::*member;
    size_t maxBytes;
};

template <typename Call, typename T> constexpr NumberField<Call, T> Field(T Call::*member, T min, T max) {
    return {member, min, max};
}
template <typename Call> constexpr NumberField<Call, bool> Field(bool Call::*member) {
    return {member, false, true};
}
template <typename Call> constexpr TextField<Call> Field(std::string Call::*member, size_t maxBytes) {
    return {member, maxBytes};
}

// A call without arguments.
struct NoArgs {
    static constexpr auto Fields() { return std::tuple<>(); }
};

namespace detail {

// Reads a wire value as T; small unsigned values may have been widened by the wire.
template <typename T> std::optional<T> ReadValue(const netsvc::Value& v) {
    if (const T* exact = std::get_if<T>(&v)) return *exact;
    if constexpr (std::is_same_v<T, int32_t>) {
        if (const auto* b = std::get_if<uint8_t>(&v)) return static_cast<int32_t>(*b);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        if (const auto* i = std::get_if<int32_t>(&v)) return static_cast<int64_t>(*i);
        if (const auto* b = std::get_if<uint8_t>(&v)) return static_cast<int64_t>(*b);
    } else if constexpr (std::is_same_v<T, uint8_t>) {
        if (const auto* i = std::get_if<int32_t>(&v); i != nullptr && *i >= 0 && *i <= 255) {
            return static_cast<uint8_t>(*i);
        }
    }
    return std::nullopt;
}

std::string StripControlCharacters(const std::string& text);

template <typename Call, typename T>
bool ReadField(const netsvc::Value& v, const NumberField<Call, T>& f, Call& out) {
    const std::optional<T> value = ReadValue<T>(v);
    // Written as "inside" rather than "not outside", so a NaN (unordered with everything) is refused too.
    if (!value || !(*value >= f.min && *value <= f.max)) return false;
    out.*f.member = *value;
    return true;
}
template <typename Call> bool ReadField(const netsvc::Value& v, const TextField<Call>& f, Call& out) {
    const auto* text = std::get_if<std::string>(&v);
    if (text == nullptr || text->size() > f.maxBytes) return false;
    out.*f.member = StripControlCharacters(*text);
    return true;
}

template <typename Call, typename T>
netsvc::Value WriteField(const Call& call, const NumberField<Call, T>& f) {
    return call.*f.member;
}
template <typename Call> netsvc::Value WriteField(const Call& call, const TextField<Call>& f) {
    return call.*f.member;
}

} // namespace detail

// The call's arguments from the wire; empty when their number, a type or a range is wrong.
template <typename Call> std::optional<Call> ReadCall(const netsvc::ValueList& args) {
    constexpr auto fields = Call::Fields();
    if (args.size() != std::tuple_size_v<decltype(fields)>) return std::nullopt;
    Call call{};
    bool ok = true;
    size_t i = 0;
    std::apply([&](const auto&... f) { ((ok = ok && detail::ReadField(args[i++], f, call)), ...); }, fields);
    if (!ok) return std::nullopt;
    return call;
}

template <typename Call> netsvc::ValueList WriteCall(const Call& call) {
    netsvc::ValueList out;
    std::apply([&](const auto&... f) { (out.push_back(detail::WriteField(call, f)), ...); }, Call::Fields());
    return out;
}

} // namespace moorwake::game
