// The held item shown in a human's hand on every peer: a pooled model of the slot's item follows the hand
// point, and goes back to its pool when the slot changes or the character leaves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/boot/Enums.h"

namespace moorwake::game {

class CharHandler;
class PooledObject;

class CharItemOffset : public engine::Component {
  public:
    // The hand point in the character's frame; the model lies on its side there.
    engine::Vec3 localPosition{0.35f, 1.0f, 0.3f};
    static constexpr float MODEL_PITCH = 90.0f;

    ItemType NowItemType() const { return nowItemType; }
    // The model shown (none for an empty slot or an item without a model: the foods, the spear, the roar).
    PooledObject* Model() const { return model.Get(); }

    void SetItem(ItemType item);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Place();

    CharHandler* handler = nullptr;
    ItemType nowItemType = ItemType::None;
    engine::Ref<PooledObject> model;
};

} // namespace moorwake::game
