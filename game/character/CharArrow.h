// The locator's arrow over a character: for its time it points at its target (the T-Rex), then hides.
// Only the locator's user's peer shows it; the HUD and renderer read where it is and where it points.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/character/ItemSkillRules.h"

namespace moorwake::game {

class CharArrow : public engine::Component {
  public:
    // Where the arrow floats above its character's feet.
    static constexpr float HEIGHT = 2.5f;

    bool IsShown() const { return state.shown; }
    float TimeLeft() const { return state.time; }
    // Unit vector from the arrow toward a point ARROW_TARGET_LIFT above the target's feet.
    engine::Vec3 Direction() const { return state.direction; }
    engine::Vec3 Position() const;
    engine::GameObject* TargetObject() const { return targetTr.Get(); }

    // Points at `target` for `time` seconds; a zero time changes nothing.
    void ShowArrow(engine::GameObject& target, float time);
    // No target, no time.
    void Disable();

    void Update() override;

  private:
    engine::Ref<engine::GameObject> targetTr;
    ArrowState state;
};

} // namespace moorwake::game
