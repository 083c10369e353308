// The boot scene's global-state object: loads options and profile, runs the main-thread queue and the
// deferred calls of each loaded scene. Its "static" state is GameManagerStatics, one per World.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/boot/GameManagerStatics.h"

namespace moorwake::game {

class GameManager : public engine::Component {
  public:
    static GameManagerStatics& Statics(engine::World& world);
    static GameManager* GetInstance(engine::World& world);

    // Set in the boot scene.
    std::string _verText;
    bool _isTest = false;
    bool _isAI = false;
    engine::Ref<engine::Text> testHintTxt;

    bool isInit = false;
    bool isInitComplete = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Sets _verText to the local date and time, e.g. 2026_12_23_004729.
    void UpdateVerTxt();

  private:
    // Notices about the saved data (a failed save, a record kept aside) go to the lobby's popup.
    void ShowPendingNotice(GameManagerStatics& s);

    engine::Subscription sceneLoadedSub;
};

} // namespace moorwake::game
