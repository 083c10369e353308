// Encode and decode cost of the messages that dominate traffic: object state and remote calls.
#include <benchmark/benchmark.h>

#include "netsvc/protocol/MessageCodec.h"

namespace moorwake::netsvc {
namespace {

// Shared by EncodeState and DecodeState, so both handle the same four values: two vectors, a float
// and a 64-bit integer.
const ValueList STATE{Vec3{12.5F, 0.25F, -3.75F}, Vec3{0.0F, 181.0F, 0.0F}, 0.5F, int64_t{123456789}};

void EncodeState(benchmark::State& state) {
    // Kept outside the loop so that its storage can be reused from pass to pass.
    std::vector<uint8_t> out;
    const ServerMessage message{StateEvent{3, 987654, 3001, 42, STATE}};
    for (auto _ : state) {
        EncodeMessage(message, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(EncodeState);

void DecodeState(benchmark::State& state) {
    // Decoding uses the client's request while EncodeState uses the server's event, so the pair
    // covers what a server does with a state: read the one, write the other. The bytes are made
    // once, before timing.
    const std::vector<uint8_t> bytes = EncodeMessage(ClientMessage{StateRequest{3001, 42, STATE}});
    // Decoder, message and error text outlive the passes, so whatever storage they hold can be
    // reused.
    MessageDecoder decoder;
    ClientMessage message;
    std::string error;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoder.Decode(bytes, message, error));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(DecodeState);

// Same shape as EncodeState, but the message also carries a method name, and its arguments are an
// integer, a vector and a byte.
void EncodeCall(benchmark::State& state) {
    std::vector<uint8_t> out;
    const ServerMessage message{
        RpcEvent{2, 987654, 2001, "RPCTakeDamage", {int32_t{25}, Vec3{1, 2, 3}, uint8_t{2}}}};
    for (auto _ : state) {
        EncodeMessage(message, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(EncodeCall);

void DecodeCall(benchmark::State& state) {
    // Carries the same method name and arguments as EncodeCall, so the two timings can be set side
    // by side.
    const std::vector<uint8_t> bytes = EncodeMessage(ClientMessage{RpcRequest{
        RpcTarget::AllViaServer, 0, 2001, "RPCTakeDamage", {int32_t{25}, Vec3{1, 2, 3}, uint8_t{2}}}});
    MessageDecoder decoder;
    ClientMessage message;
    std::string error;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoder.Decode(bytes, message, error));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(DecodeCall);

// Measures a larger, nested message: a player list in which each entry has its own strings and
// property table.
void DecodeJoinedRoom(benchmark::State& state) {
    JoinedRoomEvent joined{"0042", 6, true, true, true, 6, 1, 1000, {}};
    for (int32_t a = 1; a <= 6; ++a)
        joined.players.push_back(PlayerInfo{a,
                                            "Player" + std::to_string(a),
                                            "user-" + std::to_string(a),
                                            false,
                                            {{"key_gameState", int32_t{3}}}});
    // Encoded only after the loop has added all six players; the third, for example, is "Player3"
    // with "user-3" and one property.
    const std::vector<uint8_t> bytes = EncodeMessage(ServerMessage{joined});
    MessageDecoder decoder;
    ServerMessage message;
    std::string error;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decoder.Decode(bytes, message, error));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(DecodeJoinedRoom);

} // namespace
} // namespace moorwake::netsvc
