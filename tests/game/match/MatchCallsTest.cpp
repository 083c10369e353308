// Remote-call arguments as they arrive: the declaration reads, widens and checks them, and the chat keeps
// what it shows.
#include "game/match/MatchCalls.h"
#include "game/match/ChatLog.h"

#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

using netsvc::ValueList;

// Checks the layer between a typed call struct and the loose ValueList that travels, in both
// directions. ReadCall gives an optional that stays empty when the count, the kind or the range of
// the arguments does not fit, and WriteCall gives the list a peer receives. The item rows run as a
// parameterized suite through ItemCallArrival, while the plain tests below cover the written
// types, the cleaning of chat text and the line limit of ChatLog.
struct ArrivalCase {
    const char* name;
    ValueList args;
    bool reads;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ArrivalCase; without it a failing row prints as raw bytes.
void PrintTo(const ArrivalCase& c, std::ostream* out) {
    *out << c.name;
}

class ItemCallArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(ItemCallArrival, ReadsOnlyWhatIsInRange) {
    const auto& c = GetParam();
    const auto call = ReadCall<CreateItemToZoneCall>(c.args);
    EXPECT_EQ(call.has_value(), c.reads);
}

// Each refused row breaks one thing only. Group 2 fails where 0 and 1 pass, and type 1 fails where
// 4 and 8 pass.
const ArrivalCase ITEM_CASES[] = {
    {"AsSent", {uint8_t{3}, uint8_t{1}, uint8_t{4}}, true},
    {"WidenedByTheWire", {int32_t{3}, int32_t{0}, int32_t{8}}, true},
    {"GroupOutOfRange", {uint8_t{3}, uint8_t{2}, uint8_t{4}}, false},
    {"TypeBelowTheItems", {uint8_t{3}, uint8_t{1}, uint8_t{1}}, false},
    {"NegativeZone", {int32_t{-1}, uint8_t{1}, uint8_t{4}}, false},
    {"TextForANumber", {std::string("3"), uint8_t{1}, uint8_t{4}}, false},
    {"OneMissing", {uint8_t{3}, uint8_t{1}}, false},
    {"OneTooMany", {uint8_t{3}, uint8_t{1}, uint8_t{4}, uint8_t{0}}, false},
};
// The name becomes part of the test's name, so rows need unique names without spaces.
std::string CaseName(const ::testing::TestParamInfo<ArrivalCase>& c) {
    return c.param.name;
}
INSTANTIATE_TEST_SUITE_P(Cases, ItemCallArrival, ::testing::ValuesIn(ITEM_CASES), CaseName);

TEST(MatchCalls, WritingGivesTheWireTypesTheHandlersOfOlderPeersRead) {
    // The bytes stay those of the calls' first versions: bytes for zone items, int32 and int64 elsewhere.
    EXPECT_EQ(WriteCall(CreateItemToZoneCall{3, 1, 4}), (ValueList{uint8_t{3}, uint8_t{1}, uint8_t{4}}));
    EXPECT_EQ(WriteCall(PermissionRevokeCall{5, 1234}), (ValueList{int32_t{5}, int64_t{1234}}));
    EXPECT_EQ(WriteCall(SetWaitingTimerCall{true}), (ValueList{true}));
    EXPECT_TRUE(WriteCall(StartGameCall{}).empty());
    // State 6 survives the round trip and 7 is refused below, which pins the upper edge. The time
    // may be negative.
    const auto back = ReadCall<PermissionRevokeCall>(WriteCall(PermissionRevokeCall{6, -20}));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->masterGameState, 6);
    EXPECT_EQ(back->timeMilliSec, -20);
    EXPECT_FALSE(ReadCall<PermissionRevokeCall>({int32_t{7}, int64_t{0}}).has_value()); // no such state
}

TEST(MatchCalls, ChatTextLosesItsControlCharactersAndAnOversizedLineIsDropped) {
    // Newline, escape and delete go, but the printable "[2J" after the escape stays.
    const auto line = ReadCall<SendChatCall>({std::string("hi\nthere\x1b[2J\x7f!")});
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->msg, "hithere[2J!");
    EXPECT_EQ(ReadCall<SendChatCall>({std::string("h\xc3\xa9")})->msg, "h\xc3\xa9"); // UTF-8 stays
    // One byte over the limit refuses the whole line; it is not cut to fit.
    EXPECT_FALSE(ReadCall<SendChatCall>({std::string(SendChatCall::MAX_BYTES + 1, 'a')}).has_value());
    EXPECT_FALSE(ReadCall<SendChatCall>({int32_t{1}}).has_value());
}

TEST(MatchCalls, TheChatKeepsOnlyTheLinesItShows) {
    ChatLog chat;
    for (int i = 0; i < 15; ++i)
        chat.Add("line " + std::to_string(i), ColorType::White);
    ASSERT_EQ(chat.Lines().size(), ChatLog::CHAT_LINES);
    EXPECT_EQ(chat.Lines().front().text, "line 3");
    EXPECT_EQ(chat.Lines().back().text, "line 14");
}

} // namespace
} // namespace moorwake::game
