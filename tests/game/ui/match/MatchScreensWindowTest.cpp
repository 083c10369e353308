// The match screens in a real window on SDL's offscreen driver, used by pointer and keys as a player would:
// the chat, the way out of a practice match, the back key, and what the overlay draws.
#include "../../../sim/SimConditions.h"
#include "../../../window/WindowDriver.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/ViewportProjection.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameServices.h"
#include "game/character/CharMovement.h"
#include "game/character/CharSetting.h"
#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/ui/match/GameUICtrl.h"
#include "game/ui/match/NameTags.h"

#include <algorithm>
#include <cmath>
#include <optional>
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

namespace {
bool Shown(sim::SimPeer& peer, const char* layer) {
    const engine::GameObject* obj = peer.World().Find(layer);
    return obj != nullptr && obj->ActiveInHierarchy();
}
} // namespace

TEST(MatchScreensWindowTest, APracticeMatchEndsInTheResultPanelAndLobbyReturnsToTheLobby) {
    sim::SimOptions o;
    o.gameTime = 4;
    sim::SimHarness h(o);
    sim::SimPeer& me = h.AddPeer();
    testkit::WindowDriver ui([&] { h.Step(); });
    std::string why;
    if (!ui.Open(me.World(), 960, 540, &why)) GTEST_SKIP() << "no video here: " << why;
    ui.Frames(3);
    ASSERT_TRUE(ui.Click("PracticeMatchBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return me.InMatchScene() && me.State() == sim::GameState::InGame; }, 30.0));
    ASSERT_TRUE(h.RunUntil([&] { return me.State() == sim::GameState::GameEnd; }, 40.0));
    const game::PlayerList fillers = me.Rules()->State().fillerList; // the next match seats new ones
    ASSERT_TRUE(h.RunUntil([&] { return Shown(me, "GameResultLayer"); }, 20.0)) << "the result of the match";
    // The fillers are on it with the rest, each with the bot mark (the person in the first row or as the
    // T-Rex), and the room waits on the player.
    const game::GameUICtrl& hud = *me.World().FindComponent<game::GameUICtrl>();
    std::vector<std::string> listed{hud.dinoResultNicknameTxt->text};
    for (const auto& row : hud.humanResultPanels)
        if (row.row->ActiveSelf()) listed.push_back(row.nicknameTxt->text);
    EXPECT_EQ(listed.size(), 4U);
    const std::string botMark = game::Services(me.World()).Data().GetClientAliasData("PLAYER_BOT_MARK");
    ASSERT_EQ(fillers.size(), 3U);
    for (const auto& filler : fillers)
        EXPECT_EQ(std::count(listed.begin(), listed.end(), game::NameTagText(filler.nickname, true, botMark)),
                  1)
            << filler.nickname;
    h.RunFor(6.0);
    EXPECT_TRUE(Shown(me, "GameResultLayer"));
    EXPECT_NE(me.State(), sim::GameState::DinoTimer) << "no next match before the player asks";
    EXPECT_NE(me.State(), sim::GameState::InGame);
    ui.Frames(2);
    ASSERT_TRUE(ui.Capture("result.png"));
    ASSERT_TRUE(ui.Click("ResultCloseBtn"));
    EXPECT_TRUE(h.RunUntil([&] { return me.InScene("Lobby") && !me.World().IsLoadingScene(); }, 20.0));
}

// Each press of the back key closes one thing: the private room's code, the large map, then it asks before
// leaving; the question answered "no" stays in the room, "yes" returns to the lobby, where it asks to quit.
TEST(MatchScreensWindowTest, TheBackKeyWalksBackFromAPopupThroughTheLeaveQuestionToTheLobby) {
    sim::SimHarness h;
    sim::SimPeer& me = h.AddPeer();
    testkit::WindowDriver ui([&] { h.Step(); });
    std::string why;
    if (!ui.Open(me.World(), 960, 540, &why)) GTEST_SKIP() << "no video here: " << why;
    ui.Frames(3);
    ASSERT_TRUE(ui.Click("CreatePrivateRoomBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return me.InMatchScene() && Shown(me, "PrivateRoomPopupLayer"); }, 20.0));
    const engine::GameObject* code = me.World().Find("RoomCodePanelTxt");
    EXPECT_EQ(code->GetComponent<engine::Text>()->text, me.Net().Room().name) << "the master sees the code";
    // A friend comes in with the code: the room has the players it needs and waits on its master.
    sim::SimPeer& buddy = h.AddPeer();
    buddy.TypeRoomCode(me.Net().Room().name);
    ASSERT_TRUE(buddy.Press("JoinPrivateRoomBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return buddy.InMatchScene() && me.Net().Room().PlayerCount() == 2; }, 10.0));
    h.RunFor(0.5);
    const auto line = [](sim::SimPeer& p) {
        return p.World().Find("WaitNoticeTxt")->GetComponent<engine::Text>()->text;
    };
    const auto alias = [](sim::SimPeer& p, const char* key) {
        return game::Services(p.World()).Data().GetClientAliasData(key);
    };
    EXPECT_EQ(line(me), alias(me, "TOP_NOTICE_TXT_PRESS_START"));
    EXPECT_EQ(line(buddy), alias(buddy, "TOP_NOTICE_TXT_WAIT_MASTER"));

    ui.Key("Escape");
    EXPECT_FALSE(Shown(me, "PrivateRoomPopupLayer"));
    EXPECT_FALSE(Shown(me, "QuitPopupLayer")) << "one press closes one thing";
    ASSERT_TRUE(ui.Click("MinimapBtn"));
    ASSERT_TRUE(Shown(me, "WideMapImg"));
    ui.Key("Escape");
    EXPECT_FALSE(Shown(me, "WideMapImg"));
    EXPECT_FALSE(Shown(me, "QuitPopupLayer"));

    ui.Key("Escape");
    ASSERT_TRUE(Shown(me, "QuitPopupLayer"));
    ui.Key("Escape");
    EXPECT_FALSE(Shown(me, "QuitPopupLayer"));
    ui.Key("Escape");
    ASSERT_TRUE(Shown(me, "QuitPopupLayer"));
    ASSERT_TRUE(ui.Click("QuitNoBtn"));
    EXPECT_FALSE(Shown(me, "QuitPopupLayer"));
    EXPECT_TRUE(me.InMatchScene());
    ui.Key("Escape");
    ASSERT_TRUE(ui.Click("QuitYesBtn"));
    ASSERT_TRUE(h.RunUntil([&] { return me.InScene("Lobby") && !me.World().IsLoadingScene(); }, 20.0));
    ui.Frames(3);
    ui.Key("Escape");
    EXPECT_TRUE(Shown(me, "QuitPopupLayer")) << "the lobby asks to quit the game";
}

namespace {
int NameTagsShown(sim::SimPeer& peer) {
    int n = 0;
    for (size_t i = 0; i < game::NameTags::LABEL_COUNT; ++i)
        n += Shown(peer, ("NameTagTxt" + std::to_string(i)).c_str()) ? 1 : 0;
    return n;
}
} // namespace

// The bars say what they show, and a name over a character gives way to the screen's panels: the minimap's
// picture is drawn with the world, so a name placed over it would cover it.
TEST(MatchScreensWindowTest, TheBarsCarryTheirIconsAndNoNameIsDrawnOverTheMinimap) {
    sim::SimOptions options;
    options.gameWaitingTime = 1;
    sim::SimHarness h(options);
    auto peers = sim::JoinRandom(h, 2);
    ASSERT_TRUE(h.RunUntil([&] { return sim::AllIn(peers, sim::GameState::InGame); }, 30.0));
    // The human's screen: the T-Rex's would show no human's name at all.
    ASSERT_TRUE(h.RunUntil(
        [&] {
            return std::all_of(peers.begin(), peers.end(),
                               [](sim::SimPeer* p) {
                                   const game::CharHandler* mine = p->Rules()->MyChar();
                                   return mine != nullptr && p->Rules()->DinoChar() != nullptr;
                               }) &&
                   peers[0]->Rules()->MyChar()->IsHuman() != peers[1]->Rules()->MyChar()->IsHuman();
        },
        10.0));
    sim::SimPeer& me = *sim::HumanPeer(peers);
    sim::SimPeer& other = &me == peers[0] ? *peers[1] : *peers[0];
    testkit::WindowDriver ui([&] { h.Step(); });
    std::string why;
    if (!ui.Open(me.World(), 960, 540, &why)) GTEST_SKIP() << "no video here: " << why;
    ui.Frames(3);
    ASSERT_TRUE(ui.Capture("hud-bars.png"));
    for (const auto& [icon, bar] :
         {std::pair{"HungerIcon", "HungerSlider"}, {"StaminaIcon", "StaminaSlider"}}) {
        const engine::UiElement* i = ui.Element(icon);
        const engine::UiElement* b = ui.Element(bar);
        ASSERT_TRUE(i != nullptr && b != nullptr) << icon;
        EXPECT_LE(i->area.x + i->area.width, b->area.x) << icon << " stands before its bar";
        EXPECT_LT(std::abs((i->area.y + i->area.height / 2) - (b->area.y + b->area.height / 2)), 12.0f)
            << icon;
        EXPECT_FALSE(i->text == nullptr || i->text->text.empty()) << icon;
    }
    // Each icon is drawn in its bar's colour: reddish for hunger, teal for stamina.
    const auto count = [&](const char* name, auto&& match) {
        int n = 0;
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 10; ++col)
                n += match(ui.Of(name, 0.05f + 0.1f * row, 0.05f + 0.1f * col)) ? 1 : 0;
        return n;
    };
    EXPECT_GT(count("HungerIcon", [](testkit::Pixel p) { return p.r > 150 && p.r > p.g + 60; }), 3);
    EXPECT_GT(count("StaminaIcon", [](testkit::Pixel p) { return p.g > 120 && p.g > p.r + 40; }), 3);

    // The other player's character stands near, in the open: a name shows only within the viewer's sight.
    ASSERT_TRUE(h.RunUntil(
        [&] { return me.Rules()->MyChar() != nullptr && other.Rules()->MyChar() != nullptr; }, 10.0));
    other.Rules()->MyChar()->Movement()->Teleport(me.Rules()->MyChar()->Position() +
                                                  engine::Vec3(3.0f, 0.5f, 2.0f));
    ui.Frames(30);
    // Every head seen where the middle of the minimap is, then where the middle of the screen is.
    const engine::UiElement* minimap = ui.Element("MinimapBtn");
    ASSERT_NE(minimap, nullptr);
    const engine::Vec2 canvas = ui.Window().Tree().CanvasSize();
    const engine::Vec2 overMinimap((minimap->area.x + minimap->area.width * 0.5f) / canvas.x,
                                   (minimap->area.y + minimap->area.height * 0.5f) / canvas.y);
    auto& projection = me.World().EmplaceService<engine::ViewportProjection>();
    projection.toViewport = [&](engine::Vec3) { return std::optional<engine::Vec2>(overMinimap); };
    ui.Frames(3);
    EXPECT_EQ(NameTagsShown(me), 0);
    projection.toViewport = [](engine::Vec3) {
        return std::optional<engine::Vec2>(engine::Vec2(0.5f, 0.45f));
    };
    ui.Frames(3);
    EXPECT_EQ(NameTagsShown(me), 2) << "away from the panels both names show";
}
