// The leave question, the private room's code, and the back key of the match screen.
#include "game/ui/match/HudPopups.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/MatchExit.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/lobby/Popups.h"
#include "game/ui/match/GameUICtrl.h"
#include "game/ui/match/MatchBackKey.h"
#include "game/ui/match/MinimapCam.h"

namespace moorwake::game {

namespace {
using kit::At;
using kit::ButtonKind;
using kit::Layout;
using kit::TopBand;

constexpr const char* ICON_EXIT = "\xEF\x82\x8B";

// An always-active holder with the popup component, and under it the dimmed layer with its card.
Popup& MakePopup(kit::Kit& ui, engine::Transform& canvas, PopupType type, const char* name,
                 const Layout& card, engine::Image*& cardOut) {
    auto& holder = ui.Node(name, &canvas, kit::Fill());
    cardOut = &ui.PopupCard(std::string(name) + "Layer", &holder.transform(), card);
    auto& layer = holder.transform().Children().front()->gameObject();
    auto& popup = holder.AddComponentWith<Popup>([&](Popup& p) {
        p.popupType = type;
        p.canvas = layer.SelfRef();
    });
    layer.SetActive(false);
    return popup;
}
} // namespace

void BuildHudPopups(kit::Kit& ui, engine::Transform& canvas, GameUICtrl& hud, SceneButtonBindings& bindings,
                    engine::Ref<MatchExit> leave) {
    engine::Image* card = nullptr;
    // The private room's code, shown to its master when the room opens.
    auto& room = MakePopup(ui, canvas, PopupType::Game_PrivateRoom, "PrivateRoomPopup",
                           At({0.5f, 0.5f}, {0, 0}, {900, 600}), card);
    auto& rt = card->transform();
    ui.Icon("PrivateRoomIcon", &rt, TopBand(36, 80, 40), theme::icon::KEY, 60, theme::CORN);
    ui.AliasLabel("PrivateRoomTitle", &rt, TopBand(120, 70, 50), "HUD_PRIVATE_ROOM_TITLE", theme::TITLE);
    ui.AliasLabel("PrivateRoomCodeCaption", &rt, TopBand(200, 50, 50), "HUD_ROOM_CODE", theme::CAPTION,
                  theme::MUTED);
    hud.roomCodePanelTxt =
        ui.Label("RoomCodePanelTxt", &rt, TopBand(250, 110, 50), "", theme::DISPLAY, theme::CORN)
            .SelfRef<engine::Text>();
    auto& roomContent = ui.AliasLabel("PrivateRoomContent", &rt, TopBand(366, 70, 50),
                                      "HUD_PRIVATE_ROOM_CONTENT", theme::BODY, theme::MUTED);
    roomContent.wrap = true;
    auto& roomOk = ui.Button("PrivateRoomOkBtn", &rt, At({0.5f, 0.0f}, {0, 36}, {380, 100}), "BTN_OK",
                             theme::icon::CHECK, ButtonKind::Primary);

    // Leaving the room: asked first. The question has no popup type of its own: it is shown directly.
    auto& quit = MakePopup(ui, canvas, PopupType::Lobby_Notice, "QuitPopup",
                           At({0.5f, 0.5f}, {0, 0}, {920, 520}), card);
    auto& qt = card->transform();
    ui.Icon("QuitIcon", &qt, TopBand(40, 90, 40), ICON_EXIT, 66, theme::EMBER);
    ui.AliasLabel("QuitTitle", &qt, TopBand(140, 76, 60), "HUD_QUIT_TITLE", theme::TITLE);
    auto& quitContent = ui.AliasLabel("QuitContent", &qt, TopBand(232, 110, 70), "HUD_QUIT_CONTENT",
                                      theme::BODY, theme::MUTED);
    quitContent.wrap = true;
    auto& quitNo = ui.Button("QuitNoBtn", &qt, At({0.5f, 0.0f}, {-200, 44}, {360, 110}), "BTN_NO", nullptr,
                             ButtonKind::Quiet);
    auto& quitYes = ui.Button("QuitYesBtn", &qt, At({0.5f, 0.0f}, {200, 44}, {360, 110}), "BTN_YES",
                              ICON_EXIT, ButtonKind::Danger);
    hud.quitPopup = quit.SelfRef<Popup>();

    auto& holder = ui.Node("PopupMgr", &canvas, kit::Fill());
    auto& popupMgr = holder.AddComponentWith<PopupMgr>([&](PopupMgr& m) {
        m.popups = {hud.resultPopup, room.SelfRef<Popup>()};
    });
    auto mgrRef = popupMgr.SelfRef<PopupMgr>();
    hud.popupMgr = mgrRef;
    auto quitRef = quit.SelfRef<Popup>();
    bindings.subs.push_back(roomOk.onClick.Subscribe([mgrRef] {
        if (mgrRef) mgrRef->HidePopup(PopupType::Game_PrivateRoom);
    }));
    bindings.subs.push_back(quitNo.onClick.Subscribe([quitRef] {
        if (quitRef) quitRef->Hide();
    }));
    bindings.subs.push_back(quitYes.onClick.Subscribe([quitRef, leave] {
        if (quitRef) quitRef->Hide();
        if (MatchExit* e = leave.Get()) e->OnClickExitRoomBtn();
    }));

    auto& back = holder.AddComponentWith<MatchBackKey>([&](MatchBackKey& b) {
        b.popupMgr = mgrRef;
        b.quitPopup = quitRef;
        if (auto* cam = canvas.gameObject().world().FindComponent<MinimapCam>())
            b.minimapCam = cam->SelfRef<MinimapCam>();
    });
    auto& key = holder.AddComponent<AndroidBackButton>();
    auto backRef = back.SelfRef<MatchBackKey>();
    bindings.subs.push_back(key.OnClickBackButton.Subscribe([backRef] {
        if (backRef) backRef->OnClickBackButton();
    }));
}

} // namespace moorwake::game
