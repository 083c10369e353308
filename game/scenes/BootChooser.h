// The boot scene's listeners: the first-run language chooser and the update prompt.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace moorwake::game {

class Init;

class BootChooser : public engine::Component {
  public:
    engine::Ref<Init> init;
    engine::Ref<engine::Text> promptText; // shows the chooser or the update prompt
    bool languageChooserShown = false;
    bool updatePromptShown = false;

    void Awake() override;
    void OnDestroy() override;
    // The chooser's confirm button.
    void Confirm();

  private:
    engine::Subscription languageSub;
    engine::Subscription updateSub;
};

} // namespace moorwake::game
