// Feeds a character's animator on every copy from what that copy already runs: the bite, the throw, the
// stun and its end, the death, the ghost's rising, the meal and the roar all reach every peer as calls, so
// each copy fires the same triggers without any parameter on the wire; the walk flags come from the body
// (the owner's own motion, the streamed pose elsewhere).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <vector>

namespace moorwake::engine {
class Animator;
}

namespace moorwake::game {

class CharHandler;
class CharCombat;
class CharMeal;
class CharMovement;
class CharSkill;

class CharAnimation : public engine::Component {
  public:
    void Awake() override;
    void Update() override;

  private:
    void Fire(const char* trigger);

    engine::Animator* animator = nullptr;
    const CharMovement* movement = nullptr;
    const CharMeal* meal = nullptr;
    const CharSkill* skill = nullptr;
    int eatsSeen = 0;
    int roarsSeen = 0;
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game
