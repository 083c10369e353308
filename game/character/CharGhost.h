// A dead human on each of its copies: it is held still while it turns ghost, moves to the "Ghost" layer,
// where living players neither see it nor run into or hit it, and then walks and watches until the match
// ends. On its owner's copy a human eaten by the T-Rex first rides its camera into the T-Rex's jaws and is
// then put at the T-Rex's stomach.
#pragma once

#include "engine/core/Component.h"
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
    bool IsRiding() const { return riding; }

    // The death on this copy, as the character's death call starts it.
    void BeginDeath(const DeathSteps& steps);

    void Awake() override;

  private:
    engine::Routine GhostProcess(float lockTime);
    engine::Routine RideProcess(float time);
    void ToGhostLayer();

    CharHandler* handler = nullptr;
    bool riding = false;
};

} // namespace moorwake::game
