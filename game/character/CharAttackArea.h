// The attack area of a character: every 0.2 s of game time it looks for the nearest character inside its
// radius and forward cone, through the physics overlap query, and keeps it as the target its owner's
// marker follows and a bite turns toward.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace moorwake::game {

inline constexpr float TARGET_SEARCH_INTERVAL = 0.2f;

class CharAttackArea : public engine::Component {
  public:
    float radius = 6.0f;
    float angle = 90.0f; // full width of the forward cone, degrees
    engine::LayerMask targetMask = engine::LayerBit(engine::layers::HUMAN_CHAR);
    // The new target (null when the old one was let go). The marker follows it.
    engine::Event<engine::GameObject*> onTargetChanged;

    engine::GameObject* NowTarget() const { return nowTarget.Get(); }
    // One search now, as the timer does.
    void Search();

    void OnEnable() override;
    void FixedUpdate() override;

  private:
    engine::Ref<engine::GameObject> nowTarget;
    float untilSearch = 0.0f;
};

} // namespace moorwake::game
