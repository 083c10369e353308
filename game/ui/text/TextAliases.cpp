// Alias lookups for labels, dropdowns and toggles, kept current across language changes.
#include "game/ui/text/TextAliases.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"

#include <spdlog/logger.h>

#include <cmath>

namespace moorwake::game {

namespace {
// Looks up texts through the game's DataPool and writes them into the engine's label, dropdown and
// toggle components. Components that must keep up subscribe to change events and hold the
// subscription as a member, since their callbacks capture this; OnDestroy in the header resets it.
// The toggles work in both directions: one switched on sets the language or server code, and a
// change event switches the matching toggle on. Each refresh reads the alias stored at that
// moment.
DataPool& Data(engine::World& w) {
    return Services(w).Data();
}
} // namespace

void TextAlias::Awake() {
    if (!text) {
        if (auto* t = gameObject().GetComponent<engine::Text>()) text = t->SelfRef<engine::Text>();
    }
    if (text && !alias.empty()) text->text = Data(world()).GetClientAliasData(alias);
}

// The result tells StartFollowing and UpdateAlias whether to subscribe: without a label, or with
// an empty alias, it logs an error and returns false.
bool TextMeshUGUIAlias::SetText() {
    if (!textMesh || alias.empty()) {
        world().Log().error("TextMeshAlias Error, Alias : {} , ObjectName : {}", alias, name());
        return false;
    }
    textMesh->text = Data(world()).GetClientAliasData(alias);
    return true;
}

void TextMeshUGUIAlias::StartFollowing() {
    if (auto* t = gameObject().GetComponent<engine::Text>()) textMesh = t->SelfRef<engine::Text>();
    if (!SetText()) return;
    languageSub =
        GameManager::Statics(world()).OnChangeLanguageCode.Subscribe([this](LanguageCode) { SetText(); });
}

void TextMeshUGUIAlias::Awake() {
    StartFollowing();
}

// Also works on a component whose first SetText failed, as it looks for the label again and
// subscribes if that has not happened yet. An active subscription is kept, because its callback
// reads the alias member and so picks up the new value.
void TextMeshUGUIAlias::UpdateAlias(const std::string& newAlias) {
    alias = newAlias;
    if (!textMesh) {
        if (auto* t = gameObject().GetComponent<engine::Text>()) textMesh = t->SelfRef<engine::Text>();
    }
    if (SetText() && !languageSub.Active()) {
        languageSub =
            GameManager::Statics(world()).OnChangeLanguageCode.Subscribe([this](LanguageCode) { SetText(); });
    }
}

void TextMeshUGUIAliasOnEnable::OnEnable() {
    if (isInit) return;
    isInit = true;
    StartFollowing();
}

void DropdownAlias::SetText() {
    auto* dropdown = gameObject().GetComponent<engine::Dropdown>();
    if (dropdown == nullptr) return;
    DataPool& data = Data(world());
    const int chosen = dropdown->Value();
    // The chosen index may lie outside the alias list, and then the label keeps its text.
    if (label && chosen >= 0 && chosen < static_cast<int>(alias.size()))
        label->text = data.GetClientAliasData(alias[static_cast<size_t>(chosen)]);
    // Stops at the shorter list: with 3 aliases and 5 options, options 3 and 4 stay unchanged.
    for (size_t i = 0; i < alias.size() && i < dropdown->options.size(); ++i) {
        dropdown->options[i] = data.GetClientAliasData(alias[i]);
    }
}

void DropdownAlias::Awake() {
    SetText();
    languageSub =
        GameManager::Statics(world()).OnChangeLanguageCode.Subscribe([this](LanguageCode) { SetText(); });
}

void TextMeshInButton::Awake() {
    auto* label = gameObject().GetComponent<engine::Text>();
    if (label == nullptr) return;
    originAlpha = std::round(label->color.a * 255.0f); // the byte, not divided by 255
    auto* button = gameObject().GetComponentInParent<engine::Button>();
    if (button == nullptr) return;
    // The callback holds a Ref and tests it, so that a label that is gone is skipped rather than
    // written to.
    engine::Ref<engine::Text> ref = label->SelfRef<engine::Text>();
    sub = button->onInteractableChange.Subscribe([this, ref](bool interactable) {
        if (!ref) return;
        ref->color.a = interactable ? std::min(1.0f, originAlpha) : 100.0f / 255.0f;
    });
}

void Toggle_Language::Awake() {
    auto* toggle = gameObject().GetComponent<engine::Toggle>();
    if (toggle == nullptr) return;
    auto& statics = GameManager::Statics(world());
    toggle->SetIsOnWithoutNotify(language == statics.LanguageHeader());
    toggleSub = toggle->onValueChanged.Subscribe([this, &statics](bool on) {
        if (on) statics.SetLanguageHeader(language);
    });
    auto ref = toggle->SelfRef<engine::Toggle>();
    // The IsOn test ends the round trip: if this toggle was the one that set the language, it is
    // already on when the event arrives and is not set again.
    followSub = statics.OnChangeLanguageCode.Subscribe([this, ref](LanguageCode now) {
        if (ref && now == language && !ref->IsOn()) ref->SetIsOn(true);
    });
}

void TextMeshUIOutlineColor::Awake() {
    if (auto* label = gameObject().GetComponent<engine::Text>()) label->outlineColor = color;
}

void Toggle_Language::OnEnable() {
    if (isInit) return;
    isInit = true;
    if (auto* label = gameObject().GetComponentInChildren<engine::Text>(true)) {
        label->text = Data(world()).GetSpecificLanguageName(language);
    }
}

void Toggle_Server::SetLabel() {
    if (text) text->text = Data(world()).GetServerNameAliasData(ToName(serverCode));
}

void Toggle_Server::Awake() {
    if (auto* label = gameObject().GetComponentInChildren<engine::Text>(true))
        text = label->SelfRef<engine::Text>();
    SetLabel();
    auto& statics = GameManager::Statics(world());
    if (auto* toggle = gameObject().GetComponent<engine::Toggle>()) {
        toggle->SetIsOnWithoutNotify(serverCode == statics.ServerCode());
        toggleSub = toggle->onValueChanged.Subscribe([this, &statics](bool on) {
            if (on) statics.SetServerCode(serverCode);
        });
        auto ref = toggle->SelfRef<engine::Toggle>();
        followSub = statics.OnChangeServerCode.Subscribe([this, ref](game::ServerCode now) {
            if (ref && now == serverCode && !ref->IsOn()) ref->SetIsOn(true);
        });
    }
    // Outside the toggle check, so the label follows the language even on an object without a
    // toggle.
    languageSub = statics.OnChangeLanguageCode.Subscribe([this](LanguageCode) { SetLabel(); });
}

void VerTxt::Start() {
    if (auto* label = gameObject().GetComponent<engine::Text>())
        label->text = GameManager::Statics(world()).VerText();
}

} // namespace moorwake::game
