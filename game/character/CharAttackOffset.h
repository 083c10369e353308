// The T-Rex's jaws: a small contact volume that follows its object (a child of the character) and tells
// the character of every other character it touches, so that a bite under way finds its victim.
#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace moorwake::engine {
class PhysicsWorld;
}

namespace moorwake::game {

class CharCombat;

class CharAttackOffset : public engine::Component {
  public:
    float radius = 0.9f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

  private:
    void Touch(const engine::Contact& contact);

    engine::PhysicsWorld* physics = nullptr;
    engine::BodyId body;
    CharCombat* charCtrl = nullptr;
};

} // namespace moorwake::game
