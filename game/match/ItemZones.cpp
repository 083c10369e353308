// Item zones: the master's draws, every peer's placing and releasing, and the times of the lying items.
#include "game/match/ItemZones.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/match/GameHandler.h"
#include "game/match/Item.h"
#include "game/match/MatchStateRules.h"
#include "game/match/ObjectPooler.h"
#include "game/match/Probability.h"
#include "game/match/SpawnPoints.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace moorwake::game {

void ItemZones::Build(const engine::Ref<engine::GameObject>& foodParent,
                      const engine::Ref<engine::GameObject>& potionParent) {
    foodZoneList = Descendants(foodParent);
    potionZoneList = Descendants(potionParent);
    lyingFood.assign(foodZoneList.size(), std::nullopt);
    lyingActive.assign(potionZoneList.size(), std::nullopt);
}

std::optional<CreateItemToZoneCall> ItemZones::Draw(ItemGroup group, DataPool& data,
                                                    engine::Random& random) const {
    static constexpr ItemType FOODS[] = {ItemType::Food_Apple, ItemType::Food_Meat, ItemType::Food_Ham};
    static constexpr ItemType ACTIVES[] = {ItemType::Bullet_Grenade, ItemType::Active_Potion_SteamPack,
                                           ItemType::Active_GPS};
    if (group != ItemGroup::Food && group != ItemGroup::Active) throw std::out_of_range("itemGroup");
    const size_t zones = Zones(group).size();
    if (zones == 0) return std::nullopt;
    const ItemType* types = group == ItemGroup::Food ? FOODS : ACTIVES;
    std::vector<float> weights;
    // The weights line up with the type array by index, so a new type needs a longer loop as well
    // as a new entry.
    for (int i = 0; i < 3; ++i) {
        float w = 0.0f;
        try {
            w = data.GetItemData(types[i], "dropProbability");
        } catch (const std::exception&) {
            w = 0.0f; // a table without the row weighs nothing; the last entry takes the rest
        }
        weights.push_back(w);
    }
    // May name a zone that is already taken; Place settles that against the state.
    const int32_t zone = random.Range(0, static_cast<int32_t>(zones));
    const size_t idx = Probability::GetRandIdx(random, weights);
    return CreateItemToZoneCall{static_cast<uint8_t>(zone), static_cast<uint8_t>(group),
                                static_cast<uint8_t>(types[idx])};
}

std::optional<uint8_t> ItemZones::Place(GameHandler& rules, ObjectPooler* pooler,
                                        const CreateItemToZoneCall& call, int64_t placedAtMs) {
    const auto group = static_cast<ItemGroup>(call.itemGroupIdx);
    // The zone is taken in the state even where the scene lacks the object, so every peer's flags agree.
    const std::optional<uint8_t> zone =
        rules.Apply([&](MatchState& s) { return PlaceInZone(s, group, call.spawnIdx); });
    if (!zone) return std::nullopt;
    const auto& zones = Zones(group);
    engine::GameObject* zoneObj = *zone < zones.size() ? zones[*zone].Get() : nullptr;
    Item* item = pooler != nullptr && zoneObj != nullptr ? pooler->GetItem(call.itemTypeIdx) : nullptr;
    // Its time is kept even without the object, so the master still frees the zone when it runs out.
    auto& lying = LyingIn(group);
    if (*zone < lying.size()) {
        const float lifetime = item != nullptr ? item->itemData.autoDestroyTime : ItemData{}.autoDestroyTime;
        lying[*zone] = Lying{placedAtMs, std::llround(static_cast<double>(lifetime) * 1000.0), false};
    }
    if (item == nullptr) return zone;
    item->transform().SetParent(&zoneObj->transform(), false);
    item->transform().localPosition = engine::Vec3(0.0f);
    item->spawnZoneIdx = *zone;
    item->isZoneItem = true;
    return zone;
}

void ItemZones::Release(GameHandler& rules, ObjectPooler* pooler, uint8_t zone, ItemGroup group) {
    if (group == ItemGroup::Food || group == ItemGroup::Active) {
        if (auto& lying = LyingIn(group); zone < lying.size()) lying[zone].reset();
    }
    if (!rules.Apply([&](MatchState& s) { return ReleaseZone(s, group, zone); })) return;
    const auto& zones = Zones(group);
    Item* item = nullptr;
    if (zone < zones.size()) {
        if (engine::GameObject* z = zones[zone].Get()) item = z->GetComponentInChildren<Item>();
    }
    if (item != nullptr && pooler != nullptr) pooler->RemoveItem(*item);
}

void ItemZones::Expire(GameHandler& rules, ObjectPooler* pooler, const ExpireItemInZoneCall& call) {
    const auto group = static_cast<ItemGroup>(call.itemGroupIdx);
    const auto& lying = LyingIn(group);
    if (call.zone >= lying.size() || !lying[call.zone] || lying[call.zone]->placedAtMs != call.placedAtMs)
        return;
    Release(rules, pooler, call.zone, group);
}

std::vector<ExpireItemInZoneCall> ItemZones::DueExpiries(int64_t nowMs) {
    std::vector<ExpireItemInZoneCall> due;
    for (const ItemGroup group : {ItemGroup::Food, ItemGroup::Active}) {
        auto& lying = LyingIn(group);
        for (size_t zone = 0; zone < lying.size(); ++zone) {
            auto& l = lying[zone];
            if (!l || l->announced || nowMs < l->placedAtMs + l->lifetimeMs) continue;
            l->announced = true;
            due.push_back({static_cast<uint8_t>(zone), static_cast<uint8_t>(group), l->placedAtMs});
        }
    }
    return due;
}

void ItemZones::ClearAll(engine::World& world, GameHandler& rules) {
    // A watcher has no end routine, so its items never cleared themselves at the reset; clear what is left,
    // or its zone flags would differ from everyone else's and the next spawns would land elsewhere.
    std::vector<Item*> left;
    for (engine::GameObject* obj : world.Objects()) {
        if (auto* item = obj->GetComponent<Item>(); item != nullptr && obj->ActiveInHierarchy())
            left.push_back(item);
    }
    for (Item* item : left)
        item->RemoveItem();
    rules.Apply([](MatchState& s) { ClearItems(s); });
    rules.ClearDroppedItems();
    std::fill(lyingFood.begin(), lyingFood.end(), std::nullopt);
    std::fill(lyingActive.begin(), lyingActive.end(), std::nullopt);
}

} // namespace moorwake::game
