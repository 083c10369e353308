// Popup showing by type, and the small popup companions.
#include "game/ui/lobby/Popups.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTween.h"

#include <algorithm>

namespace moorwake::game {

// Finds popups by type and switches their canvases on and off; a popup without a canvas takes its
// first child as one when it wakes. PopupMgr fills its map in Awake, so a show or hide before that
// finds nothing. It also keeps the order of showing, which hiding leaves untouched.
void Popup::Awake() {
    if (!canvas && !transform().Children().empty())
        canvas = transform().Children().front()->gameObject().SelfRef();
}

void Popup::Show() {
    engine::GameObject* c = canvas.Get();
    if (c == nullptr) return;
    c->SetActive(true);
    // The card inside the dimmed layer grows in; the layer itself just appears.
    if (auto* tweener = world().FindComponent<engine::UiTweener>()) {
        if (!c->transform().Children().empty()) {
            if (auto* card =
                    c->transform().Children().front()->gameObject().GetComponent<engine::RectTransform>())
                tweener->PopIn(*card);
        }
    }
}

void Popup::Hide() {
    if (engine::GameObject* c = canvas.Get()) c->SetActive(false);
}

bool Popup::IsShown() const {
    const engine::GameObject* c = canvas.Get();
    return c != nullptr && c->ActiveSelf();
}

void PopupMgr::Awake() {
    for (const auto& ref : popups) {
        // The name is read once, so a popup whose type changes later is still found under the old
        // one.
        if (Popup* p = ref.Get()) popupDic.try_emplace(p->PopupName(), ref);
    }
}

Popup* PopupMgr::GetPopup(PopupType type) const {
    auto it = popupDic.find(std::string(ToName(type)));
    return it == popupDic.end() ? nullptr : it->second.Get();
}

void PopupMgr::ShowPopup(PopupType type) {
    if (Popup* p = GetPopup(type)) Show(*p);
}

void PopupMgr::Show(Popup& popup) {
    popup.Show();
    Popup* p = &popup;
    std::erase_if(shownOrder, [p](const auto& r) { return r.Get() == p || !r; });
    shownOrder.push_back(p->SelfRef<Popup>());
}

void PopupMgr::HidePopup(PopupType type) {
    if (Popup* p = GetPopup(type)) p->Hide();
}

Popup* PopupMgr::TopShown() const {
    for (auto it = shownOrder.rbegin(); it != shownOrder.rend(); ++it) {
        // Hide can be called on a popup directly, without the manager, so what is still shown is
        // checked here. With A then B shown and B hidden, this returns A.
        if (Popup* p = it->Get(); p != nullptr && p->IsShown()) return p;
    }
    return nullptr;
}

void PopupLobbyQuit::OnClickSubmitBtn() {
    world().Quit();
}

void AndroidBackButton::Update() {
    if (engine::UiInput::Of(world()).BackWentDown(world().GetTime().frameCount)) OnClickBackButton.Invoke();
}

void ScaleResetOnEnable::OnEnable() {
    // The rect's scale is a separate value from the transform's localScale, so both are put back.
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->scale = 1.0f;
    transform().localScale = engine::Vec3(1.0f, 1.0f, 1.0f);
}

} // namespace moorwake::game
