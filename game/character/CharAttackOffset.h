// The T-Rex's jaws: a small contact volume that follows its object (a child of the character) and tells
// the character of every other character it touches, so that a bite under way finds its victim.
#pragma once

#include "engine/core/Component.h"
#include "game/character/CharacterTouch.h"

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
    CharacterTouch touch;
    CharCombat* charCtrl = nullptr;
};

} // namespace moorwake::game
