// The marker over the T-Rex's chosen target, on its owner's peer: a pooled marker follows each new target
// of the attack area, and the old one is let go.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace moorwake::game {

class Target;

class CharTargetMarker : public engine::Component {
  public:
    // The marker shown now (none while there is no target).
    Target* NowTarget() const { return nowTarget.Get(); }

    void Awake() override;
    void OnDestroy() override;

  private:
    void Retarget(engine::GameObject* next);
    void Release();

    engine::Ref<Target> nowTarget;
    engine::Subscription areaSub;
    engine::Subscription deathSub;
};

} // namespace moorwake::game
