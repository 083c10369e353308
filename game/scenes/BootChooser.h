// The boot scene's listeners: the first-run language chooser and the update prompt with its store link.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "game/boot/Enums.h"

#include <string>
#include <vector>

namespace moorwake::engine {
class GameObject;
}

namespace moorwake::game {

class Init;

class BootChooser : public engine::Component {
  public:
    // The store page of this app.
    static constexpr const char* STORE_LINK = "market://details?id=com.moorwake.game";
    // Chips per row of the chooser on a wide and on an upright screen, for the arrow keys.
    int columns = 5;
    int uprightColumns = 2;

    engine::Ref<Init> init;
    engine::Ref<engine::Text> promptText; // a one-line status under the panels (loading)
    engine::Ref<engine::GameObject> chooserPanel;
    engine::Ref<engine::GameObject> updatePanel;
    // The language chips in the order of the language codes.
    std::vector<engine::Ref<engine::Toggle>> languageToggles;
    bool languageChooserShown = false;
    bool updatePromptShown = false;

    void Awake() override;
    void OnDestroy() override;
    // The chooser's confirm button (or the enter key): keeps the language and lets the boot go on.
    void Confirm();
    // The update prompt's button.
    void OpenStore();
    // A language chip chosen by code (the arrow keys and tests go through here).
    void Choose(LanguageCode code);

  private:
    void OnKey(engine::UiKey key);
    engine::Subscription languageSub;
    engine::Subscription updateSub;
    engine::Subscription keySub;
    bool confirmed = false;
};

} // namespace moorwake::game
