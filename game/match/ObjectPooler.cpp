// Pool set-up in the order of the pool table, and taking and handing back.
#include "game/match/ObjectPooler.h"

#include "engine/core/World.h"
#include "game/boot/GameServices.h"
#include "game/character/BulletData.h"
#include "game/character/Projectile.h"
#include "game/character/Target.h"
#include "game/match/GameHandler.h"
#include "game/match/ItemBody.h"
#include "game/match/ItemTouch.h"

namespace moorwake::game {

namespace {
// Keeps the match's reusable objects in queues by type and moves them between parked under the
// pooler and in use in the scene. Awake fills the queues; a Get call takes a copy out or has the
// pool's factory make one, and the matching Remove call queues it again. Effects return in two
// stages: enabling one starts its timer, the timer calls RemoveCFX, and a second wait ends in the
// queue. Each stage carries the hand-out number it began with and stops if the effect has been
// given out again since.
struct PoolerInstance {
    engine::Ref<ObjectPooler> instance;
};
} // namespace

// Null until a pooler has registered itself in Awake, and again once that one is destroyed, so
// callers test the result.
ObjectPooler* ObjectPooler::GetInstance(engine::World& world) {
    auto* inst = world.FindService<PoolerInstance>();
    return inst != nullptr ? inst->instance.Get() : nullptr;
}

void ObjectPooler::Awake() {
    auto& inst = world().Service<PoolerInstance>();
    if (inst.instance && inst.instance.Get() != this) {
        world().Destroy(gameObject());
        return;
    }
    inst.instance = SelfRef<ObjectPooler>();
    auto cfx = [this](CFXType t, int n) {
        cfxPools[t].Init([this, t]() -> GameCFX& { return MakeCFX(t); }, n);
    };
    auto item = [this](ItemType t, int n) {
        itemPools[t].Init([this, t]() -> Item& { return MakeItem(t); }, n);
    };
    auto model = [this](ItemType t, int n) {
        modelPools[t].Init([this, t]() -> PooledObject& { return MakeObject("ItemModel", t); }, n);
    };
    auto bullet = [this](ItemType t, int n) {
        bulletPools[t].Init(
            [this, t]() -> PooledObject& {
                PooledObject& made = MakeObject("Bullet", t);
                auto& p = made.gameObject().AddComponentWith<Projectile>(
                    [&](Projectile& pr) { pr.data = LoadBulletData(t, Services(world()).Data()); });
                bulletSubs.push_back(p.onReturned.Subscribe([this, ref = made.SelfRef<PooledObject>()] {
                    if (PooledObject* b = ref.Get()) RemoveBullet(*b);
                }));
                // A grenade's blast shows where it went off.
                bulletSubs.push_back(
                    p.onExplode.Subscribe([this](engine::Vec3 at) { GetCFX(CFXType::Explosion, at); }));
                return made;
            },
            n);
    };
    cfx(CFXType::SpeedUp, 3);
    cfx(CFXType::Slow, 6);
    cfx(CFXType::Explosion, 3);
    cfx(CFXType::Smoke, 3);
    item(ItemType::Active_Potion_Stamina, 6);
    item(ItemType::Active_Potion_SteamPack, 6);
    item(ItemType::Active_GPS, 6);
    item(ItemType::Bullet_Grenade, 4);
    bullet(ItemType::Bullet_Grenade, 4);
    bullet(ItemType::Bullet_Spear, 4);
    item(ItemType::Food_Apple, 14);
    item(ItemType::Food_Meat, 14);
    item(ItemType::Food_Ham, 14);
    model(ItemType::Active_Potion_Stamina, 4);
    model(ItemType::Active_Potion_SteamPack, 4);
    model(ItemType::Active_GPS, 4);
    model(ItemType::Bullet_Grenade, 2);
    targetPool.Init(
        [this]() -> Target& {
            auto& obj = world().CreateObject("Target");
            obj.SetActive(false);
            obj.transform().SetParent(&transform(), false);
            return obj.AddComponent<Target>();
        },
        2);
}

void ObjectPooler::OnDestroy() {
    auto* inst = world().FindService<PoolerInstance>();
    // A duplicate destroyed by Awake also passes through here; the comparison keeps it from
    // clearing the surviving pooler's entry.
    if (inst != nullptr && inst->instance.Get() == this) inst->instance.Reset();
}

Item& ObjectPooler::MakeItem(ItemType type) {
    auto& obj = world().CreateObject(std::string(ToName(type)));
    obj.SetActive(false);
    obj.transform().SetParent(&transform(), false);
    ItemData data;
    // The shipped food values, unless the scene hands in its own: the rarer the food, the more it feeds.
    data.foodValue = type == ItemType::Food_Apple  ? 20.0f
                     : type == ItemType::Food_Meat ? 25.0f
                     : type == ItemType::Food_Ham  ? 30.0f
                                                   : 0.0f;
    if (auto it = itemDatas.find(type); it != itemDatas.end()) data = it->second;
    data.itemType = type;
    data.itemGroup =
        (type == ItemType::Food_Apple || type == ItemType::Food_Meat || type == ItemType::Food_Ham)
            ? ItemGroup::Food
            : ItemGroup::Active;
    Item& item = obj.AddComponentWith<Item>([&](Item& i) { i.itemData = data; });
    // A character's touch takes it.
    obj.AddComponent<ItemTouch>();
    // A dropped one flies off on its push.
    obj.AddComponent<ItemBody>();
    return item;
}

GameCFX& ObjectPooler::MakeCFX(CFXType type) {
    auto& obj = world().CreateObject(std::string(ToName(type)));
    obj.SetActive(false);
    obj.transform().SetParent(&transform(), false);
    return obj.AddComponentWith<GameCFX>([&](GameCFX& c) {
        c.cfxType = type;
        c.autoDestroyTimer = CFXTimer(type);
    });
}

PooledObject& ObjectPooler::MakeObject(const char* name, ItemType type) {
    auto& obj = world().CreateObject(name);
    obj.SetActive(false);
    obj.transform().SetParent(&transform(), false);
    return obj.AddComponentWith<PooledObject>([&](PooledObject& p) { p.itemType = type; });
}

float ObjectPooler::CFXTimer(CFXType type) {
    // A character's slow and speed-up play as long as the modifier they show; a one-off burst briefly.
    switch (type) {
    case CFXType::SpeedUp:
        return 10.0f;
    case CFXType::Slow:
        return 6.0f;
    case CFXType::Explosion:
        return 1.5f;
    default:
        return 2.0f;
    }
}

GameCFX* ObjectPooler::GetCFX(CFXType cfxType, engine::Transform* parent, const engine::Vec3& pos) {
    auto it = cfxPools.find(cfxType);
    if (it == cfxPools.end()) return nullptr;
    GameCFX* cfx = it->second.Dequeue();
    if (cfx == nullptr) return nullptr;
    cfx->gameObject().SetActive(true);
    cfx->Follow(parent != nullptr ? &parent->gameObject() : nullptr, pos);
    return cfx;
}

GameCFX* ObjectPooler::GetCFX(CFXType cfxType, const engine::Vec3& pos) {
    return GetCFX(cfxType, nullptr, pos);
}

void ObjectPooler::RemoveCFX(GameCFX& cfx, uint64_t forHandOut) {
    if (cfx.HandOut() != forHandOut || !cfx.gameObject().ActiveSelf()) return;
    cfx.emitting = false;
    StartRoutine(QueueCFXLater(cfx.SelfRef<GameCFX>(), forHandOut));
}

engine::Routine ObjectPooler::QueueCFXLater(engine::Ref<GameCFX> cfx, uint64_t forHandOut) {
    co_await engine::WaitRealSeconds(2.0);
    GameCFX* c = cfx.Get();
    if (c == nullptr || c->HandOut() != forHandOut || !c->gameObject().ActiveSelf()) co_return;
    cfxPools[c->cfxType].Enqueue(*c);
}

Item* ObjectPooler::GetItem(int32_t itemType) {
    // The raw number is checked before the cast; one inside the range but without a pool still
    // gives null at the lookup.
    if (itemType < static_cast<int32_t>(ItemType::Food_Apple) ||
        itemType > static_cast<int32_t>(ItemType::Bullet_Grenade)) {
        return nullptr;
    }
    auto it = itemPools.find(static_cast<ItemType>(itemType));
    if (it == itemPools.end()) return nullptr;
    Item* item = it->second.Dequeue();
    if (item != nullptr) item->gameObject().SetActive(true);
    return item;
}

void ObjectPooler::RemoveItem(Item& item) {
    auto it = itemPools.find(item.GetItemType());
    // Tested before the reparenting, so handing the same item back twice changes nothing.
    if (it == itemPools.end() || it->second.Contains(item)) return;
    item.transform().SetParent(&transform(), false);
    it->second.Enqueue(item);
}

PooledObject* ObjectPooler::GetItemObjTr(ItemType type) {
    auto it = modelPools.find(type);
    if (it == modelPools.end()) return nullptr;
    PooledObject* m = it->second.Dequeue();
    if (m != nullptr) m->gameObject().SetActive(true);
    return m;
}

void ObjectPooler::RemoveItemObjTr(PooledObject& model) {
    auto it = modelPools.find(model.itemType);
    if (it == modelPools.end() || it->second.Contains(model)) return;
    model.transform().SetParent(&transform(), false);
    it->second.Enqueue(model);
}

Projectile* ObjectPooler::GetProjectile(ItemType type) {
    PooledObject* bullet = GetBullet(type);
    return bullet != nullptr ? bullet->gameObject().GetComponent<Projectile>() : nullptr;
}

PooledObject* ObjectPooler::GetBullet(ItemType type) {
    auto it = bulletPools.find(type);
    // Unlike items, models and markers, a bullet is handed out still inactive, and switching it on
    // is left to the caller.
    return it == bulletPools.end() ? nullptr : it->second.Dequeue();
}

void ObjectPooler::RemoveBullet(PooledObject& bullet) {
    auto it = bulletPools.find(bullet.itemType);
    if (it == bulletPools.end() || it->second.Contains(bullet)) return;
    bullet.transform().SetParent(&transform(), false);
    it->second.Enqueue(bullet);
}

Target* ObjectPooler::GetTarget() {
    Target* t = targetPool.Dequeue();
    if (t != nullptr) t->gameObject().SetActive(true);
    return t;
}

void ObjectPooler::RemoveTarget(Target& target) {
    targetPool.Enqueue(target);
}

int ObjectPooler::MadeBeyondStart() const {
    int made = targetPool.MadeBeyondStart();
    for (const auto* pools : {&modelPools, &bulletPools})
        for (const auto& [type, pool] : *pools)
            made += pool.MadeBeyondStart();
    for (const auto& [type, pool] : itemPools)
        made += pool.MadeBeyondStart();
    for (const auto& [type, pool] : cfxPools)
        made += pool.MadeBeyondStart();
    return made;
}

size_t ObjectPooler::QueuedItems(ItemType type) const {
    auto it = itemPools.find(type);
    // Counts only waiting copies, not those in use; a missing pool and an empty one both read 0.
    return it == itemPools.end() ? 0 : it->second.Count();
}

size_t ObjectPooler::QueuedCFX(CFXType type) const {
    auto it = cfxPools.find(type);
    return it == cfxPools.end() ? 0 : it->second.Count();
}

} // namespace moorwake::game
