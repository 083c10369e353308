// The wire format: every message survives a round trip, the bytes match the reference, hostile bytes are
// refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "netsvc/protocol/MessageCodec.h"
#include "netsvc/protocol/MessageSize.h"
#include "netsvc/protocol/Utf8.h"

namespace moorwake::netsvc {
namespace {

// Checks the codec from several sides: decoding undoes encoding, encoding yields fixed bytes, the
// size functions agree with those bytes, and malformed or oversized input is refused with an error
// text. Typed messages or raw bytes go through EncodeMessage and a MessageDecoder that is kept for
// the whole test, and the result is compared. The format is MessagePack: a message is an array
// whose first item is its type number, client types running from 0x01 and server types from 0x40.
const ValueList EVERY_VALUE{true, uint8_t{200},         int32_t{-70000},        int64_t{-(int64_t{1} << 40)},
                            2.5F, std::string("héllo"), Vec3{1.0F, -2.0F, 3.5F}};

// The keys stand out of order here, yet the byte tables below show "b" first: the bytes follow the
// keys, not the order in which they were listed.
const Properties PROPS{{"key_gameState", int32_t{4}}, {"b", std::string("x")}};

TEST(MessageCodec, EveryClientMessageRoundTrips) {
    const std::vector<ClientMessage> messages{
        ConnectRequest{PROTOCOL_VERSION, "1.2.3T", "kr", "Player42", "u-1", true},
        JoinRandomRequest{},
        CreateRoomRequest{"0042", 6, false, true, true},
        JoinRoomRequest{"0427"},
        LeaveRoomRequest{true},
        SetMasterRequest{3},
        SetRoomFlagsRequest{SetRoomFlagsRequest::OPEN, false, true},
        SetPropertiesRequest{PROPS},
        RpcRequest{RpcTarget::Player, 4, 1001, "RPCTakeDamage", EVERY_VALUE},
        RemoveBufferedRequest{RemoveBufferedRequest::Kind::Player, 2},
        InstantiateRequest{2001, "Human", {1, 2, 3}, {0, 0.7F, 0, 0.7F}, {int32_t{5}}},
        DestroyRequest{2001},
        StateRequest{2001, 4000000000U, {Vec3{1, 2, 3}, 0.5F}},
        PingRequest{-5},
        SetNicknameRequest{"무어웨이크"},
        JoinOrCreateRandomRequest{"0042", 6, true},
    };
    MessageDecoder decoder;
    for (const ClientMessage& message : messages) {
        ClientMessage decoded;
        std::string error;
        ASSERT_TRUE(decoder.Decode(EncodeMessage(message), decoded, error))
            << message.index() << ": " << error;
        EXPECT_EQ(decoded, message) << message.index();
    }
}

TEST(MessageCodec, EveryServerMessageRoundTrips) {
    const PlayerInfo player{2, "b", "u-2", false, PROPS};
    const std::vector<ServerMessage> messages{
        WelcomeEvent{"u-1", "eu", 123456789},
        OperationFailedEvent{Operation::JoinRandom, error_code::NO_RANDOM_ROOM_FOUND, "no random room found"},
        JoinedRoomEvent{"0042", 6, true, false, true, 2, 1, 99, {PlayerInfo{1, "a", "", true, {}}, player}},
        LeftRoomEvent{},
        PlayerJoinedEvent{player},
        PlayerLeftEvent{2, true, 3},
        MasterChangedEvent{3},
        RoomFlagsEvent{false, true},
        PropertiesEvent{2, PROPS},
        RpcEvent{2, 77, 5, "RPCSendChat", EVERY_VALUE},
        InstantiatedEvent{2, 78, 2001, "Dino", {1, 2, 3}, {0, 0, 0, 1}, {std::string("s")}},
        DestroyedEvent{2001, 79},
        StateEvent{2, 80, 2001, 7, {Vec3{}}},
        PongEvent{1, 2},
        KickedEvent{DisconnectCause::ProtocolViolation, "oversized"},
        RedirectEvent{20101, "0427"},
    };
    MessageDecoder decoder;
    for (const ServerMessage& message : messages) {
        ServerMessage decoded;
        std::string error;
        ASSERT_TRUE(decoder.Decode(EncodeMessage(message), decoded, error))
            << message.index() << ": " << error;
        EXPECT_EQ(decoded, message) << message.index();
    }
}

TEST(MessageCodec, BytesMatchTheReference) {
    // [type 9, target AllViaServer, actor 0, view 1001, "RPCStartGame", [tag int32, 3]]
    const std::vector<uint8_t> expected{0x96, 0x09, 0x05, 0x00, 0xcd, 0x03, 0xe9, 0xac, 'R',  'P',  'C', 'S',
                                        't',  'a',  'r',  't',  'G',  'a',  'm',  'e',  0x92, 0x02, 0x03};
    // 96 opens an array of six, cd 03e9 is 1001 as a 16-bit integer, ac announces 12 characters,
    // and 92 opens the values, where each value takes two items, its tag and then its content.
    EXPECT_EQ(EncodeMessage(
                  ClientMessage{RpcRequest{RpcTarget::AllViaServer, 0, 1001, "RPCStartGame", {int32_t{3}}}}),
              expected);
    EXPECT_EQ(EncodeMessage(ClientMessage{PingRequest{5}}), (std::vector<uint8_t>{0x92, 0x0e, 0x05}));
}

// Gives two lower-case digits for each byte, high half first, so 0x0e becomes "0e" with its
// leading zero and a failed comparison can be read against the tables.
std::string Hex(const std::vector<uint8_t>& bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes)
        hex += {DIGITS[b >> 4U], DIGITS[b & 0xFU]};
    return hex;
}

// Every message's bytes as peers in the field send them, both ways; a change here must raise
// PROTOCOL_VERSION.
TEST(MessageCodec, EveryMessageKeepsItsBytes) {
    const ValueList values{true,
                           uint8_t{200},
                           int32_t{-70000},
                           int64_t{-(int64_t{1} << 40)},
                           2.5F,
                           std::string("h\xc3\xa9"),
                           Vec3{1.0F, -2.0F, 3.5F}};
    const ValueList widths{int32_t{200},   int32_t{40000}, int32_t{-100},    int32_t{-1000},
                           int32_t{70000}, int32_t{-33},   int64_t{1} << 40, int64_t{-32}};
    const PlayerInfo player{2, "b", "u-2", false, PROPS};
    struct ClientCase {
        ClientMessage message;
        const char* hex;
    };
    const std::vector<ClientCase> clientCases{
        {ConnectRequest{4, "1.2.3T", "kr", "Player42", "u-1", true, "0123456789abcdef0123456789abcdef"},
         "980104a6312e322e3354a26b72a8506c617965723432a3752d31c3d92030313233343536373839616263646566303132333"
         "435"
         "36373839616263646566"},
        {JoinRandomRequest{}, "9102"},
        {CreateRoomRequest{"0042", 6, false, true, true}, "9603a43030343206c2c3c3"},
        {JoinRoomRequest{"0427"}, "9204a430343237"},
        {LeaveRoomRequest{true}, "9205c3"},
        {SetMasterRequest{3}, "920603"},
        {SetRoomFlagsRequest{SetRoomFlagsRequest::OPEN, false, true}, "940701c2c3"},
        {SetPropertiesRequest{PROPS}, "920896a16205a178ad6b65795f67616d6553746174650204"},
        {RpcRequest{RpcTarget::Player, 4, 1001, "RPCTakeDamage", values},
         "96090704cd03e9ad52504354616b6544616d6167659e00c301ccc802d2fffeee9003d3ffffff000000000004ca402000000"
         "5a368c3a90693ca3f800000cac0000000ca40600000"},
        {RemoveBufferedRequest{RemoveBufferedRequest::Kind::Player, 2}, "930a0102"},
        {InstantiateRequest{2001, "Human", {1, 2, 3}, {0, 0.7F, 0, 0.7F}, {int32_t{5}}},
         "960bcd07d1a548756d616e93ca3f800000ca40000000ca4040000094ca00000000ca3f333333ca00000000ca3f333333920"
         "205"},
        {DestroyRequest{2001}, "920ccd07d1"},
        {StateRequest{2001, 4000000000U, {Vec3{1, 2, 3}, 0.5F}},
         "940dcd07d1ceee6b2800940693ca3f800000ca40000000ca4040000004ca3f000000"},
        {StateRequest{127, 128, widths},
         "940d7fcc80dc001002ccc802cd9c4002d09c02d1fc1802ce0001117002d0df03cf000001000000000003e0"},
        {PingRequest{-5}, "920efb"},
        {SetNicknameRequest{"ab"}, "920fa26162"},
        {JoinOrCreateRandomRequest{"0042", 6, true}, "9410a43030343206c3"},
        {JoinOrCreateRandomRequest{}, "9410a000c2"},
    };
    MessageDecoder decoder;
    std::string error;
    for (const ClientCase& c : clientCases) {
        const std::vector<uint8_t> bytes = EncodeMessage(c.message);
        EXPECT_EQ(Hex(bytes), c.hex);
        EXPECT_EQ(EncodedSize(c.message), bytes.size()) << c.hex;
        ClientMessage decoded;
        EXPECT_TRUE(decoder.Decode(bytes, decoded, error) && decoded == c.message) << c.hex << error;
    }
    struct ServerCase {
        ServerMessage message;
        const char* hex;
    };
    const std::vector<ServerCase> serverCases{
        {WelcomeEvent{"u-1", "eu", 123456789, "0123456789abcdef0123456789abcdef"},
         "9540a3752d31a26575ce075bcd15d9203031323334353637383961626364656630313233343536373839616263646566"},
        {OperationFailedEvent{Operation::JoinRandom, error_code::NO_RANDOM_ROOM_FOUND, "none"},
         "944102cd7ff8a46e6f6e65"},
        {OperationFailedEvent{Operation::JoinOrCreateRandom, error_code::ROOM_NAME_EXISTS, "taken"},
         "944110cd7ffea574616b656e"},
        {OperationFailedEvent{Operation::SetNickname, -6, std::string(40, 'x')},
         "94410ffad92878787878787878787878787878787878787878787878787878787878787878787878787878787878"},
        {JoinedRoomEvent{"0042", 6, true, false, true, 2, 1, 99, {PlayerInfo{1, "a", "", true, {}}, player}},
         "9a42a43030343206c3c2c3020163929501a161a0c3909502a162a3752d32c296a16205a178ad6b65795f67616d65537461"
         "74650204"},
        {LeftRoomEvent{}, "9143"},
        {PlayerJoinedEvent{player}, "92449502a162a3752d32c296a16205a178ad6b65795f67616d6553746174650204"},
        {PlayerLeftEvent{2, true, 3}, "944502c303"},
        {PlayerLeftEvent{-2147483647 - 1, false, 2147483647}, "9445d280000000c2ce7fffffff"},
        {MasterChangedEvent{3}, "924603"},
        {RoomFlagsEvent{false, true}, "9347c2c3"},
        {PropertiesEvent{2, PROPS}, "93480296a16205a178ad6b65795f67616d6553746174650204"},
        {RpcEvent{2, 77, 5, "RPCSendChat", values},
         "9649024d05ab52504353656e64436861749e00c301ccc802d2fffeee9003d3ffffff000000000004ca4020000005a368c3a"
         "90693ca3f800000cac0000000ca40600000"},
        {InstantiatedEvent{2, 78, 2001, "Dino", {1, 2, 3}, {0, 0, 0, 1}, {std::string("s")}},
         "984a024ecd07d1a444696e6f93ca3f800000ca40000000ca4040000094ca00000000ca00000000ca00000000ca3f8000009"
         "20"
         "5a173"},
        {DestroyedEvent{2001, 79}, "934bcd07d14f"},
        {StateEvent{2, 80, 2001, 7, {Vec3{}}}, "964c0250cd07d107920693ca00000000ca00000000ca00000000"},
        {PongEvent{1, 2}, "934d0102"},
        {KickedEvent{DisconnectCause::ProtocolViolation, "big"}, "934e04a3626967"},
        {RedirectEvent{20101, "0427"}, "944fcd4e85a430343237a0"},
        {RedirectEvent{20101, "0427", "10.0.0.7"}, "944fcd4e85a430343237a831302e302e302e37"},
        {RoomPlayersEvent{{player}}, "9250919502a162a3752d32c296a16205a178ad6b65795f67616d6553746174650204"},
        // A pong and a master change, each whole as a byte string.
        {BundleEvent{{{0x93, 0x4d, 0x01, 0x02}, {0x92, 0x46, 0x03}}}, "925192c404934d0102c403924603"},
    };
    for (const ServerCase& c : serverCases) {
        const std::vector<uint8_t> bytes = EncodeMessage(c.message);
        EXPECT_EQ(Hex(bytes), c.hex);
        EXPECT_EQ(EncodedSize(c.message), bytes.size()) << c.hex;
        ServerMessage decoded;
        EXPECT_TRUE(decoder.Decode(bytes, decoded, error) && decoded == c.message) << c.hex << error;
    }
}

// Messages filled to every limit reach the largest size exactly, so the bound is neither short nor loose.
TEST(MessageCodec, TheLargestSizeIsReachedAtTheLimits) {
    // The limits are small enough to fill, yet lie past the shorter string headers: 40 bytes need
    // a header of two bytes and 300 bytes one of three, so the bound must count header growth as
    // well.
    const WireLimits limits{.maxMessageBytes = 1 << 20,
                            .maxNameBytes = 40,
                            .maxTextBytes = 300,
                            .maxValues = 3,
                            .maxProperties = 2,
                            .maxPlayers = 2};
    const std::string name(limits.maxNameBytes, 'n');
    const Value text = std::string(limits.maxTextBytes, 't');
    // The lowest value takes the widest form, five bytes where a small number takes one; the bound
    // is not reached without it.
    const int32_t low = std::numeric_limits<int32_t>::min();
    // The two keys are equally long but differ in their letter, so they stay two entries. The
    // player comes to 784 bytes: array header 1, actor 5, two names at 42, flag 1, properties
    // header 1, and two properties at 42 + 1 + 303.
    const PlayerInfo player{low, name, name, true, {{name, text}, {std::string(40, 'm'), text}}};
    const JoinedRoomEvent joined{
        name, 255, true, true, true, low, low, std::numeric_limits<int64_t>::min(), {player, player}};
    // Parentheses make maxValues copies of text. The call comes to 968 bytes: header, type, target
    // and values header at 1 each, two integers at 5, the name at 42, and three values at 304 (tag
    // 1, string header 3, text 300).
    const RpcRequest call{RpcTarget::Player, low, low, name, ValueList(limits.maxValues, text)};
    const ServerMessage failed{
        OperationFailedEvent{Operation::SetNickname, low, std::get<std::string>(text)}};

    EXPECT_EQ(EncodeMessage(ServerMessage{joined}).size(), LargestEncodedSize(ServerMessage{joined}, limits));
    EXPECT_EQ(EncodeMessage(ClientMessage{call}).size(), LargestEncodedSize(ClientMessage{call}, limits));
    EXPECT_EQ(EncodeMessage(failed).size(), LargestEncodedSize(failed, limits));
    EXPECT_EQ(EncodedSize(player), LargestEncodedSize(PlayerInfo{}, limits));
    // The values held do not matter, only their kind.
    EXPECT_EQ(LargestEncodedSize(ServerMessage{JoinedRoomEvent{}}, limits),
              LargestEncodedSize(ServerMessage{joined}, limits));
}

// Converts a plain request to ClientMessage, which selects the client overload of EncodeMessage.
// The cases below count on the encoder writing what it is given, such as a 65-byte name, and
// leaving the limits to the decoder.
std::vector<uint8_t> Encoded(const ClientMessage& m) {
    return EncodeMessage(m);
}

TEST(MessageCodec, RefusesHostileBytes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ValueList tooMany(33, Value{int32_t{1}});
    std::vector<uint8_t> withTrailing = Encoded(PingRequest{5});
    withTrailing.push_back(0x00);
    // Each text is shorter than the 1025 bytes refused further down, so the limit on the whole
    // message has to catch this one: 8 bytes of frame and five values at 1004 make 5028.
    std::vector<uint8_t> oversized =
        Encoded(RpcRequest{RpcTarget::All,
                           0,
                           1,
                           "x",
                           {std::string(1000, 'a'), std::string(1000, 'a'), std::string(1000, 'a'),
                            std::string(1000, 'a'), std::string(1000, 'a')}});
    // 0x91 is an array of one item and the final 0x00 fills the innermost, so the bytes are
    // complete and cannot be refused for ending early.
    std::vector<uint8_t> deep(100, 0x91); // arrays nested a hundred deep
    deep.push_back(0x00);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Several rows are well-formed MessagePack that is wrong only for this protocol. 0x43 is a
    // real type, LeftRoomEvent, but no ClientMessage; target 8 is one past Player, which is 7; a
    // value list of one item has a tag without content; tag 4 takes a four-byte float, not the
    // eight bytes of cb. The two headers with huge lengths sit in messages of five and seven
    // bytes, so a claimed length has to be held against the bytes present.
    const std::vector<Case> cases{
        {"empty", {}},
        {"not an array", {0x05}},
        {"no type", {0x90}},
        {"unknown type", {0x91, 0x63}},
        {"server type from a client", {0x91, 0x43}},
        {"trailing bytes", withTrailing},
        {"truncated", {0x93, 0x09, 0x05}},
        {"missing field", {0x91, 0x0e}},
        {"extra field", {0x93, 0x0e, 0x05, 0x05}},
        {"text where an integer belongs", {0x92, 0x0e, 0xa1, 'x'}},
        {"float where an integer belongs", {0x92, 0x0c, 0xca, 0, 0, 0, 0}},
        {"integer out of range", {0x92, 0x06, 0xcf, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
        {"enum out of range", {0x96, 0x09, 0x08, 0x00, 0x01, 0xa1, 'x', 0x90}},
        {"a map where an array belongs", {0x81, 0x00, 0x00}},
        {"array header claiming 4 billion items", {0xdd, 0xff, 0xff, 0xff, 0xff}},
        {"string header longer than the message", {0x92, 0x0f, 0xdb, 0x7f, 0xff, 0xff, 0xff}},
        {"nested a hundred deep", deep},
        {"odd value layout", {0x96, 0x09, 0x05, 0x00, 0x01, 0xa1, 'x', 0x91, 0x02}},
        {"unknown value tag", {0x96, 0x09, 0x05, 0x00, 0x01, 0xa1, 'x', 0x92, 0x09, 0x00}},
        {"float64 value",
         {0x96, 0x09, 0x05, 0x00, 0x01, 0xa1, 'x', 0x92, 0x04, 0xcb, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"not-a-number position", Encoded(InstantiateRequest{1001, "Human", {nan, 0, 0}, {}, {}})},
        {"infinite value", Encoded(StateRequest{1001, 1, {std::numeric_limits<float>::infinity()}})},
        {"invalid UTF-8", Encoded(SetNicknameRequest{"\xff\xfe"})},
        {"overlong UTF-8", Encoded(SetNicknameRequest{"\xc0\xaf"})},
        {"name too long", Encoded(JoinRoomRequest{std::string(65, 'r')})},
        {"text too long", Encoded(RpcRequest{RpcTarget::All, 0, 1, "x", {std::string(1025, 't')}})},
        {"too many values", Encoded(RpcRequest{RpcTarget::All, 0, 1, "x", tooMany})},
        {"empty property key", Encoded(SetPropertiesRequest{{{"", true}}})},
        {"oversized message", oversized},
    };
    MessageDecoder decoder;
    for (const Case& c : cases) {
        ClientMessage decoded;
        // Fresh for each case, so a non-empty text proves that this very refusal gave a reason.
        std::string error;
        EXPECT_FALSE(decoder.Decode(c.bytes, decoded, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // The decoder is fine afterwards.
    ClientMessage decoded;
    std::string error;
    EXPECT_TRUE(decoder.Decode(Encoded(PingRequest{1}), decoded, error)) << error;
}

// A connect keeps [type, version, ...] in every version, so a peer of another version is told why it is
// turned away instead of being dropped for bytes the decoder does not know.
TEST(MessageCodec, AConnectOfAnotherVersionDecodesToItsVersionAlone) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool decodes;
        // Compared only in rows that decode; the 0 in the refused rows is not read.
        uint16_t version;
    };
    // The first row has seven items where the current connect has eight, and decodes because its
    // version differs; seven items under PROTOCOL_VERSION are refused. cd 0100 is 256, so the
    // version is read as a full 16-bit number, and 65536 is the first value too large for it.
    const std::vector<Case> cases{
        {"first release", {0x97, 0x01, 0x01, 0xa1, '1', 0xa0, 0xa1, 'n', 0xa0, 0xc2}, true, 1},
        {"a later version with other fields", {0x93, 0x01, 0xcd, 0x01, 0x00, 0x90}, true, 256},
        {"this version with a field missing",
         {0x97, 0x01, PROTOCOL_VERSION, 0xa1, '1', 0xa0, 0xa1, 'n', 0xa0, 0xc2},
         false,
         0},
        {"a version beyond 16 bits", {0x92, 0x01, 0xce, 0x00, 0x01, 0x00, 0x00}, false, 0},
        {"a version that is no integer", {0x92, 0x01, 0xa1, '2'}, false, 0},
    };
    MessageDecoder decoder;
    for (const Case& c : cases) {
        ClientMessage decoded;
        std::string error;
        ASSERT_EQ(decoder.Decode(c.bytes, decoded, error), c.decodes) << c.what;
        if (!c.decodes) continue;
        // The other fields keep their defaults: the "n" in the first row's bytes must not be
        // carried over into the decoded message.
        ConnectRequest expected;
        expected.protocolVersion = c.version;
        EXPECT_EQ(decoded, ClientMessage{expected}) << c.what;
    }
}

// What may not appear in a name: one line must not pass for several, nor for someone else's.
TEST(MessageCodec, ControlCharactersInNames) {
    struct Case {
        const char* text;
        bool control;
    };
    // The outcome hangs on the whole character, not on its lead bytes: c2 a0 passes while c2 85
    // does not, and e2 80 8d, which joins emoji, passes while e2 80 8f, two code points on, does
    // not.
    const Case cases[] = {
        {"Player42", false},
        {"\xeb\xac\xb4\xec\x96\xb4\xec\x9b\xa8\xec\x9d\xb4\xed\x81\xac", false}, // Korean
        {"caf\xc3\xa9 \xc2\xa0no-break", false},
        {"family \xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9", false}, // joined emoji stay
        {"tab\t", true},
        {"new\nline", true},
        {"del\x7f", true},
        {"next line \xc2\x85", true},
        {"line separator \xe2\x80\xa8", true},
        {"paragraph separator \xe2\x80\xa9", true},
        {"right-to-left override \xe2\x80\xae", true},
        {"right-to-left mark \xe2\x80\x8f", true},
        {"isolate \xe2\x81\xa6", true},
        {"arabic letter mark \xd8\x9c", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasControlCharacters(c.text), c.control) << c.text;
    }
    EXPECT_TRUE(HasControlCharacters(std::string_view("nul\0inside", 11)));
}

TEST(MessageCodec, DuplicatePropertyKeysAreRefused) {
    // [8, ["k", tag bool, true, "k", tag bool, false]]
    const std::vector<uint8_t> bytes{0x92, 0x08, 0x96, 0xa1, 'k', 0x00, 0xc3, 0xa1, 'k', 0x00, 0xc2};
    MessageDecoder decoder;
    ClientMessage decoded;
    std::string error;
    EXPECT_FALSE(decoder.Decode(bytes, decoded, error));
    // The exact text shows that the repeated key caused the refusal, not a slip in the
    // hand-written layout.
    EXPECT_EQ(error, "duplicate property key");
}

} // namespace
} // namespace moorwake::netsvc
