// A dead human on each of its copies: it moves to the "Ghost" layer, where living players neither see it
// nor run into or hit it, and shows the ghost's minimap icon once it has risen. The lock while it turns
// ghost and the owner's camera ride into the T-Rex's jaws are the character's state, on its step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "game/character/DeathRules.h"

#include <string>

namespace moorwake::engine {
class PhysicsWorld;
}

namespace moorwake::game {

class CharHandler;

// Ghosts touch the ground and the water but no character, projectile or item.
void SetGhostCollisions(engine::PhysicsWorld& physics);

class CharGhost : public engine::Component {
  public:
    // What the drawing reads: the minimap icon ("" until the character is a ghost, then ICON_MINIMAP_RIP),
    // which keeps a fixed rotation once set, and whether the camera ride is on.
    std::string minimapIcon;
    bool IsRiding() const;

    // A human's death on this copy, as the character's death call starts it.
    void BeginDeath();

    void Awake() override;

  private:
    void ToGhostLayer();

    CharHandler* handler = nullptr;
    engine::Subscription rebirthSub;
};

} // namespace moorwake::game
