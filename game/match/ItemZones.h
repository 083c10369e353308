// The map's food and active-item zones: the master's draw of the next item, the placing and releasing of
// zone items on every peer, and each lying item's time, from which the master announces its expiry. The
// zone flags live in the match state.
#pragma once

#include "engine/core/GameObject.h"
#include "game/boot/Enums.h"
#include "game/match/MatchCalls.h"

#include <optional>
#include <vector>

namespace moorwake::engine {
class Random;
}

namespace moorwake::game {

class DataPool;
class GameHandler;
class ObjectPooler;

class ItemZones {
  public:
    void Build(const engine::Ref<engine::GameObject>& foodParent,
               const engine::Ref<engine::GameObject>& potionParent);
    size_t FoodZoneLength() const { return foodZoneList.size(); }
    size_t PotionZoneLength() const { return potionZoneList.size(); }

    // The master's draw: a zone and a type by the table's drop weights; empty when the map has no zone.
    std::optional<CreateItemToZoneCall> Draw(ItemGroup group, DataPool& data, engine::Random& random) const;
    // Places an item that arrived (at server time `placedAtMs`); the zone it took, or empty when every zone
    // of its group is full.
    std::optional<uint8_t> Place(GameHandler& rules, ObjectPooler* pooler, const CreateItemToZoneCall& call,
                                 int64_t placedAtMs = 0);
    // A pick-up arrived: the zone is free again and its item back in the pool.
    void Release(GameHandler& rules, ObjectPooler* pooler, uint8_t zone, ItemGroup group);
    // The master's word that an item expired: released when the zone still holds that very item.
    void Expire(GameHandler& rules, ObjectPooler* pooler, const ExpireItemInZoneCall& call);
    // The items whose time ran out by server time `nowMs` and that this peer has not announced yet; each is
    // returned once. Every peer keeps the times, so a new master announces what its predecessor left.
    std::vector<ExpireItemInZoneCall> DueExpiries(int64_t nowMs);
    // Every item of the last match back to its pool and every zone free.
    void ClearAll(engine::World& world, GameHandler& rules);

    std::vector<engine::Ref<engine::GameObject>> foodZoneList;
    std::vector<engine::Ref<engine::GameObject>> potionZoneList;

  private:
    // An item lying in a zone, as every peer saw its placing.
    struct Lying {
        int64_t placedAtMs = 0; // server time of the placing call
        int64_t lifetimeMs = 0;
        bool announced = false; // this peer, as master, has sent its expiry
    };
    const std::vector<engine::Ref<engine::GameObject>>& Zones(ItemGroup group) const {
        return group == ItemGroup::Food ? foodZoneList : potionZoneList;
    }
    std::vector<std::optional<Lying>>& LyingIn(ItemGroup group) {
        return group == ItemGroup::Food ? lyingFood : lyingActive;
    }

    std::vector<std::optional<Lying>> lyingFood;
    std::vector<std::optional<Lying>> lyingActive;
};

} // namespace moorwake::game
