// The root of a screen: applies the theme, keeps the CJK shapes on the current language, and runs the
// screen's tweens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace moorwake::game {

class ThemedCanvas : public engine::Component {
  public:
    void Awake() override;
    void OnDestroy() override { languageSub.Reset(); }

  private:
    engine::Subscription languageSub;
};

} // namespace moorwake::game
