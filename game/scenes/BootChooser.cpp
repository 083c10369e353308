// First-run language choice (confirmed by the player, or by a flag in headless runs) and the update prompt.
#include "game/scenes/BootChooser.h"

#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManager.h"
#include "game/boot/GameServices.h"
#include "game/boot/Init.h"

#include <spdlog/logger.h>

namespace moorwake::game {

void BootChooser::Awake() {
    if (!init) return;
    languageSub = init->OnNotSettingLanguage.Subscribe([this] {
        languageChooserShown = true;
        if (promptText) promptText->text = Services(world()).Data().GetClientAliasData("BOOT_LANGUAGE_TITLE");
        const std::string& preset = Services(world()).Config().autoConfirmLanguage;
        if (preset.empty()) return;
        if (auto code = LanguageCodeFromName(preset)) {
            GameManager::Statics(world()).SetLanguageHeader(*code);
            Confirm();
        } else {
            world().Log().error("boot: unknown language {}; waiting for a choice", preset);
        }
    });
    updateSub = init->OnFindNewVersion.Subscribe([this] {
        updatePromptShown = true;
        if (promptText) promptText->text = Services(world()).Data().GetClientAliasData("BOOT_UPDATE_CONTENT");
        world().Log().info("boot: a newer client version is available; update to play");
    });
}

void BootChooser::OnDestroy() {
    languageSub.Reset();
    updateSub.Reset();
}

void BootChooser::Confirm() {
    if (!init) return;
    world().Log().info("boot: language {} confirmed", ToName(GameManager::Statics(world()).LanguageHeader()));
    init->OnSettingLanguage();
}

} // namespace moorwake::game
