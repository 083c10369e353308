// A character's simulation on one copy: it owns the character's one state and runs its fixed step
// (CharStep.h) with the body, the network's place and the fight's targets handed in, whatever order the
// character's components were created in. Other components read the state and change it through the rule
// functions only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/character/CharData.h"
#include "game/character/CharState.h"
#include "game/character/CharStep.h"

#include <functional>

namespace moorwake::game {

class CharMovement;
class CharCombat;
class CharNetState;

class CharSim : public engine::Component {
  public:
    CharData charData; // set before Awake
    bool isMine = true;
    // This step's command for a character this peer drives, taken at the start of the step; none stands.
    std::function<CharCommand()> command;
    // Its buttons, pressed in the step once the view has turned.
    std::function<void(const CharCommand&)> press;
    // The T-Rex the eaten human's camera rides to.
    std::function<std::optional<RideTarget>()> rideTarget;
    // After each step, with what it did (the character's events and decisions follow from it).
    engine::Event<const CharStepOutcome&> onStepped;

    const CharState& State() const { return state; }
    // For the rule functions only: `Change()` is what they are given.
    CharState& Change() { return state; }

    void Awake() override;
    void FixedUpdate() override;

  private:
    void FindParts();

    CharState state;
    bool partsFound = false;
    CharMovement* movement = nullptr;
    CharCombat* combat = nullptr;
    CharNetState* netState = nullptr;
};

} // namespace moorwake::game
