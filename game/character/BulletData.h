// The asset of a thrown weapon (spear or grenade): how long it flies, how hard it is thrown and what a hit
// does to a human and to the T-Rex. The T-Rex's numbers come from the bullet table, so the guide panel and
// the game agree; a value out of its range stops the load, naming the asset and the rule.
#pragma once

#include "game/boot/Enums.h"

#include <stdexcept>
#include <string_view>

namespace moorwake::game {

class DataPool;

class BulletDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct BulletData {
    ItemType itemType = ItemType::None;
    float autoDestroyTime = 0.0f; // seconds from launch until it goes back to its pool
    float throwPower = 0.0f;      // the launch force, applied over one fixed step to a body of mass 1
    float humanDamageValue = 0.0f;
    float humanStunValue = 0.0f;
    float dinoDamageValue = 0.0f;
    float dinoStunValue = 0.0f;

    // The assets as made, before the table's T-Rex numbers are put in.
    static BulletData Grenade();
    static BulletData Spear();
};

// Throws BulletDataError ("<asset>: <field> <rule>, got <value>").
void CheckBulletData(const BulletData& data, std::string_view assetName);

// The checked asset of `type` (Bullet_Grenade or Bullet_Spear) with its T-Rex values from the table.
BulletData LoadBulletData(ItemType type, DataPool& data);

} // namespace moorwake::game
