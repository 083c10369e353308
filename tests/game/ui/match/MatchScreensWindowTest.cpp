// The match screens in a real window on SDL's offscreen driver, used by pointer and keys as a player would:
// the chat, the way out of a practice match, the back key, and what the overlay draws.
#include "../../../sim/SimConditions.h"
#include "../../../window/WindowDriver.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "game/match/GameNetworkMgr.h"

#include <algorithm>
#include <string>

using namespace moorwake;

namespace {
// The peer's room log holds the line "<nickname> : <text>" from someone.
bool HasChat(sim::SimPeer& peer, const std::string& text) {
    const auto& lines = peer.Mgr()->Chat().Lines();
    const std::string tail = " : " + text;
    return std::any_of(lines.begin(), lines.end(), [&](const game::ChatLine& l) {
        return l.text.size() > tail.size() && l.text.ends_with(tail);
    });
}

const std::string& FieldText(sim::SimPeer& peer, const char* name) {
    return peer.World().Find(name)->GetComponent<engine::InputField>()->Value();
}
} // namespace

TEST(MatchScreensWindowTest, AChatLineTypedAndSentArrivesOnTheOtherClientWithItsText) {
    sim::SimHarness h;
    auto peers = sim::JoinRandom(h, 2);
    sim::SimPeer& me = *peers[0];
    sim::SimPeer& other = *peers[1];
    testkit::WindowDriver ui([&] { h.Step(); });
    std::string why;
    if (!ui.Open(me.World(), 960, 540, &why)) GTEST_SKIP() << "no video here: " << why;
    ui.Frames(3);

    // Enter sends; the field is empty again and ready for the next line.
    const std::string korean = "안녕하세요 다들 준비됐나요?";
    ASSERT_TRUE(ui.Click("ChatIF"));
    ui.Type(korean);
    EXPECT_EQ(FieldText(me, "ChatIF"), korean);
    ui.Key("Return");
    EXPECT_TRUE(h.RunUntil([&] { return HasChat(other, korean); }, 3.0)) << "Enter";
    EXPECT_TRUE(HasChat(me, korean)) << "the sender sees its own line too";
    EXPECT_EQ(FieldText(me, "ChatIF"), "");

    // The chat button sends what was typed, once the send delay is over.
    h.RunFor(1.5);
    ASSERT_TRUE(ui.Click("ChatIF"));
    ui.Type("see you at the lake");
    ASSERT_TRUE(ui.Click("ChatBtn"));
    EXPECT_TRUE(h.RunUntil([&] { return HasChat(other, "see you at the lake"); }, 3.0)) << "the button";

    // The back key closes the keyboard and sends nothing.
    h.RunFor(1.5);
    ASSERT_TRUE(ui.Click("ChatIF"));
    ui.Type("never sent");
    ui.Key("Escape");
    h.RunFor(1.0);
    EXPECT_FALSE(HasChat(other, "never sent"));
    EXPECT_FALSE(me.World().Find("ChatIF")->GetComponent<engine::InputField>()->Focused());
}
