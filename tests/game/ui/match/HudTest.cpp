// The match overlay as state: the clock, the waiting line by match state, the floating and top notices'
// timings, the hunger warnings and the result panel of a win and a loss.
#include "HudFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/DataPool.h"
#include "game/ui/kit/Theme.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/match/ChatPanel.h"

namespace moorwake::game::testing {
namespace {

// The game is booted once and shared by the whole suite, so the clock, notices and panels carry
// over from one test to the next. That is why tests compare with a starting index, wait for old
// notices to end, or close a panel before they finish.
struct HudTest : ::testing::Test {
    static void SetUpTestSuite() { rig = std::make_unique<HudRig>("hud-state"); }
    static void TearDownTestSuite() { rig.reset(); }
    static std::unique_ptr<HudRig> rig;
};
std::unique_ptr<HudRig> HudTest::rig;

TEST_F(HudTest, ClockAndWaitingLineFollowTheMatch) {
    auto& r = *rig;
    const std::string waiting = "Need " + std::to_string(r.gh->MinPlayerCnt()) + " players to start";
    r.hud->OnChangeGameState(GameState::Ready);
    EXPECT_EQ(r.TextOf("WaitNoticeTxt"), waiting);
    EXPECT_TRUE(r.Shown("WaitImg"));
    // The clock shows what the rules write; a running clock takes the waiting mark away.
    r.gh->OnChangeTimerTxt.Invoke("3:10");
    EXPECT_EQ(r.TextOf("TimerTxt"), "3:10");
    EXPECT_FALSE(r.Shown("WaitImg"));

    struct Case {
        GameState state;
        std::string line;
        bool buttons;
    };
    const Case cases[] = {
        {GameState::None, waiting, true},      {GameState::WaitingTimer, "The game is about to start!", true},
        {GameState::DinoTimer, "", false},     {GameState::InGame, "", false},
        {GameState::Spectator, waiting, true}, {GameState::GameEnd, "", false}};
    r.hud->startBtn->SetActive(true);
    for (const auto& c : cases) {
        r.hud->OnChangeGameState(c.state);
        EXPECT_EQ(r.TextOf("WaitNoticeTxt"), c.line) << ToName(c.state);
        EXPECT_EQ(r.Shown("ExitRoomBtn"), c.buttons) << ToName(c.state);
    }
    EXPECT_FALSE(r.Shown("StartGameBtn")) << "a started match hides the private room's start button";

    r.hud->OnChangeUserNum(5);
    EXPECT_EQ(r.TextOf("UserNumTxt"), "5");
    r.gh->OnPermissionRevoke.Invoke();
    EXPECT_EQ(r.TextOf("WaitNoticeTxt"), "This match has already started. Please wait for the next one.");
}

TEST_F(HudTest, FloatingNoticesTakeTurnsAndLeaveAfterFiveSeconds) {
    auto& r = *rig;
    // The index names the slot last used, and a new notice moves it on before writing. Counting
    // from here makes the test independent of how many notices ran earlier.
    const int first = r.hud->MdNoticeIdx();
    for (const char* s : {"one", "two", "three", "four"})
        r.gh->OnShowMDNotice.Invoke(s);
    // The k-th new notice, wrapped around the ring. With four slots and first at 2, the notices
    // land in slots 3, 0, 1 and 2.
    auto slot = [&](int k) {
        return "MDNoticeText" + std::to_string((first + k) % GameUICtrl::NOTICE_SLOTS);
    };
    auto up = [&](int k) { return r.Shown(slot(k).c_str()); };
    EXPECT_TRUE(up(1));
    EXPECT_EQ(r.TextOf(slot(1).c_str()), "one");
    EXPECT_FALSE(up(2));
    // Queued notices come up one by one. The second is up by 1.8 s, the third by 3.6 s and the
    // fourth between 5.1 s and 5.4 s, which puts an even gap between 1.7 s and 1.8 s.
    r.Seconds(1.8f);
    EXPECT_TRUE(up(2));
    EXPECT_EQ(r.TextOf(slot(2).c_str()), "two");
    EXPECT_FALSE(up(3));
    r.Seconds(1.8f);
    EXPECT_EQ(r.TextOf(slot(3).c_str()), "three");
    EXPECT_TRUE(up(1) && up(2) && up(3)) << "three up at 3.6 s";
    r.Seconds(1.5f); // 5.1 s: the first is gone, the fourth not yet up
    EXPECT_FALSE(up(1));
    EXPECT_FALSE(up(4));
    r.Seconds(0.3f);
    EXPECT_TRUE(up(4));
    EXPECT_EQ(r.TextOf(slot(4).c_str()), "four");
    EXPECT_EQ(r.hud->MdNoticeIdx(), first) << "the fourth reuses the ring's slot after the third";
    // Outlasts the fourth notice's five seconds, so the next test starts with no floating notice.
    r.Seconds(6.0f);
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(up(k));
}

TEST_F(HudTest, TopNoticeFadesOverItsLastTwoSecondsAndANewOneCutsIn) {
    auto& r = *rig;
    r.gh->OnShowNotice.Invoke("first", 5.0f);
    EXPECT_TRUE(r.Shown("NoticeBGImg"));
    EXPECT_FLOAT_EQ(r.hud->NoticeAlpha(), 1.0f);
    r.Seconds(1.0f);
    // The second notice cuts in after 1 s and brings its own five seconds. At 2.9 s it has 2.1 s
    // left and is still opaque, while the first would by then have been fading with 1.1 s left.
    r.gh->OnShowAliasNotice.Invoke("TOP_NOTICE_TXT_WIN", 5.0f);
    EXPECT_EQ(r.TextOf("NoticeTxt"), "You win!");
    r.Seconds(2.9f);
    EXPECT_FLOAT_EQ(r.hud->NoticeAlpha(), 1.0f);
    r.Seconds(1.1f); // one second left
    // One second left of a two-second fade gives 1 / 2 = 0.5. A frame changes the alpha by about
    // 0.008, so the tolerance allows some two frames.
    EXPECT_NEAR(r.hud->NoticeAlpha(), 0.5f, 0.02f);
    r.Seconds(1.1f);
    EXPECT_FALSE(r.Shown("NoticeBGImg"));
}

TEST_F(HudTest, HungerWarningsFloatOnceForAHumanOnly) {
    auto& r = *rig;
    r.Seconds(6.0f); // earlier notices are done
    const int before = r.hud->MdNoticeIdx();
    // 20 is low enough to warn a human, so an unmoved index shows that the character decides. The
    // bar still takes the value.
    r.hud->OnChangeHp(CharType::T_Rex, 20.0f);
    r.Seconds(0.1f);
    EXPECT_EQ(r.hud->MdNoticeIdx(), before) << "the T-Rex is not warned";
    EXPECT_FLOAT_EQ(r.hud->Hunger(), 20.0f);
    // Each change gets two seconds, time for a queued notice to float; a moved ring index is a new notice.
    std::vector<std::string> floated;
    // The drop from 100 to 59 gives the first warning and the drop from 58 to 29 the second. 58
    // and 10 lie below a level already crossed, so they must add nothing.
    for (float hp : {100.0f, 59.0f, 58.0f, 29.0f, 10.0f}) {
        const int idx = r.hud->MdNoticeIdx();
        r.hud->OnChangeHp(CharType::Human, hp);
        // Read before the next step, while the index still points at the slot this change has just
        // filled.
        if (r.hud->MdNoticeIdx() != idx)
            floated.push_back(r.hud->mdNoticeTxts[static_cast<size_t>(r.hud->MdNoticeIdx())]->text);
        r.Seconds(2.0f);
    }
    EXPECT_EQ(floated,
              (std::vector<std::string>{"You are getting hungry!", "You are starving! Eat something now!"}));
}

TEST_F(HudTest, StunNoticesByCharacterAndDebuff) {
    auto& r = *rig;
    // Both texts come from the game's data, so a new wording does not break the test. They must
    // differ, or the table could not tell a collision from a stun.
    const std::string stun = Services(r.World()).Data().GetClientAliasData("MD_NOTICE_TXT_STUN");
    const std::string bump = Services(r.World()).Data().GetClientAliasData("MD_NOTICE_TXT_COLLISION");
    ASSERT_NE(stun, bump);
    struct Case {
        CharType who;
        DebuffType what;
        std::string notice; // empty: none
    };
    // A human gets the stun text for a collision and for a slow alike. The T-Rex has its own text
    // for a collision and none for a slow, and no character means no notice.
    const Case cases[] = {{CharType::Human, DebuffType::Stun_Collision, stun},
                          {CharType::Human, DebuffType::Slow, stun},
                          {CharType::T_Rex, DebuffType::Stun_Explosive, stun},
                          {CharType::T_Rex, DebuffType::Stun_Collision, bump},
                          {CharType::T_Rex, DebuffType::Slow, ""},
                          {CharType::None, DebuffType::Stun_Explosive, ""}};
    for (const auto& c : cases) {
        // Lets the gap after the previous notice run out. Otherwise a new one would wait in the
        // queue, the index would stand still and the case would look like no notice.
        r.Seconds(2.0f);
        const int idx = r.hud->MdNoticeIdx();
        r.hud->OnDebuff(c.who, c.what);
        const bool floated = r.hud->MdNoticeIdx() != idx;
        EXPECT_EQ(floated, !c.notice.empty()) << ToName(c.who) << " " << static_cast<int>(c.what);
        if (floated) {
            EXPECT_EQ(r.hud->mdNoticeTxts[static_cast<size_t>(r.hud->MdNoticeIdx())]->text, c.notice);
        }
    }
}

TEST_F(HudTest, KillFlashHoldsTwoSecondsFadesOverTheThirdAndRestartsOnANewKill) {
    auto& r = *rig;
    auto alpha = [&] { return r.hud->killImg->GetComponent<engine::RectTransform>()->alpha; };
    r.gh->OnKillByMyChar.Invoke();
    EXPECT_TRUE(r.Shown("KillImg"));
    r.Seconds(1.0f);
    r.gh->OnKillByMyChar.Invoke(); // a second kill starts over
    // 1.9 s after the second kill the image is still opaque. Counted from the first kill it would
    // be 2.9 s, with the fade almost over.
    r.Seconds(1.9f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    r.Seconds(0.6f);
    // 2.5 s after the second kill is half way through the fading third second. The tolerance is
    // three frames of that fade.
    EXPECT_NEAR(alpha(), 0.5f, 0.05f);
    r.Seconds(0.6f);
    EXPECT_FALSE(r.Shown("KillImg"));
    // A death refills both bars and flashes its own image.
    r.hud->OnChangeHp(CharType::T_Rex, 10.0f);
    r.gh->OnDeathMyChar.Invoke();
    EXPECT_FLOAT_EQ(r.hud->Hunger(), 100.0f);
    EXPECT_TRUE(r.Shown("DieImg"));
    r.Seconds(3.1f);
    EXPECT_FALSE(r.Shown("DieImg"));
}

// A record seen by Moss, with no T-Rex, Fern alive, and Moss and Reed dead. The lists do not
// follow isDead, so a caller who wants Moss alive must replace them, as the win test does.
RewardInfo Result(bool isWin, bool isDead) {
    netsvc::Player me;
    me.nickname = "Moss";
    me.userId = "u1";
    return RewardInfo(isWin, true, isDead, me, 4, {}, {{"Fern", "u2"}}, {{"Moss", "u1"}, {"Reed", "u3"}}, 30,
                      275);
}

TEST_F(HudTest, ResultPanelOfALossListsTheDeadLocalHumanFirst) {
    auto& r = *rig;
    r.hud->ShowResultPanel(Result(false, true));
    EXPECT_TRUE(r.Shown("GameResultLayer"));
    EXPECT_EQ(r.TextOf("WinResultTxt"), "Defeat");
    EXPECT_EQ(r.TextOf("DinoResultNicknameTxt"), "Disconnected") << "no T-Rex in the record";
    EXPECT_EQ(r.hud->dinoResultNicknameTxt->color, theme::EMBER);
    const auto& rows = r.hud->humanResultPanels;
    const std::vector<std::pair<std::string, bool>> want{{"Moss", true}, {"Fern", false}, {"Reed", true}};
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].row->ActiveSelf(), i < want.size()) << i;
        if (i >= want.size()) continue;
        EXPECT_EQ(rows[i].nicknameTxt->text, want[i].first);
        EXPECT_FALSE(rows[i].resultImg->text.empty());
    }
    EXPECT_EQ(rows[0].nicknameTxt->color, GameUICtrl::MY_NICKNAME_COLOR);
    EXPECT_EQ(rows[1].nicknameTxt->color, theme::INK);
    EXPECT_EQ(rows[0].resultImg->text, rows[2].resultImg->text) << "both dead";
    EXPECT_NE(rows[0].resultImg->text, rows[1].resultImg->text) << "alive and dead differ";
    EXPECT_EQ(r.TextOf("ResultEXPTxt"), "30");
    EXPECT_EQ(r.TextOf("ResultCornTxt"), "275");
    EXPECT_FALSE(r.Shown("ResultRewardBtn")) << "no bonus on a loss";
    EXPECT_TRUE(r.Shown("ResultCloseBtn"));
    EXPECT_TRUE(r.Shown("ResultRestartBtn"));
    // A new waiting countdown closes the panel.
    r.hud->OnChangeGameState(GameState::WaitingTimer);
    EXPECT_FALSE(r.Shown("GameResultLayer"));
}

TEST_F(HudTest, ResultPanelOfAWinOffersTheBonusSometimes) {
    auto& r = *rig;
    RewardInfo win = Result(true, false);
    win.humanPlayerAttributeList = {{"Fern", "u2"}, {"Moss", "u1"}};
    win.deadPlayerAttributeList = {{"Reed", "u3"}};
    win.dinoPlayerAttributeList = {{"Rex", "u9"}};
    int offered = 0;
    for (int i = 0; i < 200; ++i) {
        r.hud->ShowResultPanel(win);
        offered += r.Shown("ResultRewardBtn") ? 1 : 0;
    }
    EXPECT_GT(offered, 20);
    EXPECT_LT(offered, 100);
    EXPECT_EQ(r.TextOf("WinResultTxt"), "Victory");
    EXPECT_EQ(r.TextOf("DinoResultNicknameTxt"), "Rex");
    EXPECT_EQ(r.hud->dinoResultNicknameTxt->color, theme::INK);
    const auto& rows = r.hud->humanResultPanels;
    EXPECT_EQ(rows[0].nicknameTxt->text, "Moss");
    EXPECT_EQ(rows[1].nicknameTxt->text, "Fern");
    EXPECT_EQ(rows[2].nicknameTxt->text, "Reed");
    r.hud->rewardBtnObj->SetActive(true);
    EXPECT_EQ(r.TextOf("ResultRestartBtnTxt"), "Play Again");
    EXPECT_EQ(r.TextOf("ResultCloseBtnTxt"), "Lobby");
    EXPECT_EQ(r.TextOf("ResultRewardBtnTxt"), "Triple Reward");
    r.hud->HideResultPanel();
}

TEST_F(HudTest, ChatSendsOncePerDelayAndKeepsTheNewestTwelveLines) {
    auto& r = *rig;
    auto* chat = r.World().FindComponent<ChatPanel>();
    ASSERT_NE(chat, nullptr);
    std::vector<std::string> sent;
    auto sub = chat->OnSendChat.Subscribe([&](const std::string& m) { sent.push_back(m); });
    // An empty line must not start the delay either, or the greeting below would be refused.
    chat->SendChat("");
    EXPECT_TRUE(sent.empty()) << "an empty line is not sent";
    EXPECT_FALSE(chat->IsDelay());
    chat->SendChat("hello there");
    chat->SendChat("too soon");
    EXPECT_EQ(sent, std::vector<std::string>{"hello there"});
    ASSERT_FALSE(chat->Shown().Lines().empty());
    EXPECT_EQ(chat->Shown().Lines().back().text, ChatPanel::WAIT_LINE);
    EXPECT_EQ(chat->Shown().Lines().back().color, ColorType::Red);
    r.Seconds(0.5f);
    chat->SendChat("still too soon"); // refused again; the running delay is not extended
    // 0.5 s + 0.55 s = 1.05 s since the greeting, so the next line goes out. Had the refusal
    // restarted the delay, only 0.55 s of it would have passed.
    r.Seconds(0.55f);
    chat->SendChat("now");
    EXPECT_EQ(sent, (std::vector<std::string>{"hello there", "now"}));

    for (int i = 0; i < 13; ++i)
        chat->CreateChat("line " + std::to_string(i), i == 12 ? ColorType::Yellow : ColorType::White);
    const auto& lines = chat->Shown().Lines();
    ASSERT_EQ(lines.size(), ChatLog::CHAT_LINES);
    EXPECT_EQ(lines.front().text, "line 1");
    EXPECT_EQ(lines.back().text, "line 12");
    // The two bytes are a no-break space in UTF-8. The literal is split because a hex escape takes
    // in every hex digit that follows, so the 1 would otherwise become part of it.
    EXPECT_EQ(chat->chatTexts.front()->text, "line\xC2\xA0"
                                             "1")
        << "spaces do not break a line";
    EXPECT_EQ(chat->chatTexts.back()->color, theme::CORN);
}

} // namespace
} // namespace moorwake::game::testing
