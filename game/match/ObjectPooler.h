// The match scene's pools: every pick-up, held-item model, projectile, effect and aiming marker is reused.
#pragma once

#include "engine/core/Component.h"
#include "game/boot/Enums.h"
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

// A match effect handed out by the pools; it hands itself back after its timer.
class GameCFX : public engine::Component {
  public:
    CFXType cfxType = CFXType::Resque;
    float autoDestroyTimer = 2.0f;
    bool emitting = false;
    uint64_t handOut = 0; // counts hand-outs, so a stale hand-back never takes back a re-used effect

    void OnEnable() override;
    void Start() override;
    // Stops emitting and returns to the pool after the timer, once.
    void RemoveImmediately();

  private:
    engine::Routine ReturnAfter(float seconds, uint64_t forHandOut);
    engine::Subscription endSub;
};

class Projectile;

class ObjectPooler : public engine::Component {
  public:
    static ObjectPooler* GetInstance(engine::World& world);

    // Item values by type; set with the scene.
    std::map<ItemType, ItemData> itemDatas;

    GameCFX* GetCFX(CFXType cfxType, engine::Transform* parent, const engine::Vec3& pos);
    // Stops the effect's particles and queues it 2 s later.
    void RemoveCFX(GameCFX& cfx, uint64_t forHandOut);
    Item* GetItem(int32_t itemType);
    void RemoveItem(Item& item);
    PooledObject* GetItemObjTr(ItemType type);
    void RemoveItemObjTr(PooledObject& model);
    PooledObject* GetBullet(ItemType type);
    void RemoveBullet(PooledObject& bullet);
    PooledObject* GetTarget();
    void RemoveTarget(PooledObject& target);

    size_t QueuedItems(ItemType type) const;
    size_t QueuedCFX(CFXType type) const;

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
    ObjPoolQueue<PooledObject> targetPool;
};

} // namespace moorwake::game
