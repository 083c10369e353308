// One pick-up lying in the match scene: its pick-up window, its expiry and what a character's touch does.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/boot/Enums.h"

#include <cstdint>

namespace moorwake::game {

class CharHandler;

// Values of one item kind, shared by its pooled copies.
struct ItemData {
    ItemGroup itemGroup = ItemGroup::Food;
    ItemType itemType = ItemType::None;
    float foodValue = 0.0f;
    float getItemDelay = 1.0f;
    float autoDestroyTime = 60.0f;
};

class Item : public engine::Component {
  public:
    ItemData itemData;
    uint8_t spawnZoneIdx = 0; // zone index for a zone item, registry key for a dropped one
    bool isZoneItem = false;
    bool canGetItem = false;
    bool shrinking = false;

    ItemGroup GetItemGroup() const { return itemData.itemGroup; }
    ItemType GetItemType() const { return itemData.itemType; }
    float FoodValue() const { return itemData.foodValue; }

    // Takes the item out of the scene on this peer only. A dropped item also leaves the dropped-item
    // registry; a zone item's zone stays taken until the pick-up's or the master's expiry call frees it in
    // the server's order, so every peer's zones agree when the next spawn arrives.
    void RemoveItem();
    // Pushes a freshly dropped item away, by a force worked out from the attacker's position so every
    // peer's copy flies the same way. A zone item stays in its zone.
    void RandBound(engine::Vec3 attackerPos);
    // A character touched the item (the physics contact calls this); true when it was taken.
    bool OnCharacterContact(CharHandler& character);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine PickUpDelay();
    engine::Routine Expiry();
    engine::Subscription resetSub;
};

} // namespace moorwake::game
