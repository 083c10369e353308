// Feeds a character's animator on every copy from what that copy already runs: the bite, the throw, the
// stun and its end, the ghost's rising, the meal and the roar all reach every peer as calls, so each copy
// fires the same triggers without any parameter on the wire (the character itself fires the death and the
// emotes, and sets the walk flags from its step).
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
class CharSkill;

class CharAnimation : public engine::Component {
  public:
    void Awake() override;
    void Update() override;

  private:
    void Fire(const char* trigger);

    engine::Animator* animator = nullptr;
    const CharMeal* meal = nullptr;
    const CharSkill* skill = nullptr;
    int eatsSeen = 0;
    int roarsSeen = 0;
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game
