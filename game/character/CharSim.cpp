// The character's step on its components.
#include "game/character/CharSim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/CharCombat.h"
#include "game/character/CharMovement.h"
#include "game/character/CharNetState.h"
#include "game/character/CharRules.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace moorwake::game {

void CharSim::Awake() {
    const engine::Vec3 facing = transform().Forward();
    state = StartState(charData, transform().Position(), glm::degrees(std::atan2(facing.x, facing.z)));
    state.isMine = isMine;
}

void CharSim::FindParts() {
    // Looked up at the first step, when every part of the character exists, in whatever order they came.
    if (partsFound) return;
    partsFound = true;
    movement = gameObject().GetComponent<CharMovement>();
    combat = gameObject().GetComponent<CharCombat>();
    netState = gameObject().GetComponent<CharNetState>();
}

void CharSim::FixedUpdate() {
    FindParts();
    const float dt = world().GetTime().fixedDeltaTime;
    const CharCommand cmd = command ? command() : CharCommand{};
    CharStepWorld w;
    if (movement != nullptr) {
        w.move = [this](engine::Vec3 motion) { return movement->Move(motion); };
        w.teleport = [this](engine::Vec3 feet) { movement->SetBodyPosition(feet); };
    }
    if (netState != nullptr && netState->Remote()) {
        w.follow = [this](CharMotionState& m) { netState->Follow(m); };
        // The network places it: pushes and turns show until the next place arrives, the body never walks.
        w.move = [this](engine::Vec3) { return MoveResult{state.motion.position, state.motion.grounded}; };
    }
    if (combat != nullptr) w.biteTarget = [this] { return combat->BiteTarget(); };
    w.rideTarget = rideTarget;
    w.press = press;
    const CharStepOutcome out = StepCharacter(state, cmd, charData, w, dt);
    if (movement != nullptr) movement->Sync(state.motion, w.follow != nullptr);
    if (combat != nullptr) combat->AfterStep(out);
    onStepped.Invoke(out);
}

} // namespace moorwake::game
