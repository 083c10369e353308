// First-run language choice (confirmed by the player, or by a flag in headless runs) and the update prompt.
#include "game/scenes/BootChooser.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/SystemLinks.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/boot/Init.h"

#include <spdlog/logger.h>

#include <algorithm>

namespace moorwake::game {

void BootChooser::Awake() {
    // Without init nothing is subscribed, so the chooser never opens and Confirm returns at once.
    if (!init) return;
    languageSub = init->OnNotSettingLanguage.Subscribe([this] {
        // Set before the preset is tried, because Confirm does nothing while this flag is false.
        languageChooserShown = true;
        if (chooserPanel) chooserPanel->SetActive(true);
        if (promptText) promptText->text.clear();
        const std::string& preset = Services(world()).Config().autoConfirmLanguage;
        if (preset.empty()) return;
        if (auto code = LanguageCodeFromName(preset)) {
            // A preset takes the same two steps as a player's choice, so it is saved and reported
            // to init in the same way.
            Choose(*code);
            Confirm();
        } else {
            world().Log().error("boot: unknown language {}; waiting for a choice", preset);
        }
    });
    updateSub = init->OnFindNewVersion.Subscribe([this] {
        updatePromptShown = true;
        if (chooserPanel) chooserPanel->SetActive(false);
        if (updatePanel) updatePanel->SetActive(true);
        if (promptText) promptText->text.clear();
        world().Log().info("boot: a newer client version is available; update to play");
    });
    // Subscribed for the component's whole life; OnKey itself decides when a key counts.
    keySub = engine::UiInput::Of(world()).onKey.Subscribe([this](engine::UiKey key) { OnKey(key); });
}

void BootChooser::OnDestroy() {
    languageSub.Reset();
    updateSub.Reset();
    keySub.Reset();
}

// The code's number is the index into languageToggles, so the toggles must stand in the enum's
// order. A missing or unset toggle falls back to setting the language directly.
void BootChooser::Choose(LanguageCode code) {
    const auto at = static_cast<size_t>(code);
    if (at < languageToggles.size() && languageToggles[at]) {
        languageToggles[at]->SetIsOn(true); // its language toggle sets the language
    } else {
        GameManager::Statics(world()).SetLanguageHeader(code);
    }
}

void BootChooser::OnKey(engine::UiKey key) {
    if (!languageChooserShown || confirmed || updatePromptShown) return;
    if (key == engine::UiKey::Submit) {
        Confirm();
        return;
    }
    const int count = static_cast<int>(languageToggles.size());
    // Guards the remainders below against a zero divisor; Submit is handled earlier and works
    // without toggles.
    if (count == 0) return;
    // The position is read from the current language rather than kept here, so arrows continue
    // from a choice made by other means.
    int at = static_cast<int>(GameManager::Statics(world()).LanguageHeader());
    const engine::Vec2 canvas = engine::UiInput::Of(world()).canvasSize;
    const int perRow = canvas.y > canvas.x ? uprightColumns : columns;
    switch (key) {
    case engine::UiKey::Left:
        // Adding count keeps the left side from going negative: with 5 toggles, 0 moves to 4,
        // while -1 % 5 would be -1.
        at = (at + count - 1) % count;
        break;
    case engine::UiKey::Right:
        at = (at + 1) % count;
        break;
    case engine::UiKey::Up:
        // Up stays put in the top row, but Down stops at the last toggle: with 8 toggles in rows
        // of 3, Down from 6 gives min(7, 9) = 7.
        at = at - perRow >= 0 ? at - perRow : at;
        break;
    case engine::UiKey::Down:
        at = std::min(count - 1, at + perRow);
        break;
    default:
        return;
    }
    Choose(static_cast<LanguageCode>(at));
}

void BootChooser::Confirm() {
    if (!init || confirmed || !languageChooserShown) return;
    // Set before init is told, so a second Submit or a nested call cannot save and report the
    // choice twice.
    confirmed = true;
    auto& statics = GameManager::Statics(world());
    world().Log().info("boot: language {} confirmed", ToName(statics.LanguageHeader()));
    // The options record keeps the language for the next start; the flag only says a choice was made.
    statics.SaveOptionInfoData();
    init->OnSettingLanguage();
    if (chooserPanel) chooserPanel->SetActive(false);
    if (promptText) promptText->text = Services(world()).Data().GetClientAliasData("BOOT_LOADING");
}

void BootChooser::OpenStore() {
    engine::SystemLinks::Of(world()).Open(STORE_LINK);
}

} // namespace moorwake::game
