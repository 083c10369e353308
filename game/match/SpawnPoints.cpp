// Spawn and teleport points of the map.
#include "game/match/SpawnPoints.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace moorwake::game {

namespace {
void CollectDescendants(engine::Transform& parent, std::vector<engine::Ref<engine::GameObject>>& out) {
    for (engine::Transform* child : parent.Children()) {
        out.push_back(child->gameObject().SelfRef());
        CollectDescendants(*child, out);
    }
}

engine::Vec3 PositionOf(const engine::Ref<engine::GameObject>& point) {
    if (engine::GameObject* p = point.Get()) return p->transform().Position();
    return engine::Vec3(0.0f);
}
} // namespace

std::vector<engine::Ref<engine::GameObject>> Descendants(const engine::Ref<engine::GameObject>& parent) {
    std::vector<engine::Ref<engine::GameObject>> out;
    if (engine::GameObject* p = parent.Get()) CollectDescendants(p->transform(), out);
    return out;
}

void SpawnPoints::Build(const engine::Ref<engine::GameObject>& spawnParent,
                        const engine::Ref<engine::GameObject>& teleportParent) {
    spawnZoneList = Descendants(spawnParent);
    teleportZoneList = Descendants(teleportParent);
}

engine::Vec3 SpawnPoints::SpawnPosition(int32_t roomSeed, size_t roomIndex) const {
    if (spawnZoneList.empty()) return engine::Vec3(0.0f);
    engine::Random shared(static_cast<uint32_t>(roomSeed));
    std::vector<engine::Ref<engine::GameObject>> order = spawnZoneList;
    const auto n = static_cast<int32_t>(order.size());
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = shared.Range(i, n);
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    }
    return PositionOf(order[roomIndex % order.size()]);
}

engine::Vec3 SpawnPoints::TeleportPosition(size_t index) const {
    return index < teleportZoneList.size() ? PositionOf(teleportZoneList[index]) : engine::Vec3(0.0f);
}

} // namespace moorwake::game
