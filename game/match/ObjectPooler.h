// The match scene's pools: every pick-up, held-item model, projectile, effect and aiming marker is reused.
#pragma once

#include "engine/core/Component.h"
#include "game/boot/Enums.h"
#include "game/match/GameCFX.h"
#include "game/match/Item.h"
#include "game/match/ObjPoolQueue.h"

#include <map>

namespace moorwake::engine {
class Transform;
}

namespace moorwake::game {

// A pooled thing with no behaviour of its own here (held-item models, projectiles, markers).
class PooledObject : public engine::Component {
  public:
    ItemType itemType = ItemType::None;
};

class Projectile;
class Target;

class ObjectPooler : public engine::Component {
  public:
    static ObjectPooler* GetInstance(engine::World& world);

    // Item values by type; set with the scene.
    std::map<ItemType, ItemData> itemDatas;

    // An effect on `parent` at local position `pos` (it follows the parent), or at the world position `pos`.
    // Null for a type without a pool.
    GameCFX* GetCFX(CFXType cfxType, engine::Transform* parent, const engine::Vec3& pos);
    GameCFX* GetCFX(CFXType cfxType, const engine::Vec3& pos);
    // Stops the effect's particles and queues it 2 s later (real time); a hand-back of an earlier
    // hand-out, or a second one, changes nothing.
    void RemoveCFX(GameCFX& cfx, uint64_t forHandOut);
    Item* GetItem(int32_t itemType);
    void RemoveItem(Item& item);
    PooledObject* GetItemObjTr(ItemType type);
    void RemoveItemObjTr(PooledObject& model);
    PooledObject* GetBullet(ItemType type);
    void RemoveBullet(PooledObject& bullet);
    Target* GetTarget();
    void RemoveTarget(Target& target);

    size_t QueuedItems(ItemType type) const;
    size_t QueuedCFX(CFXType type) const;
    size_t QueuedTargets() const { return targetPool.Count(); }
    // Copies made beyond the pools' first fill, over every pool: none once the pools are warm.
    int MadeBeyondStart() const;
    // How long an effect of this type plays (the scene's values).
    static float CFXTimer(CFXType type);

    void Awake() override;
    void OnDestroy() override;

    // A spear or grenade ready to throw (null when its pool is empty); it comes back by itself.
    Projectile* GetProjectile(ItemType type);

  private:
    Item& MakeItem(ItemType type);
    GameCFX& MakeCFX(CFXType type);
    PooledObject& MakeObject(const char* name, ItemType type);
    engine::Routine QueueCFXLater(engine::Ref<GameCFX> cfx, uint64_t forHandOut);

    std::map<CFXType, ObjPoolQueue<GameCFX>> cfxPools;
    std::map<ItemType, ObjPoolQueue<Item>> itemPools;
    std::map<ItemType, ObjPoolQueue<PooledObject>> modelPools;
    std::map<ItemType, ObjPoolQueue<PooledObject>> bulletPools;
    std::vector<engine::Subscription> bulletSubs; // each bullet's way back into its pool
    ObjPoolQueue<Target> targetPool;
};

} // namespace moorwake::game
