// The lobby screen: profile, corn, nickname entry, region choice, the three matchmaking buttons with the
// room-code field, and the notice, progress, reward and quit popups.
#include "game/ui/lobby/LobbyScreen.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Spinner.h"
#include "engine/ui/Toggle.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/LobbyProfileView.h"
#include "game/services/AccountLink.h"
#include "game/services/SendEventComp.h"
#include "game/ui/kit/ThemedCanvas.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/lobby/LobbyUiMgr.h"
#include "game/ui/lobby/NoticePanel.h"
#include "game/ui/lobby/OptionCanvas.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/lobby/ReviewPopup.h"
#include "game/ui/lobby/SignInPopup.h"
#include "game/ui/lobby/SkinPopup.h"
#include "game/ui/text/TextAliases.h"

#include <memory>

namespace moorwake::game {

using engine::Vec2;
using kit::At;
using kit::ButtonKind;
using kit::Layout;
using kit::TopBand;
using kit::TopLeft;

namespace {
// A popup: an always-active holder with the popup component, and under it the dimmed layer with its card.
template <typename P = Popup>
P& MakePopup(kit::Kit& ui, engine::World& world, engine::Transform& canvas, PopupType type, const char* name,
             const Layout& card, engine::Image*& cardOut) {
    // The holder stays active because it carries the popup component; showing and hiding concerns
    // the layer beneath it.
    auto& holder = ui.Node(name, &canvas, kit::Fill());
    cardOut = &ui.PopupCard(std::string(name) + "Layer", &holder.transform(), card);
    // The holder was created just above, so its first child is the scrim that PopupCard made.
    // Adding another child before that call would make this pick the wrong object.
    auto& layer = holder.transform().Children().front()->gameObject();
    auto& popup = holder.AddComponentWith<P>([&](P& p) {
        p.popupType = type;
        p.canvas = layer.SelfRef();
    });
    // Popups start hidden. What the caller later adds to the card is therefore built under an
    // inactive layer.
    layer.SetActive(false);
    (void)world;
    return popup;
}

// Raw pointers to components living on the screen's objects. They serve only during the build;
// BuildLobbyScreen turns them into Refs for LobbyProfileView.
struct Profile {
    engine::Text* nick;
    engine::Text* level;
    engine::Image* expFill;
    engine::Text* expPercent;
    engine::Text* corn;
};

Profile BuildProfile(kit::Kit& ui, engine::Transform& canvas) {
    Profile p{};
    // The first placement hangs the card in the top-left corner for landscape, the second centres
    // it at the top for portrait. The other cards pair their layouts in the same way.
    auto& card = ui.Card("ProfileCard", &canvas,
                         Layout(At(Vec2(0, 1), Vec2(40, -40), Vec2(820, 230)),
                                At(Vec2(0.5f, 1), Vec2(0, -40), Vec2(820, 230))));
    auto& t = card.transform();
    auto& badge = ui.Node("LevelBadge", &t, TopLeft(30, 45, 140, 140)).AddComponent<engine::Image>();
    badge.color = theme::TEAL;
    badge.bottomColor = theme::TEAL_DEEP;
    // Half of the badge's 140 side, which makes it a circle.
    badge.cornerRadius = 70.0f;
    badge.borderWidth = 5.0f;
    badge.borderColor = theme::CORN;
    badge.shadow = 12.0f;
    badge.raycastTarget = false;
    p.level = &ui.Label("LevelTxt", &badge.transform(), kit::Fill(10), "Lv.1", theme::HEADING, theme::INK);
    p.level->outlineWidth = 2.0f;
    p.level->outlineColor = theme::OUTLINE;
    p.nick = &ui.Label("NicknameTxt", &t, TopLeft(200, 34, 590, 64), "", theme::HEADING, theme::INK,
                       engine::TextAlignment::Left);
    ui.Icon("ExpIcon", &t, TopLeft(196, 112, 48, 48), theme::icon::STAR, 38, theme::XP);
    // Bar returns the fill and not the well, so this pointer is the part whose fillAmount shows
    // the progress.
    p.expFill = &ui.Bar("ExpBar", &t, TopLeft(254, 118, 420, 36), theme::XP, theme::XP_DEEP);
    p.expPercent = &ui.Label("ExpProgressTxt", &t, TopLeft(684, 108, 110, 56), "0%", theme::BODY, theme::INK,
                             engine::TextAlignment::Right);
    ui.AliasLabel("ExpCaption", &t, TopLeft(254, 160, 420, 44), "RESULT_EXP", theme::CAPTION, theme::MUTED,
                  engine::TextAlignment::Left);

    auto& cornCard = ui.Card("CornCard", &canvas,
                             Layout(At(Vec2(1, 1), Vec2(-40, -40), Vec2(420, 130)),
                                    At(Vec2(0.5f, 1), Vec2(-75, -300), Vec2(670, 130))));
    auto& c = cornCard.transform();
    ui.Icon("CornIcon", &c, TopLeft(22, 25, 80, 80), theme::icon::CORN, 62, theme::CORN);
    p.corn = &ui.Label("CornTxt", &c, TopLeft(112, 12, 286, 66), "0", theme::NUMBER, theme::CORN,
                       engine::TextAlignment::Left);
    ui.AliasLabel("CornCaption", &c, TopLeft(112, 76, 286, 42), "RESULT_CORN", theme::CAPTION, theme::MUTED,
                  engine::TextAlignment::Left);
    return p;
}

// Nickname entry and the region choice.
engine::InputField& BuildPlayerCard(kit::Kit& ui, engine::Transform& canvas, engine::Button*& submit) {
    // Both controls leave this function for BuildLobbyScreen to bind: the field as the return
    // value and the button through submit, which is assigned on every call.
    auto& card = ui.Card("PlayerCard", &canvas,
                         Layout(At(Vec2(0, 1), Vec2(40, -300), Vec2(820, 520)),
                                At(Vec2(0.5f, 1), Vec2(0, -470), Vec2(820, 520))));
    auto& t = card.transform();
    auto& field = ui.Field("NicknameIF", &t, TopLeft(32, 40, 420, 110), "LOBBY_INPUT_NICKNAME");
    field.characterLimit = 16;
    submit = &ui.Button("NicknameSubmitBtn", &t, TopLeft(472, 40, 316, 110), "LOBBY_BTN_NICKNAME_SUBMIT",
                        theme::icon::PENCIL, ButtonKind::Secondary);
    ui.Icon("RegionIcon", &t, TopLeft(32, 190, 56, 56), theme::icon::GLOBE, 40, theme::MUTED);
    ui.AliasLabel("RegionTitle", &t, TopLeft(96, 186, 692, 64), "OPTION_SERVER", theme::HEADING, theme::INK,
                  engine::TextAlignment::Left);
    // One group on the card is shared by the chips, which join it in the loop below.
    auto& group = card.gameObject().AddComponent<engine::ToggleGroup>();
    // The index is cast straight to ServerCode, so the values 0 to 5 must all be valid codes with
    // a name. A change to that enum needs this bound and the grid checked.
    for (int i = 0; i < 6; ++i) {
        const auto code = static_cast<ServerCode>(i);
        // Three chips per row, with a gap of 24 both ways (260 - 236 and 116 - 92). Chip 4 is in
        // column 1 of row 1, at x = 32 + 260 = 292 and y = 266 + 116 = 382. The last column ends
        // at 788, which leaves the same margin of 32 as on the left.
        auto& chip = ui.Chip("Region_" + std::string(ToName(code)), &t,
                             TopLeft(32.0f + static_cast<float>(i % 3) * 260.0f,
                                     266.0f + static_cast<float>(i / 3) * 116.0f, 236, 92),
                             theme::BODY);
        chip.SetGroup(&group);
        chip.gameObject().AddComponentWith<Toggle_Server>([&](Toggle_Server& s) { s.serverCode = code; });
    }
    return field;
}

// The matchmaking objects exist already (the lobby connection manager is bound to them); this places and
// dresses them, and turns the room-code label into a field.
void BuildMatchmakingCard(kit::Kit& ui, engine::World& world, engine::Transform& canvas) {
    auto& card = ui.Card("MatchmakingCard", &canvas,
                         Layout(At(Vec2(1, 0.5f), Vec2(-40, -70), Vec2(760, 600)),
                                At(Vec2(0.5f, 0), Vec2(0, 130), Vec2(760, 600))));
    auto& t = card.transform();
    // Playing now: with whoever is there, or alone with fillers for practice.
    if (auto* random = world.Find("RandomMatchBtn")) {
        ui.DressButton(*random, &t, TopLeft(40, 40, 680, 130), "LOBBY_BTN_RANDOM_MATCH", theme::icon::RANDOM,
                       ButtonKind::Primary);
        if (auto* label = random->transform().Children().back()->gameObject().GetComponent<engine::Text>()) {
            label->fontSize = theme::TITLE.size;
            label->minFontSize = theme::TITLE.min;
        }
    }
    ui.AliasLabel("PrivateRoomCaption", &t, TopLeft(40, 290, 680, 44), "LOBBY_BTN_PRIVATE_ROOM",
                  theme::CAPTION, theme::MUTED);
    if (auto* practice = world.Find("PracticeMatchBtn")) {
        ui.DressButton(*practice, &t, TopLeft(40, 186, 680, 90), "LOBBY_BTN_PRACTICE", theme::icon::TARGET,
                       ButtonKind::Secondary);
    }
    if (auto* create = world.Find("CreatePrivateRoomBtn")) {
        ui.DressButton(*create, &t, TopLeft(40, 342, 680, 96), "LOBBY_BTN_CREATE_ROOM", theme::icon::PLUS,
                       ButtonKind::Secondary);
    }
    if (auto* code = world.Find("RoomCodeInput")) {
        auto& field = ui.DressField(*code, &t, TopLeft(40, 454, 330, 106), "LOBBY_INPUT_ROOM_CODE");
        field.contentType = engine::InputContent::Digits;
        field.characterLimit = 4;
    }
    if (auto* join = world.Find("JoinPrivateRoomBtn")) {
        ui.DressButton(*join, &t, TopLeft(390, 454, 330, 106), "LOBBY_BTN_JOIN_ROOM", theme::icon::KEY,
                       ButtonKind::Quiet);
    }
}

// The options' cloud buttons start a save or load through the lobby screen; they take presses only when the
// game has an account service.
void BindCloudButtons(engine::World& world, LobbyUiMgr& lobbyUi, Popup& options) {
    auto* canvas = options.gameObject().GetComponent<OptionCanvas>();
    if (canvas == nullptr) return;
    lobbyUi.saveBtn = canvas->cloudSaveBtn;
    lobbyUi.loadBtn = canvas->cloudLoadBtn;
    if (AccountLink::Of(world) == nullptr) return;
    auto uiRef = lobbyUi.SelfRef<LobbyUiMgr>();
    canvas->saveAction = [uiRef] {
        if (uiRef) uiRef->OnClickCloudBtn(SocialBehavior::SaveData);
    };
    canvas->loadAction = [uiRef] {
        if (uiRef) uiRef->OnClickCloudBtn(SocialBehavior::LoadData);
    };
    lobbyUi.SetActiveSaveLoadBtn(true);
}
} // namespace

void BuildLobbyScreen(engine::World& world) {
    kit::Kit ui(world);
    auto& canvasObj = ui.Node("LobbyCanvas", nullptr, kit::Fill());
    canvasObj.AddComponent<ThemedCanvas>();
    auto& canvas = canvasObj.transform();
    ui.Backdrop("Backdrop", &canvas);
    auto& bindings = canvasObj.AddComponent<SceneButtonBindings>();

    const Profile profile = BuildProfile(ui, canvas);
    engine::Button* submit = nullptr;
    auto& nickname = BuildPlayerCard(ui, canvas, submit);
    BuildMatchmakingCard(ui, world, canvas);
    auto& optionsBtn = ui.Button("OptionBtn", &canvas,
                                 Layout(At(Vec2(1, 1), Vec2(-480, -40), Vec2(130, 130)),
                                        At(Vec2(0.5f, 1), Vec2(340, -300), Vec2(130, 130))),
                                 "", theme::icon::COG, ButtonKind::Quiet);
    auto& skinBtn = ui.Button("SkinBtn", &canvas,
                              Layout(At(Vec2(1, 1), Vec2(-430, -194), Vec2(370, 100)),
                                     At(Vec2(0.5f, 1), Vec2(-210, -1030), Vec2(400, 120))),
                              "LOBBY_BTN_SKIN", theme::icon::SKIN, ButtonKind::Secondary);
    BuildTimedRewardButton(world, canvas,
                           Layout(At(Vec2(1, 1), Vec2(-40, -194), Vec2(370, 100)),
                                  At(Vec2(0.5f, 1), Vec2(210, -1030), Vec2(400, 120))));
    // The game's name fills the open corner of a wide screen, and the gap of an upright one.
    auto& logo = ui.Label(
        "Logo", &canvas,
        Layout(At(Vec2(0, 0), Vec2(40, 60), Vec2(560, 150)), At(Vec2(0.5f, 0), Vec2(0, 790), Vec2(820, 150))),
        "Moorwake", theme::DISPLAY, theme::CORN);
    logo.outlineWidth = 5.0f;
    logo.outlineColor = theme::OUTLINE;
    if (auto* rect = logo.gameObject().GetComponent<engine::RectTransform>()) rect->alpha = 0.9f;
    auto& ver = ui.Label("VerTxt", &canvas, At(Vec2(1, 0), Vec2(-36, 28), Vec2(420, 44)), "", theme::CAPTION,
                         theme::MUTED, engine::TextAlignment::Right);
    ver.gameObject().AddComponent<VerTxt>();

    auto& popupsObj = ui.Node("PopupMgr", &canvas, kit::Fill());
    std::vector<engine::Ref<Popup>> popupList;
    engine::Image* card = nullptr;

    // Later popups draw over earlier ones: the wait for the network covers everything.
    auto quitSlot = std::make_shared<engine::Ref<PopupLobbyQuit>>();
    auto& options = BuildOptionsPopup(world, popupsObj.transform(), [quitSlot] {
        if (*quitSlot) (*quitSlot)->Show();
    });
    popupList.push_back(options.SelfRef<Popup>());
    popupList.push_back(BuildSkinPopup(world, popupsObj.transform()).SelfRef<Popup>());
    // Quit: asked by the back key or the options' quit button.
    // The quit question has no popup type of its own: it is reached directly, not through the manager.
    auto& quit =
        MakePopup<PopupLobbyQuit>(ui, world, popupsObj.transform(), PopupType::Lobby_Notice, "QuitPopup",
                                  Layout(At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(920, 520)),
                                         At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(920, 640))),
                                  card);
    auto& qt = card->transform();
    ui.Icon("QuitIcon", &qt, TopBand(40, 90, 40), theme::icon::POWER, 66, theme::EMBER);
    ui.AliasLabel("QuitTitle", &qt, TopBand(140, 76, 60), "LOBBY_QUIT_TITLE", theme::TITLE);
    auto& quitContent =
        ui.AliasLabel("QuitContent", &qt, Layout(TopBand(232, 110, 70), TopBand(232, 220, 70)),
                      "LOBBY_QUIT_CONTENT", theme::BODY, theme::MUTED);
    quitContent.wrap = true;
    auto& quitNo = ui.Button("QuitNoBtn", &qt, At(Vec2(0.5f, 0), Vec2(-200, 44), Vec2(360, 110)), "BTN_NO",
                             nullptr, ButtonKind::Quiet);
    auto& quitYes = ui.Button("QuitYesBtn", &qt, At(Vec2(0.5f, 0), Vec2(200, 44), Vec2(360, 110)), "BTN_YES",
                              theme::icon::POWER, ButtonKind::Danger);

    auto quitRef = quit.SelfRef<PopupLobbyQuit>();
    *quitSlot = quitRef;
    BuildReviewPopup(world, popupsObj.transform());
    // Reward: the corn just received, counted up.
    auto& reward = MakePopup(ui, world, popupsObj.transform(), PopupType::Lobby_Reward, "RewardPopup",
                             At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(800, 560)), card);
    auto& rt = card->transform();
    ui.Icon("RewardIcon", &rt, TopBand(40, 100, 40), theme::icon::CORN, 80, theme::CORN);
    ui.AliasLabel("RewardTitle", &rt, TopBand(150, 76, 60), "REWARD_TITLE", theme::TITLE);
    auto& rewardContent =
        ui.Label("RewardContentTxt", &rt, TopBand(240, 130, 60), "", theme::DISPLAY, theme::CORN);
    rewardContent.outlineWidth = 4.0f;
    rewardContent.outlineColor = theme::OUTLINE;
    auto& rewardOk = ui.Button("RewardOkBtn", &rt, At(Vec2(0.5f, 0), Vec2(0, 44), Vec2(420, 110)), "BTN_OK",
                               theme::icon::CHECK, ButtonKind::Primary);
    popupList.push_back(reward.SelfRef<Popup>());

    // Notice: every failure and result of the lobby.
    auto& notice = MakePopup(ui, world, popupsObj.transform(), PopupType::Lobby_Notice, "NoticePopup",
                             Layout(At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1000, 600)),
                                    At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(960, 820))),
                             card);
    auto& nt = card->transform();
    ui.Icon("NoticeIcon", &nt, TopBand(40, 90, 40), theme::icon::WARNING, 70, theme::CORN);
    auto& noticeTitle = ui.Label("NoticeTitle", &nt, TopBand(140, 76, 60), "", theme::TITLE);
    auto& noticeContent = ui.Label("NoticeContent", &nt, Layout(TopBand(236, 200, 70), TopBand(236, 420, 70)),
                                   "", theme::BODY, theme::MUTED);
    noticeContent.wrap = true;
    auto& noticeOk = ui.Button("NoticeOkBtn", &nt, At(Vec2(0.5f, 0), Vec2(0, 44), Vec2(420, 110)), "BTN_OK",
                               theme::icon::CHECK, ButtonKind::Primary);
    auto& noticePanel = card->gameObject().AddComponentWith<NoticePanel>([&](NoticePanel& n) {
        n.titleTxt = noticeTitle.SelfRef<engine::Text>();
        n.contentTxt = noticeContent.SelfRef<engine::Text>();
    });
    popupList.push_back(notice.SelfRef<Popup>());

    // Progress: covers every wait for the network.
    auto& progress = MakePopup(ui, world, popupsObj.transform(), PopupType::Lobby_Progress, "ProgressPopup",
                               At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(640, 440)), card);
    auto& pt = card->transform();
    auto& spinnerObj = ui.Node("ProgressSpinner", &pt, At(Vec2(0.5f, 1), Vec2(0, -56), Vec2(150, 150)));
    spinnerObj.AddComponentWith<engine::Spinner>([](engine::Spinner& s) { s.color = theme::CORN; });
    ui.AliasLabel("ProgressTxt", &pt, TopBand(240, 70, 40), "PROGRESS_CONNECTING", theme::HEADING);
    auto& dots = ui.Label("ProgressDots", &pt, TopBand(320, 60, 40), "", theme::HEADING, theme::CORN);
    card->gameObject().AddComponentWith<ProgressPanel>([&](ProgressPanel& p) {
        p.commaTxt = dots.SelfRef<engine::Text>();
        p.delay = 0.1f;
        p.imgRt = spinnerObj.GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>();
    });
    popupList.push_back(progress.SelfRef<Popup>());

    auto& popupMgr = popupsObj.AddComponentWith<PopupMgr>([&](PopupMgr& m) { m.popups = popupList; });
    // Over every other popup: the sign-in the cloud buttons may ask for.
    BuildSignInPopup(world, popupsObj.transform());

    auto mgrRef = popupMgr.SelfRef<PopupMgr>();
    if (auto* lobbyUi = world.FindComponent<LobbyUiMgr>()) {
        lobbyUi->popupMgr = mgrRef;
        lobbyUi->noticePanel = noticePanel.SelfRef<NoticePanel>();
        lobbyUi->otherPanObj = {options.canvas, quit.canvas};
        BindCloudButtons(world, *lobbyUi, options);
        auto uiRef = lobbyUi->SelfRef<LobbyUiMgr>();
        bindings.subs.push_back(noticeOk.onClick.Subscribe([uiRef] {
            if (uiRef) uiRef->CloseNotice();
        }));
    }
    auto& view = canvasObj.AddComponentWith<LobbyProfileView>([&](LobbyProfileView& v) {
        v.nicknameText = profile.nick->SelfRef<engine::Text>();
        v.levelText = profile.level->SelfRef<engine::Text>();
        v.cornText = profile.corn->SelfRef<engine::Text>();
        v.expProgressTxt = profile.expPercent->SelfRef<engine::Text>();
        v.expSlider = profile.expFill->SelfRef<engine::Image>();
        v.nicknameIF = nickname.SelfRef<engine::InputField>();
        v.rewardContentTxt = rewardContent.SelfRef<engine::Text>();
        v.popupMgr = mgrRef;
    });
    auto viewRef = view.SelfRef<LobbyProfileView>();
    bindings.subs.push_back(submit->onClick.Subscribe([viewRef] {
        if (viewRef) viewRef->OnClickNicknameSubmitBtn();
    }));
    bindings.subs.push_back(nickname.onSubmit.Subscribe([viewRef](const std::string&) {
        if (viewRef) viewRef->OnClickNicknameSubmitBtn();
    }));
    // The screens players open are counted for analytics, once per lobby visit.
    optionsBtn.gameObject().AddComponentWith<SendEventComp>([](SendEventComp& c) {
        c.eventName = "option_open";
        c.eventType = SendEventType::Button;
    });
    skinBtn.gameObject().AddComponentWith<SendEventComp>([](SendEventComp& c) {
        c.eventName = "skin_open";
        c.eventType = SendEventType::Button;
    });
    bindings.subs.push_back(optionsBtn.onClick.Subscribe([mgrRef] {
        if (mgrRef) mgrRef->ShowPopup(PopupType::Option);
    }));
    bindings.subs.push_back(skinBtn.onClick.Subscribe([mgrRef] {
        if (mgrRef) mgrRef->ShowPopup(PopupType::Skin);
    }));
    bindings.subs.push_back(rewardOk.onClick.Subscribe([mgrRef] {
        if (mgrRef) mgrRef->HidePopup(PopupType::Lobby_Reward);
    }));
    bindings.subs.push_back(quitNo.onClick.Subscribe([quitRef] {
        if (quitRef) quitRef->OnClickCancelBtn();
    }));
    bindings.subs.push_back(quitYes.onClick.Subscribe([quitRef] {
        if (quitRef) quitRef->OnClickSubmitBtn();
    }));

    // The back key closes the popup on top (never the wait for the network), else asks to quit.
    auto& back = canvasObj.AddComponent<AndroidBackButton>();
    bindings.subs.push_back(back.OnClickBackButton.Subscribe([mgrRef, quitRef] {
        PopupMgr* m = mgrRef.Get();
        PopupLobbyQuit* q = quitRef.Get();
        if (m == nullptr || q == nullptr) return;
        if (q->IsShown()) {
            q->Hide();
        } else if (Popup* top = m->TopShown(); top == nullptr) {
            q->Show();
        } else if (top->popupType != PopupType::Lobby_Progress) {
            // Leaving the options by the back key keeps them, as their close button does.
            if (auto* optionCanvas = top->gameObject().GetComponent<OptionCanvas>())
                optionCanvas->SaveOptionData();
            top->Hide();
        }
    }));
}

} // namespace moorwake::game
