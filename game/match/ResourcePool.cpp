// The icon table and the single instance that survives scene loads.
#include "game/match/ResourcePool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace moorwake::game {

namespace {
struct ResourceInstance {
    engine::Ref<ResourcePool> instance;
};
} // namespace

ResourcePool* ResourcePool::GetInstance(engine::World& world) {
    auto* inst = world.FindService<ResourceInstance>();
    return inst != nullptr ? inst->instance.Get() : nullptr;
}

void ResourcePool::Awake() {
    auto& inst = world().Service<ResourceInstance>();
    if (inst.instance && inst.instance.Get() != this) {
        // The boot scene built again: the first pool stays, this one leaves at its first frame.
        duplicate = true;
        return;
    }
    inst.instance = SelfRef<ResourcePool>();
    world().DontDestroyOnLoad(gameObject());
    // Every icon has an image from the start, named after its type, unless the scene set another.
    for (int32_t i = static_cast<int32_t>(SpriteType::Icon_Minimap_Mine);
         i <= static_cast<int32_t>(SpriteType::Icon_Item_Skill_Dino_Roar); ++i) {
        const auto type = static_cast<SpriteType>(i);
        if (!sprites.contains(type)) sprites[type] = std::string(ToName(type));
    }
}

void ResourcePool::Start() {
    if (duplicate) world().Destroy(gameObject());
}

std::string_view ResourcePool::GetSprite(SpriteType type) const {
    auto it = sprites.find(type);
    return it == sprites.end() ? std::string_view() : std::string_view(it->second);
}

std::optional<SpriteType> ResourcePool::GetItemSprite(ItemType type) {
    switch (type) {
    case ItemType::None:
        return SpriteType::Icon_Item_None;
    case ItemType::TrexSkill:
        return SpriteType::Icon_Item_Skill_Dino_Roar;
    case ItemType::Active_Potion_Stamina:
        return SpriteType::Icon_Item_Stamina_Potion;
    case ItemType::Active_Potion_SteamPack:
        return SpriteType::Icon_Item_Steampack;
    case ItemType::Active_GPS:
        return SpriteType::Icon_Item_Active_GPS;
    case ItemType::Bullet_Grenade:
        return SpriteType::Icon_Item_Bullet_Grenade;
    case ItemType::Bullet_Spear:
        return SpriteType::Icon_Item_Bullet_Spear;
    default:
        return std::nullopt;
    }
}

} // namespace moorwake::game
