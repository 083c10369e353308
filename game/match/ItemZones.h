// The map's food and active-item zones: the master's draw of the next item, and the placing and releasing
// of zone items on every peer. The zone flags live in the match state.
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
    // Places an item that arrived; the zone it took, or empty when every zone of its group is full.
    std::optional<uint8_t> Place(GameHandler& rules, ObjectPooler* pooler, const CreateItemToZoneCall& call);
    void Release(GameHandler& rules, ObjectPooler* pooler, uint8_t zone, ItemGroup group);

    std::vector<engine::Ref<engine::GameObject>> foodZoneList;
    std::vector<engine::Ref<engine::GameObject>> potionZoneList;

  private:
    const std::vector<engine::Ref<engine::GameObject>>& Zones(ItemGroup group) const {
        return group == ItemGroup::Food ? foodZoneList : potionZoneList;
    }
};

} // namespace moorwake::game
