// One fixed step of a character, in one stated order: the command (the view turned, the pinch, the move
// control let go), the locks, the motion (walking, or the place the network gives, and the eaten human's
// camera ride), the vitals (hunger, stamina, slow and speed-up), then the fight (stun, bite, collision
// protection, a throw's turn, a knock-back). The World comes in as callbacks, the way a player-move
// function takes its traces, so the step runs the same on a component, in a forecast or in a test.
#pragma once

#include "game/character/CharCommand.h"
#include "game/character/CharData.h"
#include "game/character/CharState.h"

#include <functional>
#include <optional>

namespace moorwake::game {

// Where the eaten human's camera rides to: the T-Rex's jaws, its feet (the ride looks at its head) and its
// stomach, where the ghost is put at the end.
struct RideTarget {
    engine::Vec3 jaws{0.0f};
    engine::Vec3 dinoFeet{0.0f};
    engine::Vec3 stomach{0.0f};
};

struct CharStepWorld {
    // The body's move by a motion (walking, the ground's pull, a push); without one the body goes
    // wherever it is told.
    MoveFn move;
    // A copy another peer walks: the network's place for this step replaces the walking.
    std::function<void(CharMotionState&)> follow;
    // The body put at a point (the ride's end).
    std::function<void(engine::Vec3)> teleport;
    // The bite's target, which a biting T-Rex turns toward.
    std::function<std::optional<engine::Vec3>()> biteTarget;
    // The T-Rex the eaten human's camera rides to; none when it is gone (the ride ends where it is).
    std::function<std::optional<RideTarget>()> rideTarget;
    // The command's buttons (attack, skill, emote), pressed once the view has turned this step.
    std::function<void(const CharCommand&)> press;
};

// What the step did that the character's components act on.
struct CharStepOutcome {
    bool hpChanged = false;
    bool staminaChanged = false;
    bool starved = false;               // HP ran out on the owner's copy: it decides the death
    bool stoodUp = false;               // a stun ended
    bool ghostRisen = false;            // the dead human is a ghost now
    std::optional<PendingThrow> launch; // the thrower has turned: the weapon leaves its hand
};

CharStepOutcome StepCharacter(CharState& s, const CharCommand& command, const CharData& data,
                              const CharStepWorld& world, float dt);

} // namespace moorwake::game
