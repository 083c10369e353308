// The character's body in the World's physics: a capsule controller moved on the fixed step by the
// movement rules from the character's command, with the water it wades in and the things it runs into.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/ContactReceiver.h"
#include "game/character/CharCommand.h"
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

class CharMovement : public engine::Component, public engine::ContactReceiver {
  public:
    CharData charData; // set before Awake
    // What the rest of the character says each step (speed copy, modifiers, stamina, locks); the view's
    // heading comes from the camera rig.
    CharMotionInput input;
    CharCommand command; // this frame's command; a stop or an emote is taken once
    // False on a copy the network places (another peer's character): the controller never walks it.
    bool simulate = true;
    engine::Event<const engine::ControllerHit&> onHit;

    const CharMotionState& State() const { return state; }
    engine::BodyId Body() const { return body; }
    // The stamina rules drain the run (and give it back above 30 stamina).
    void SetDrained(bool drained) { state.isDrained = drained; }
    // Places the character (a throw starts where its thrower stood on every peer).
    void Teleport(engine::Vec3 feet);
    void SetHeading(float degrees);
    // Where the network says another peer's character stands: the body follows without walking.
    void Place(engine::Vec3 feet, float heading, bool isMove, bool isRun);
    // Moves the body at once, outside the walking rules (a knock-back).
    void Push(engine::Vec3 motion);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;
    void OnControllerColliderHit(const engine::ControllerHit& hit) override;

  private:
    bool IsWater(const engine::Contact& contact) const;
    void SyncTransform();

    engine::PhysicsWorld* physics = nullptr;
    engine::BodyId body;
    CharMotionState state;
};

} // namespace moorwake::game
