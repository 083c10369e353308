// The sign-in popup's card and its answer to the social manager.
#include "game/ui/lobby/SignInPopup.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/services/SocialManager.h"
#include "game/ui/kit/UiKit.h"
#include "game/ui/lobby/LobbyUiMgr.h"
#include "game/ui/lobby/Popups.h"

namespace moorwake::game {

using engine::Vec2;
using kit::At;
using kit::ButtonKind;
using kit::Layout;
using kit::TopBand;

void SignInPanel::Awake() {
    if (SocialManager* social = SocialManager::Instance(world()))
        askedSub = social->OnSignInAsked.Subscribe([this] { Ask(); });
}

void SignInPanel::Ask() {
    SocialManager* social = SocialManager::Instance(world());
    if (engine::InputField* name = nameField.Get();
        name != nullptr && social != nullptr && name->Value().empty())
        name->SetText(social->AccountName());
    // The wait for the network would cover the popup; it comes back once the player answers.
    if (LobbyUiMgr* ui = lobbyUi.Get()) ui->SetActiveProgress(false);
    if (Popup* p = popup.Get()) p->Show();
}

void SignInPanel::OnClickSubmitBtn() {
    SocialManager* social = SocialManager::Instance(world());
    const std::string name = nameField ? nameField->Value() : "";
    const std::string password = passwordField ? passwordField->Value() : "";
    if (passwordField) passwordField->SetText("");
    if (Popup* p = popup.Get()) p->Hide();
    if (LobbyUiMgr* ui = lobbyUi.Get()) ui->SetActiveProgress(true);
    if (social != nullptr) social->SubmitSignIn(name, password);
}

void SignInPanel::OnClickCancelBtn() {
    if (passwordField) passwordField->SetText("");
    if (Popup* p = popup.Get()) p->Hide();
    if (SocialManager* social = SocialManager::Instance(world())) social->CancelSignIn();
}

SignInPanel& BuildSignInPopup(engine::World& world, engine::Transform& parent) {
    kit::Kit ui(world);
    auto& holder = ui.Node("SignInPopup", &parent, kit::Fill());
    auto& card = ui.PopupCard("SignInPopupLayer", &holder.transform(),
                              Layout(At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1000, 760)),
                                     At(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(960, 980))));
    auto& layer = holder.transform().Children().front()->gameObject();
    auto& t = card.transform();
    ui.Icon("SignInIcon", &t, TopBand(36, 90, 40), theme::icon::KEY, 66, theme::CORN);
    ui.AliasLabel("SignInTitle", &t, TopBand(130, 76, 60), "SIGNIN_TITLE", theme::TITLE);
    auto& content = ui.AliasLabel("SignInContent", &t, Layout(TopBand(214, 110, 60), TopBand(214, 220, 60)),
                                  "SIGNIN_CONTENT", theme::BODY, theme::MUTED);
    content.wrap = true;
    auto& name =
        ui.Field("SignInNameInput", &t, Layout(TopBand(340, 100, 90), TopBand(460, 110, 80)), "SIGNIN_NAME");
    name.characterLimit = 32;
    auto& password = ui.Field("SignInPasswordInput", &t, Layout(TopBand(460, 100, 90), TopBand(600, 110, 80)),
                              "SIGNIN_PASSWORD");
    password.contentType = engine::InputContent::Password;
    password.characterLimit = 256;
    auto& cancel = ui.Button("SignInCancelBtn", &t, At(Vec2(0.5f, 0), Vec2(-220, 44), Vec2(380, 110)),
                             "BTN_CANCEL", theme::icon::CLOSE, ButtonKind::Quiet);
    auto& ok = ui.Button("SignInOkBtn", &t, At(Vec2(0.5f, 0), Vec2(220, 44), Vec2(380, 110)), "BTN_OK",
                         theme::icon::CHECK, ButtonKind::Primary);

    auto& popup = holder.AddComponentWith<Popup>([&](Popup& p) {
        p.popupType = PopupType::Lobby_Notice; // reached directly, never through the popup manager
        p.canvas = layer.SelfRef();
    });
    auto& panel = holder.AddComponentWith<SignInPanel>([&](SignInPanel& s) {
        s.popup = popup.SelfRef<Popup>();
        s.nameField = name.template SelfRef<engine::InputField>();
        s.passwordField = password.template SelfRef<engine::InputField>();
        if (auto* lobbyUi = world.FindComponent<LobbyUiMgr>()) s.lobbyUi = lobbyUi->SelfRef<LobbyUiMgr>();
    });
    auto& bindings = holder.AddComponent<SceneButtonBindings>();
    auto panelRef = panel.SelfRef<SignInPanel>();
    bindings.subs.push_back(ok.onClick.Subscribe([panelRef] {
        if (panelRef) panelRef->OnClickSubmitBtn();
    }));
    bindings.subs.push_back(password.onSubmit.Subscribe([panelRef](const std::string&) {
        if (panelRef) panelRef->OnClickSubmitBtn();
    }));
    bindings.subs.push_back(cancel.onClick.Subscribe([panelRef] {
        if (panelRef) panelRef->OnClickCancelBtn();
    }));
    layer.SetActive(false);
    return panel;
}

} // namespace moorwake::game
