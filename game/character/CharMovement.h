// The character's body in the World's physics: a capsule controller that the character's step moves, with
// the water it wades in and the things it runs into. The motion itself is the character's state (CharSim).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/ContactReceiver.h"
#include "game/character/CharData.h"
#include "game/character/CharMotion.h"

namespace moorwake::engine {
class PhysicsWorld;
}

namespace moorwake::game {

// The capsule of each kind of character.
struct CharBodyShape {
    float radius = 0.4f;
    float height = 1.8f;
    float stepOffset = 0.35f;
};
CharBodyShape BodyShapeFor(CharType type);

class CharSim;

class CharMovement : public engine::Component, public engine::ContactReceiver {
  public:
    CharData charData; // set before Awake
    engine::Event<const engine::ControllerHit&> onHit;

    // The character's motion, as its state holds it.
    const CharMotionState& State() const;
    engine::BodyId Body() const { return body; }
    // Places the character (a throw starts where its thrower stood on every peer).
    void Teleport(engine::Vec3 feet);
    void SetHeading(float degrees);

    // What the step asks of the body: a move by a motion, the body put at a point, the transform made to
    // show the state (and, on a copy the network places, the body put there).
    MoveResult Move(engine::Vec3 motion);
    void SetBodyPosition(engine::Vec3 feet);
    void Sync(const CharMotionState& motion, bool placed);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;
    void OnControllerColliderHit(const engine::ControllerHit& hit) override;

  private:
    bool IsWater(const engine::Contact& contact) const;
    CharSim& Sim() const;

    engine::PhysicsWorld* physics = nullptr;
    engine::BodyId body;
    mutable CharSim* sim = nullptr;
};

} // namespace moorwake::game
