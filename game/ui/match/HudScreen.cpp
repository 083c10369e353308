// The match overlay's layout: top strip with the room and the clock, notices under it, bars at the left,
// and the result panel as a popup; landscape and upright phones each get their own placement.
#include "game/ui/match/HudScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/match/MatchExit.h"
#include "game/ui/kit/ThemedCanvas.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/match/ChatPanel.h"
#include "game/ui/match/GameUICtrl.h"
#include "game/ui/match/HudPopups.h"
#include "game/ui/match/MinimapScreen.h"
#include "game/ui/match/NameTags.h"
#include "game/ui/match/PlayerListScreen.h"

#include <string>
#include <vector>

namespace moorwake::game {

namespace {
using engine::Vec2;
using kit::At;
using kit::ButtonKind;
using kit::Layout;

constexpr const char* ICON_USERS = "\xEF\x83\x80";
constexpr const char* ICON_EXIT = "\xEF\x82\x8B";
constexpr const char* ICON_PLAY = "\xEF\x81\x8B";
constexpr const char* ICON_HOME = "\xEF\x80\x95";
constexpr const char* ICON_CHAT = "\xEF\x81\xB5";
constexpr const char* ICON_HUNGER = "\xEF\x83\xB5";  // knife and fork
constexpr const char* ICON_STAMINA = "\xEF\x83\xA7"; // a bolt

// Makes a tinted image over the whole canvas that starts switched off; GameUICtrl switches it on
// and fades it when the player kills or dies.
engine::GameObject& Flash(kit::Kit& ui, engine::Transform& canvas, const char* name, engine::Color color) {
    auto& obj = ui.Node(name, &canvas, kit::Fill());
    obj.AddComponentWith<engine::Image>([&](engine::Image& img) { img.color = color; });
    obj.SetActive(false);
    return obj;
}

// The result popup: banner, the T-Rex's name, five human rows, the rewards and three buttons.
void BuildResult(kit::Kit& ui, engine::Transform& canvas, GameUICtrl& hud, SceneButtonBindings& bindings,
                 engine::Ref<MatchExit> leave) {
    auto& holder = ui.Node("GameResultPopup", &canvas, kit::Fill());
    auto& card =
        ui.PopupCard("GameResultLayer", &holder.transform(),
                     Layout(At({0.5f, 0.5f}, {0, 0}, {1100, 900}), At({0.5f, 0.5f}, {0, 0}, {1000, 1500})));
    auto& layer = holder.transform().Children().front()->gameObject();
    auto& c = card.transform();
    hud.winResultTxt =
        ui.Label("WinResultTxt", &c, At({0.5f, 1.0f}, {0, -40}, {900, 110}), "", theme::DISPLAY, theme::CORN)
            .SelfRef<engine::Text>();
    ui.Icon("DinoIcon", &c, At({0.5f, 1.0f}, {-380, -170}, {60, 60}), "\xEF\x86\xB0", 44, theme::EMBER);
    hud.dinoResultNicknameTxt =
        ui.Label("DinoResultNicknameTxt", &c, At({0.5f, 1.0f}, {30, -168}, {700, 64}), "", theme::HEADING)
            .SelfRef<engine::Text>();
    for (int i = 0; i < 5; ++i) {
        const float y = -260.0f - 72.0f * static_cast<float>(i);
        auto& row = ui.Well("ResultHumanPanel" + std::to_string(i), &c, At({0.5f, 1.0f}, {0, y}, {800, 62}));
        ResultHumanPanel panel;
        panel.row = row.gameObject().SelfRef();
        panel.resultImg =
            ui.Icon("ResultImg", &row.transform(), At({0.0f, 0.5f}, {50, 0}, {50, 50}), "", 36, theme::INK)
                .SelfRef<engine::Text>();
        panel.nicknameTxt =
            ui.Label("NicknameTxt", &row.transform(), At({0.5f, 0.5f}, {30, 0}, {640, 56}), "", theme::BODY)
                .SelfRef<engine::Text>();
        row.gameObject().SetActive(false);
        hud.humanResultPanels.push_back(panel);
    }
    ui.AliasLabel("ResultExpCaption", &c, At({0.5f, 1.0f}, {-260, -633}, {200, 50}), "RESULT_EXP",
                  theme::CAPTION, theme::MUTED);
    hud.resultEXPTxt =
        ui.Label("ResultEXPTxt", &c, At({0.5f, 1.0f}, {-80, -630}, {160, 56}), "0", theme::NUMBER, theme::XP)
            .SelfRef<engine::Text>();
    ui.Icon("ResultCornIcon", &c, At({0.5f, 1.0f}, {120, -630}, {56, 56}), theme::icon::CORN, 40,
            theme::CORN);
    hud.resultCornTxt = ui.Label("ResultCornTxt", &c, At({0.5f, 1.0f}, {260, -630}, {200, 56}), "0",
                                 theme::NUMBER, theme::CORN)
                            .SelfRef<engine::Text>();
    auto bind = [&](engine::Button& btn, void (MatchExit::*action)()) {
        bindings.subs.push_back(btn.onClick.Subscribe([leave, action] {
            if (MatchExit* e = leave.Get()) (e->*action)();
        }));
    };
    bind(ui.Button("ResultCloseBtn", &c, At({0.5f, 0.0f}, {-330, 40}, {300, 100}), "RESULT_BTN_LOBBY",
                   ICON_HOME, ButtonKind::Secondary),
         &MatchExit::OnClickResultCloseBtn);
    auto& reward = ui.Button("ResultRewardBtn", &c, At({0.5f, 0.0f}, {0, 40}, {320, 100}), "RESULT_BTN_BONUS",
                             theme::icon::CORN, ButtonKind::Primary);
    bind(reward, &MatchExit::OnClickResultRewardBtn);
    hud.rewardBtnObj = reward.gameObject().SelfRef();
    bind(ui.Button("ResultRestartBtn", &c, At({0.5f, 0.0f}, {330, 40}, {300, 100}), "RESULT_BTN_RESTART",
                   ICON_PLAY, ButtonKind::Primary),
         &MatchExit::OnClickResultRestartBtn);
    auto& popup = holder.AddComponentWith<Popup>([&](Popup& p) {
        p.popupType = PopupType::Game_GameResult;
        p.canvas = layer.SelfRef();
    });
    layer.SetActive(false);
    hud.resultPopup = popup.SelfRef<Popup>();
}
// The chat under the bars: a field with its button, and twelve lines below, newest last.
void BuildChat(kit::Kit& ui, engine::Transform& canvas, SceneButtonBindings& bindings,
               engine::Ref<GameNetworkMgr> mgr) {
    auto& holder = ui.Node("ChatPanel", &canvas, kit::TopLeft(30, 210, 640, 500));
    auto& field = ui.Field("ChatIF", &holder.transform(), kit::TopLeft(0, 0, 540, 64), "HUD_CHAT_TITLE");
    auto& button = ui.Button("ChatBtn", &holder.transform(), kit::TopLeft(556, 0, 84, 64), "", ICON_CHAT,
                             ButtonKind::Secondary);
    auto& chat = holder.AddComponentWith<ChatPanel>([&](ChatPanel& c) {
        c.networkMgr = mgr;
        c.chatIF = field.SelfRef<engine::InputField>();
    });
    for (size_t i = 0; i < chat.chatTexts.size(); ++i) {
        const float y = 76.0f + 34.0f * static_cast<float>(i);
        chat.chatTexts[i] =
            ui.Label("ChatText" + std::to_string(i), &holder.transform(), kit::TopLeft(8, y, 632, 34), "",
                     theme::CAPTION, theme::INK, engine::TextAlignment::Left)
                .SelfRef<engine::Text>();
    }
    auto fieldRef = field.SelfRef<engine::InputField>();
    auto chatRef = chat.SelfRef<ChatPanel>();
    bindings.subs.push_back(button.onClick.Subscribe([fieldRef] {
        if (engine::InputField* f = fieldRef.Get()) f->Focus();
    }));
    bindings.subs.push_back(field.onEndEdit.Subscribe([chatRef](const std::string& text) {
        if (ChatPanel* c = chatRef.Get()) c->SendChat(text);
    }));
    bindings.subs.push_back(chat.OnSendChat.Subscribe([mgr](const std::string& text) {
        if (GameNetworkMgr* m = mgr.Get()) m->SendChat(text);
    }));
}
} // namespace

GameUICtrl& BuildMatchHud(engine::World& world, GameHandler& gameHandler, engine::Ref<GameNetworkMgr> mgr,
                          const MapAsset* map) {
    kit::Kit ui(world);
    auto& canvasObj = ui.Node("GameCanvas", nullptr, kit::Fill());
    canvasObj.AddComponent<ThemedCanvas>();
    auto& canvas = canvasObj.transform();
    auto& bindings = canvasObj.AddComponent<SceneButtonBindings>();
    auto& hud = canvasObj.AddComponentWith<GameUICtrl>([&](GameUICtrl& h) {
        h.gameHandler = gameHandler.SelfRef<GameHandler>();
        h.networkMgr = mgr;
    });
    hud.tweener = canvasObj.GetComponent<engine::UiTweener>()->SelfRef<engine::UiTweener>();
    hud.killImg = Flash(ui, canvas, "KillImg", theme::Rgb(255, 194, 61, 0.28f)).SelfRef();
    hud.dieImg = Flash(ui, canvas, "DieImg", theme::Rgb(186, 52, 36, 0.45f)).SelfRef();
    // Over the view and under everything else: the aiming mark, the minimap and the player list.
    auto& nameTags = BuildNameTags(ui, canvas, gameHandler);
    BuildAimingMark(ui, canvas, gameHandler);
    BuildMinimap(ui, canvas, gameHandler, map);
    BuildPlayerList(ui, canvas, gameHandler, mgr);

    // Top-left: the room code and the players in the room.
    auto& room =
        ui.Card("RoomCard", &canvas, Layout(kit::TopLeft(30, 24, 340, 80), kit::TopLeft(24, 24, 340, 80)));
    hud.roomCodeTxt = ui.Label("RoomCodeTxt", &room.transform(), At({0.0f, 0.5f}, {20, 0}, {180, 60}), "",
                               theme::BODY, theme::CORN)
                          .SelfRef<engine::Text>();
    ui.Icon("UserNumIcon", &room.transform(), At({1.0f, 0.5f}, {-84, 0}, {44, 44}), ICON_USERS, 32,
            theme::MUTED);
    hud.userNumTxt =
        ui.Label("UserNumTxt", &room.transform(), At({1.0f, 0.5f}, {-12, 0}, {70, 60}), "0", theme::NUMBER)
            .SelfRef<engine::Text>();
    // Top centre: the clock, the waiting line and the timed notice.
    auto& clock = ui.Card("TimerCard", &canvas, At({0.5f, 1.0f}, {0, -24}, {260, 96}));
    hud.timerTxt =
        ui.Label("TimerTxt", &clock.transform(), kit::Fill(8), "", theme::TITLE).SelfRef<engine::Text>();
    auto& wait = ui.Node("WaitImg", &canvas, At({0.5f, 1.0f}, {0, -140}, {1100, 76}));
    hud.waitImg = wait.SelfRef();
    hud.waitNoticeTxt =
        ui.Label("WaitNoticeTxt", &canvas,
                 Layout(At({0.5f, 1.0f}, {0, -140}, {1100, 76}), At({0.5f, 0.0f}, {0, 1120}, {1000, 140})),
                 "", theme::HEADING)
            .SelfRef<engine::Text>();
    auto& notice =
        ui.Card("NoticeBGImg", &canvas,
                Layout(At({0.5f, 1.0f}, {0, -240}, {1100, 100}), At({0.5f, 0.0f}, {0, 920}, {1000, 160})));
    hud.noticeTxt = ui.Label("NoticeTxt", &notice.transform(), kit::Fill(12), "", theme::HEADING, theme::CORN)
                        .SelfRef<engine::Text>();
    hud.noticeRt =
        notice.gameObject().GetComponent<engine::RectTransform>()->SelfRef<engine::RectTransform>();
    notice.gameObject().SetActive(false);
    // The floating notices rise from the right of centre.
    for (int i = 0; i < GameUICtrl::NOTICE_SLOTS; ++i) {
        auto& line =
            ui.Label("MDNoticeText" + std::to_string(i), &canvas,
                     Layout(At({0.5f, 0.5f}, {380, 40}, {900, 64}), At({0.5f, 0.5f}, {0, 160}, {1000, 64})),
                     "", theme::HEADING, theme::INK);
        line.gameObject().SetActive(false);
        hud.mdNoticeTxts[static_cast<size_t>(i)] = line.SelfRef<engine::Text>();
    }
    // The bars, under the room card, each behind its icon: hunger (the character's health) and stamina.
    auto& bars = ui.Node("BarsPanel", &canvas, kit::TopLeft(30, 118, 420, 76));
    auto& bt = bars.transform();
    ui.Icon("HungerIcon", &bt, kit::TopLeft(0, 0, 40, 40), ICON_HUNGER, 36, theme::EMBER);
    hud.hungerFill =
        ui.Bar("HungerSlider", &bt, kit::TopLeft(48, 6, 372, 30), theme::EMBER, theme::EMBER_DEEP)
            .SelfRef<engine::Image>();
    ui.Icon("StaminaIcon", &bt, kit::TopLeft(0, 42, 40, 34), ICON_STAMINA, 32, theme::TEAL);
    hud.staminaFill =
        ui.Bar("StaminaSlider", &bt, kit::TopLeft(48, 48, 372, 22), theme::TEAL, theme::TEAL_DEEP)
            .SelfRef<engine::Image>();
    // Top right: leave the room; beside it the private room's start button.
    engine::Ref<MatchExit> leave;
    if (auto* e = world.FindComponent<MatchExit>()) leave = e->SelfRef<MatchExit>();
    auto& exit =
        ui.Button("ExitRoomBtn", &canvas,
                  Layout(At({1.0f, 1.0f}, {-400, -40}, {110, 96}), At({1.0f, 1.0f}, {-24, -20}, {110, 90})),
                  "", ICON_EXIT, ButtonKind::Danger);
    bindings.subs.push_back(exit.onClick.Subscribe([leave] {
        if (MatchExit* e = leave.Get()) e->OnClickExitRoomBtn();
    }));
    hud.exitBtn = exit.gameObject().SelfRef();
    auto& start =
        ui.Button("StartGameBtn", &canvas,
                  Layout(At({0.5f, 1.0f}, {0, -440}, {420, 110}), At({0.5f, 1.0f}, {0, -560}, {420, 110})),
                  "LOBBY_BTN_START", ICON_PLAY, ButtonKind::Primary);
    bindings.subs.push_back(start.onClick.Subscribe([mgr] {
        if (GameNetworkMgr* m = mgr.Get()) m->OnClickStartBtn();
    }));
    if (GameNetworkMgr* m = mgr.Get()) {
        auto ref = start.SelfRef<engine::Button>();
        bindings.subs.push_back(m->OnSetEnableStartGameBtn.Subscribe([ref](bool on) {
            if (ref) ref->SetInteractable(on);
        }));
    }
    start.gameObject().SetActive(false);
    hud.startBtn = start.gameObject().SelfRef();
    BuildChat(ui, canvas, bindings, mgr);
    BuildResult(ui, canvas, hud, bindings, leave);
    BuildHudPopups(ui, canvas, hud, bindings, leave);
    // The names over characters give way to the screen's panels.
    std::vector<std::string> panels{"MinimapBtn", "ChatIF", "ChatBtn", "RoomCard", "TimerCard", "BarsPanel"};
    for (int i = 0; i < 8; ++i)
        panels.push_back("PlayerProfile" + std::to_string(i));
    for (size_t i = 0; i < ChatLog::CHAT_LINES; ++i)
        panels.push_back("ChatText" + std::to_string(i));
    for (const auto& name : panels) {
        engine::GameObject* obj = world.Find(name);
        auto* rt = obj != nullptr ? obj->GetComponent<engine::RectTransform>() : nullptr;
        if (rt != nullptr) nameTags.hudPanels.push_back(rt->SelfRef<engine::RectTransform>());
    }
    return hud;
}

} // namespace moorwake::game
