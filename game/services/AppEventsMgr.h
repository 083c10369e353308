// The app-events stand-in: counts app activations, at creation and on every return from the background.
// Its "SDK" is initialised once per run; an activation asked before that is reported when it completes.
#pragma once

#include "engine/core/Component.h"

namespace moorwake::game {

class AppEventsMgr : public engine::Component {
  public:
    static constexpr const char* EVENT_APP_ACTIVATION = "app_activation";

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    int Activations() const { return activations; }

  private:
    void Activate();
    bool pendingActivation = false;
    int activations = 0;
};

// The marketing-attribution stand-in: only started, once per run; its start is recorded.
class AttributionMgr : public engine::Component {
  public:
    static constexpr const char* EVENT_ATTRIBUTION_START = "attribution_start";
    void Awake() override;
};

} // namespace moorwake::game
