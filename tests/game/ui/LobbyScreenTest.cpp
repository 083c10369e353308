// The boot chooser, the lobby and its popups as state: what each press, key and failure puts on screen.
#include "../boot/BootFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SystemLinks.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTree.h"
#include "game/boot/DataPool.h"
#include "game/boot/Init.h"
#include "game/scenes/BootChooser.h"
#include "game/scenes/LobbyProfileView.h"
#include "game/ui/lobby/LobbyUiMgr.h"
#include "game/ui/lobby/NoticePanel.h"
#include "game/ui/lobby/OptionCanvas.h"
#include "game/ui/lobby/Popups.h"

#include <gtest/gtest.h>

using namespace moorwake;
using game::LanguageCode;
using game::PopupType;

namespace {
// Holds one run of the game on a data directory, with helpers that find objects by name, press
// buttons, send keys and step frames. A test loads a scene through World(), lets time pass with
// Frames or RunUntil, then reads components back as plain state. Two clients built one after the
// other on the same directory play a first start and a later one.
struct Client {
    // A client on its own fresh data directory, or on a given one that outlives it (a later start).
    explicit Client(game::AppConfig cfg = {}) : Client(std::move(cfg), testkit::FreshDir("ui-lobby")) {
        // Set in the body because a delegating constructor cannot initialise members as well; the
        // constructor it calls has left owned at false.
        owned = true;
    }
    // dir is declared before game and so is built first: game is given the member, not the
    // parameter that was just moved from.
    Client(game::AppConfig cfg, std::filesystem::path at) : dir(std::move(at)), game(dir, std::move(cfg)) {}
    ~Client() {
        // A directory passed in stays on disk, so a later client can read what this one saved; the
        // test that made it removes it.
        if (owned) std::filesystem::remove_all(dir);
    }
    engine::World& World() { return *game.world; }
    // Both checks print the searched name, so a failure tells which object of the screen is
    // concerned.
    template <typename T> T& Get(const std::string& name) {
        engine::GameObject* object = World().Find(name);
        EXPECT_NE(object, nullptr) << name;
        T* c = object != nullptr ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    bool Press(const std::string& name) { return Get<engine::Button>(name).Press(); }
    // Each step is a fixed sixtieth of a second, so 60 frames are one second of game time however
    // fast the test runs.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            World().Step(1.0 / 60.0);
    }
    // The key is filed under the frame after the current one and that frame is then run, so its
    // effect can be checked as soon as this returns.
    void Key(engine::UiKey key) {
        engine::UiInput::Of(World()).Press(key, World().GetTime().frameCount + 1);
        Frames(1);
    }
    std::string Alias(const char* alias) { return game::Services(World()).Data().GetClientAliasData(alias); }
    // A missing manager or a type it does not hold counts as not shown, so a false result does not
    // prove that the popup exists.
    bool Shown(PopupType type) {
        auto* popups = World().FindComponent<game::PopupMgr>();
        return popups != nullptr && popups->GetPopup(type) != nullptr && popups->GetPopup(type)->IsShown();
    }
    bool ToLobby() {
        // The comma expression runs two more frames once the lobby is active and yields true; on a
        // timeout && skips it and the result is false.
        return game.RunUntil([&] { return World().ActiveSceneName() == "Lobby"; }, 3000) && (Frames(2), true);
    }
    std::filesystem::path dir;
    testkit::GameWorld game;
    bool owned = false;
};

// With the language confirmed by the configuration, the boot passes the chooser without a key, so
// a test can go straight to the lobby.
game::AppConfig English() {
    game::AppConfig cfg;
    cfg.autoConfirmLanguage = "eng";
    return cfg;
}
} // namespace

TEST(BootChooserScreen, ArrowKeysChooseEnterConfirmsAndTheChoiceIsKept) {
    // Both clients below are given this directory, so neither deletes it and the second finds the
    // choice of the first.
    auto dir = testkit::FreshDir("ui-boot");
    {
        Client c({}, dir);
        c.World().LoadScene("Boot");
        auto* chooser = c.World().FindComponent<game::BootChooser>();
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(c.game.RunUntil([&] { return chooser->languageChooserShown; }, 600));
        EXPECT_TRUE(chooser->chooserPanel->ActiveSelf());
        EXPECT_EQ(c.Get<engine::Text>("Language_thTxt").text, "ไทย"); // each name in its own script
        EXPECT_EQ(c.Get<engine::Text>("LanguageTitle").text, "Choose Your Language");
        // Counted from 0, eng is place 0 and kor 1; five to a row makes Down a move of five, to vi
        // at 6, and Left then ends on th at 5.
        c.Key(engine::UiKey::Right); // eng -> kor
        c.Key(engine::UiKey::Down);  // five to a row: kor -> vi
        c.Key(engine::UiKey::Left);  // vi -> th
        EXPECT_EQ(c.game.Statics().LanguageHeader(), LanguageCode::th);
        EXPECT_TRUE(c.Get<engine::Toggle>("Language_th").IsOn());
        EXPECT_EQ(c.Get<engine::Text>("LanguageTitle").text, "เลือกภาษาของคุณ"); // the screen follows at once
        engine::UiInput::Of(c.World()).canvasSize = {1080, 2340};              // upright: two to a row
        c.Key(engine::UiKey::Up);
        EXPECT_EQ(c.game.Statics().LanguageHeader(), LanguageCode::ms); // th is the sixth: ms sits above it
        // Back from place 3 to place 5, so that th is what Submit confirms and what the second
        // start has to find.
        c.Key(engine::UiKey::Down);
        engine::UiInput::Of(c.World()).canvasSize = {1920, 1080};
        c.Frames(30);
        EXPECT_EQ(c.World().ActiveSceneName(), "Boot"); // nothing goes on before the confirmation
        c.Key(engine::UiKey::Submit);
        ASSERT_TRUE(c.ToLobby());
    }
    // The first client has ended with its block. This one gets no language from its configuration
    // and no key, so the saved choice has to take it past the chooser.
    Client next({}, dir);
    next.World().LoadScene("Boot");
    ASSERT_TRUE(next.ToLobby());
    EXPECT_EQ(next.game.Statics().LanguageHeader(), LanguageCode::th);
    EXPECT_EQ(next.Get<engine::Text>("RandomMatchBtnTxt").text, "จับคู่ด่วน");
    std::filesystem::remove_all(dir);
}

TEST(BootChooserScreen, TheUpdatePromptReplacesTheChooserAndOpensTheStore) {
    Client c;
    c.World().LoadScene("Boot");
    auto* init = c.World().FindComponent<game::Init>();
    auto* chooser = c.World().FindComponent<game::BootChooser>();
    ASSERT_TRUE(c.game.RunUntil([&] { return chooser->languageChooserShown; }, 600));
    // Raised by hand, in place of a version check that finds a newer release.
    init->OnFindNewVersion.Invoke();
    EXPECT_FALSE(chooser->chooserPanel->ActiveSelf());
    EXPECT_TRUE(chooser->updatePanel->ActiveSelf());
    c.Key(engine::UiKey::Submit); // the chooser's keys are gone with it
    EXPECT_EQ(c.World().ActiveSceneName(), "Boot");
    ASSERT_TRUE(c.Press("UpdateStoreBtn"));
    // Opened() lists the links asked for. Comparing the whole list also proves that the one press
    // opened one link and that nothing before it opened another.
    EXPECT_EQ(engine::SystemLinks::Of(c.World()).Opened(),
              std::vector<std::string>{"market://details?id=com.moorwake.game"});
}

TEST(LobbyProfile, LevelAndProgressFromTheLevelTable) {
    // Each row is a level and the experience at which it starts.
    const game::LevelRows rows{{1, 0}, {2, 100}, {3, 250}};
    struct Case {
        int32_t exp;
        int32_t level;
        int percent;
    };
    // The cases sit on and just below the thresholds. 175 is 75 of the 150 points between 100 and
    // 250, hence 50 percent. From the last row's 250 on, the level is given as 99 with a full bar,
    // not as 3.
    for (const Case k : {Case{0, 1, 0}, Case{99, 1, 99}, Case{100, 2, 0}, Case{175, 2, 50},
                         Case{250, 99, 100}, Case{9000, 99, 100}}) {
        EXPECT_EQ(game::GetNowLevel(rows, k.exp), k.level) << k.exp;
        // The cast drops the fraction, so progress is compared in whole percent.
        EXPECT_EQ(static_cast<int>(game::GetNowLVProgress(rows, k.exp) * 100.0f), k.percent) << k.exp;
    }
}

TEST(LobbyProfile, TheScreenShowsLevelBarCornAndTheRewardCountingUp) {
    Client c(English());
    c.World().LoadScene("Boot");
    ASSERT_TRUE(c.ToLobby());
    auto& s = c.game.Statics();
    // 155 is 55 points into the 110 between the two rows, which gives the 50% and the 0.5 fill
    // checked below.
    s.SetEXP(155); // shipped rows: level 2 from 100, level 3 from 210
    s.SetCorn(1234);
    // No frame has run since the setters, so the labels have to follow the change itself and not a
    // later update.
    EXPECT_EQ(c.Get<engine::Text>("LevelTxt").text, "Lv.2");
    EXPECT_EQ(c.Get<engine::Text>("ExpProgressTxt").text, "50%");
    EXPECT_FLOAT_EQ(c.Get<engine::Image>("ExpBarFill").fillAmount, 0.5f);
    EXPECT_EQ(c.Get<engine::Text>("CornTxt").text, "1234");
    EXPECT_EQ(c.Get<engine::Text>("CornCaption").text, c.Alias("RESULT_CORN"));

    s.OnRewardReceive.Invoke(250);
    EXPECT_TRUE(c.Shown(PopupType::Lobby_Reward));
    // The amount counts up over time; after 90 frames, a second and a half, it must have reached
    // the full 250.
    c.Frames(90);
    EXPECT_EQ(c.Get<engine::Text>("RewardContentTxt").text, "+250");

    // The nickname is stored exactly as typed, an empty one too.
    auto& field = c.Get<engine::InputField>("NicknameIF");
    field.SetText("");
    ASSERT_TRUE(c.Press("NicknameSubmitBtn"));
    EXPECT_EQ(s.Nickname(), "");
    // The field was emptied above, so the inserted text is its whole content. The space inside
    // must survive the submit.
    field.InsertText("모어 웨이크");
    ASSERT_TRUE(c.Press("NicknameSubmitBtn"));
    EXPECT_EQ(s.Nickname(), "모어 웨이크");
    EXPECT_EQ(c.Get<engine::Text>("NicknameTxt").text, "모어 웨이크");
}

TEST(LobbyNotices, EveryFailureShowsItsNoticeOverTheOtherPanels) {
    game::AppConfig cfg = English();
    // Declared before the client because the configuration holds a reference to it, so it outlives
    // every call. It stays false for the whole test.
    bool online = false;
    cfg.internetReachable = [&online] { return online; };
    Client c(std::move(cfg));
    c.World().LoadScene("Boot");
    ASSERT_TRUE(c.ToLobby());
    auto* ui = c.World().FindComponent<game::LobbyUiMgr>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->noticePanel);
    auto& title = *ui->noticePanel->titleTxt;
    auto& content = *ui->noticePanel->contentTxt;

    // Offline: the matchmaking button's own path reports it.
    ASSERT_TRUE(c.Press("RandomMatchBtn"));
    EXPECT_TRUE(c.Shown(PopupType::Lobby_Notice));
    EXPECT_EQ(title.text, c.Alias("NOTICE_TITLE_ERROR"));
    EXPECT_EQ(content.text, c.Alias("NOTICE_CONTENT_INTERNET_DISCONNECTED"));
    // The failed attempt must not leave the wait on screen beside its notice.
    EXPECT_FALSE(c.Shown(PopupType::Lobby_Progress));
    ASSERT_TRUE(c.Press("NoticeOkBtn"));
    EXPECT_FALSE(c.Shown(PopupType::Lobby_Notice));

    // The connection manager's other failures come the same way; each replaces an open options popup.
    for (const char* key : {"NOTICE_CONTENT_ROOM_NAME_EMPTY", "NOTICE_CONTENT_ROOM_NOT_EXIST",
                            "NOTICE_CONTENT_ROOM_IS_FULL", "NOTICE_CONTENT_SERVER_IS_FULL"}) {
        ASSERT_TRUE(c.Press("OptionBtn"));
        // Plays a request that started and then failed: the wait comes and goes while the options
        // are open, and the notice follows.
        ui->ShowProgress(true);
        ui->ShowProgress(false);
        ui->ShowNotice(c.Alias("NOTICE_TITLE_ERROR"), c.Alias(key));
        EXPECT_TRUE(c.Shown(PopupType::Lobby_Notice)) << key;
        EXPECT_FALSE(c.Shown(PopupType::Option)) << key;
        EXPECT_EQ(content.text, c.Alias(key));
        // The check above looks the text up the same way on both sides and would also pass if the
        // lookup gave back the bare key; this one rules that out.
        EXPECT_NE(content.text, key) << "the table has a text for it";
        ASSERT_TRUE(c.Press("NoticeOkBtn"));
    }
}

TEST(LobbyPopups, TheBackKeyClosesTheTopPopupNeverTheWaitAndOtherwiseAsksToQuit) {
    Client c(English());
    c.World().LoadScene("Boot");
    ASSERT_TRUE(c.ToLobby());
    // The quit popup is fetched by its object name and asked directly, while the other popups here
    // are checked by type through Shown.
    auto& quit = c.Get<game::PopupLobbyQuit>("QuitPopup");
    c.Key(engine::UiKey::Back);
    EXPECT_TRUE(quit.IsShown());
    c.Key(engine::UiKey::Back);
    EXPECT_FALSE(quit.IsShown());

    ASSERT_TRUE(c.Press("OptionBtn"));
    EXPECT_TRUE(c.Shown(PopupType::Option));
    c.Key(engine::UiKey::Back);
    EXPECT_FALSE(c.Shown(PopupType::Option));
    // One press does one thing: the Back that closed the options must not go on to ask about
    // quitting.
    EXPECT_FALSE(quit.IsShown());

    auto& ui = c.Get<game::LobbyUiMgr>("LobbyUiMgr");
    ui.ShowProgress(true);
    c.Key(engine::UiKey::Back);
    EXPECT_TRUE(c.Shown(PopupType::Lobby_Progress));
    EXPECT_FALSE(quit.IsShown());
    // While the wait is shown its dimmed layer takes every press: no second request can start.
    engine::UiTree tree;
    // The layout is built here for a given canvas size, so what a press would hit can be asked
    // without a window.
    tree.Rebuild(c.World(), {1920, 1080});
    const engine::UiElement* random = tree.Find(*c.World().Find("RandomMatchBtn"));
    ASSERT_NE(random, nullptr);
    // Copied out as a plain point, so it can be used again after the tree is rebuilt.
    const engine::Vec2 centre{random->area.x + random->area.width / 2,
                              random->area.y + random->area.height / 2};
    EXPECT_TRUE(tree.HitTest(centre).Empty());
    ui.ShowProgress(false);
    EXPECT_FALSE(c.Shown(PopupType::Lobby_Progress));
    // The tree keeps the layout of its last Rebuild, so hiding the wait shows in HitTest only
    // after another one.
    tree.Rebuild(c.World(), {1920, 1080});
    EXPECT_FALSE(tree.HitTest(centre).Empty());

    // The options' quit button asks first; yes ends the run.
    ASSERT_TRUE(c.Press("OptionBtn"));
    ASSERT_TRUE(c.Press("OptionQuitBtn"));
    EXPECT_FALSE(c.Shown(PopupType::Option));
    EXPECT_TRUE(quit.IsShown());
    ASSERT_TRUE(c.Press("QuitYesBtn"));
    EXPECT_TRUE(c.World().QuitRequested());
}

TEST(LobbyPopups, TheWaitSpinsATenthOfATurnPerStepAndItsDotsBreathe) {
    Client c(English());
    c.World().LoadScene("Boot");
    ASSERT_TRUE(c.ToLobby());
    auto& ui = c.Get<game::LobbyUiMgr>("LobbyUiMgr");
    ui.ShowProgress(true);
    auto& dots = c.Get<engine::Text>("ProgressDots");
    auto& spinner = c.Get<engine::RectTransform>("ProgressSpinner");
    std::vector<std::string> seen;
    for (int second = 0; second < 8; ++second) {
        // Sampled before stepping, so the eight entries stand for seconds 0 to 7. The pattern
        // repeats every four seconds, and two full rounds are compared.
        seen.push_back(dots.text);
        c.Frames(60);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{".", "..", ".", "", ".", "..", ".", ""}));
    // Eighty steps of -36 degrees would make -2880; the bound asks for more than forty, -1440. The
    // angle has to add up without wrapping at a full turn for this to hold.
    EXPECT_LT(spinner.rotation, -36.0f * 40.0f); // ten steps a second for eight seconds, give or take frames
    // Shown again, both start over.
    ui.ShowProgress(false);
    ui.ShowProgress(true);
    EXPECT_EQ(dots.text, ".");
    // No frame has run since the wait was shown again, so showing it already takes the first step
    // of -36.
    EXPECT_FLOAT_EQ(spinner.rotation, -36.0f);
}

TEST(LobbyPopups, TheFirstPopupOfATypeWins) {
    engine::World world;
    auto& a = world.CreateObject("a").AddComponent<game::Popup>();
    auto& b = world.CreateObject("b").AddComponent<game::Popup>();
    for (game::Popup* p : {&a, &b}) {
        auto& canvas = world.CreateObject("canvas");
        canvas.transform().SetParent(&p->transform());
        // Popups are shown through their canvas, so an inactive one makes both start hidden.
        canvas.SetActive(false);
        p->canvas = canvas.SelfRef();
        p->popupType = PopupType::Skin;
    }
    // The order of this list decides: a stands before b with the same type, so a request for Skin
    // reaches a and leaves b alone.
    auto& mgr = world.CreateObject("mgr").AddComponentWith<game::PopupMgr>([&](game::PopupMgr& m) {
        m.popups = {a.SelfRef<game::Popup>(), b.SelfRef<game::Popup>()};
    });
    mgr.ShowPopup(PopupType::Skin);
    EXPECT_TRUE(a.IsShown());
    EXPECT_FALSE(b.IsShown());
    mgr.ShowPopup(PopupType::Option); // not held: nothing happens
    mgr.HidePopup(PopupType::Skin);
    EXPECT_FALSE(a.IsShown());
}

TEST(LobbyOptions, ControlsWriteTheOptionsAndQualitySetsTheRenderSizeOnSave) {
    Client c(English());
    c.World().LoadScene("Boot");
    ASSERT_TRUE(c.ToLobby());
    auto& s = c.game.Statics();
    ASSERT_TRUE(c.Press("OptionBtn"));
    c.Get<engine::Slider>("VolumeSlider").SetValue(0.25f);
    c.Get<engine::Slider>("SightSlider").SetValue(210.0f);
    EXPECT_FLOAT_EQ(s.Volume(), 0.25f);
    EXPECT_FLOAT_EQ(s.SightSensor(), 210.0f);

    auto& quality = c.Get<engine::Dropdown>("PerformDropdown");
    auto& options = c.Get<game::OptionCanvas>("OptionPopup");
    EXPECT_EQ(quality.options[3], c.Alias("OPTION_GRAPHICS_LOW"));
    quality.SetValue(0);
    ASSERT_TRUE(c.Press("OptionSaveBtn"));
    EXPECT_EQ(options.RenderWidth(), 1920);
    quality.SetValue(3);
    EXPECT_EQ(s.PerformLv(), game::PerfomanceLevel::Low);
    EXPECT_EQ(options.RenderWidth(), 1920); // the render size follows on saving, not on every change
    ASSERT_TRUE(c.Press("OptionBtn"));
    // The cloud buttons show, but this build has no account to save to.
    EXPECT_FALSE(c.Get<engine::Button>("CloudSaveBtn").Interactable());
    ASSERT_TRUE(c.Press("OptionSaveBtn"));
    EXPECT_EQ(options.RenderWidth(), 480);
    EXPECT_EQ(options.RenderHeight(), 270);
    EXPECT_FALSE(c.Shown(PopupType::Option));
    ASSERT_TRUE(c.Press("OptionBtn"));

    // A language chip switches the whole lobby; a region chip in the options moves the lobby's too.
    c.Get<engine::Toggle>("OptionLanguage_kor").SetIsOn(true);
    EXPECT_EQ(s.LanguageHeader(), LanguageCode::kor);
    EXPECT_EQ(c.Get<engine::Text>("CreatePrivateRoomBtnTxt").text, c.Alias("LOBBY_BTN_CREATE_ROOM"));
    EXPECT_EQ(c.Get<engine::Text>("PracticeMatchBtnTxt").text, "연습");
    EXPECT_EQ(c.Get<engine::Text>("OptionServer_euTxt").text, "유럽");
    EXPECT_EQ(quality.options[3], c.Alias("OPTION_GRAPHICS_LOW"));
    c.Get<engine::Toggle>("OptionServer_eu").SetIsOn(true);
    EXPECT_EQ(s.ServerCode(), game::ServerCode::eu);
    EXPECT_TRUE(c.Get<engine::Toggle>("Region_eu").IsOn());
    EXPECT_FALSE(c.Get<engine::Toggle>("Region_best").IsOn());
}

TEST(LobbyOptions, TheLanguageChosenThereIsUsedOnTheNextStartHoweverThePopupIsLeft) {
    for (const bool byBackKey : {false, true}) {
        // A new directory for each pass, so the Korean saved by the first cannot make the second
        // succeed.
        const auto dir = testkit::FreshDir("ui-options-language");
        {
            Client c(English(), dir);
            c.World().LoadScene("Boot");
            ASSERT_TRUE(c.ToLobby());
            ASSERT_TRUE(c.Press("OptionBtn"));
            c.Get<engine::Toggle>("OptionLanguage_kor").SetIsOn(true);
            if (byBackKey)
                c.Key(engine::UiKey::Back);
            else
                ASSERT_TRUE(c.Press("OptionCloseBtn"));
            EXPECT_FALSE(c.Shown(PopupType::Option));
        }
        // The configuration names no language this time, so Korean can only come from what the
        // first client saved over its own confirmed English.
        Client next({}, dir);
        next.World().LoadScene("Boot");
        ASSERT_TRUE(next.ToLobby());
        EXPECT_EQ(next.game.Statics().LanguageHeader(), LanguageCode::kor)
            << (byBackKey ? "back key" : "close");
        std::filesystem::remove_all(dir);
    }
}
