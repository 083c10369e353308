// The reach of a pick-up: a small contact volume that follows its item and hands every character that
// touches it to the item, which decides whether it is taken. A character already standing there when the
// item becomes takeable takes it too.
#pragma once

#include "engine/core/Component.h"
#include "game/character/CharacterTouch.h"

namespace moorwake::game {

class Item;

class ItemTouch : public engine::Component {
  public:
    float radius = 0.8f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

  private:
    CharacterTouch touch;
    Item* item = nullptr;
};

} // namespace moorwake::game
