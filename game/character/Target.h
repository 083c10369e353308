// The aiming marker: it floats above the character an attack area has chosen, and when let go it plays its
// closing and goes back to its pool a second later.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace moorwake::game {

class Target : public engine::Component {
  public:
    static constexpr float HEIGHT = 1.0f;        // above the followed character's position
    static constexpr float RELEASE_DELAY = 1.0f; // seconds of game time from letting go to the pool

    // Following a character ("OnFocus" was the last trigger); false once let go ("OffFocus").
    bool IsFocused() const { return focused; }
    // The character followed; it stays set through the closing second.
    engine::GameObject* TargetObject() const { return targetTr.Get(); }

    void OnFocus(engine::GameObject& target);
    // Lets go; a second call while closing changes nothing.
    void OffFocus();

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

  private:
    engine::Routine ReleaseLater(uint64_t forFocus);

    engine::Ref<engine::GameObject> targetTr;
    bool focused = false;
    uint64_t focusCount = 0;
    engine::Subscription endSub;
    engine::Subscription resetSub;
};

} // namespace moorwake::game
