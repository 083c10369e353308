// Spawn and teleport points of the map.
#include "game/match/SpawnPoints.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/character/CharHandler.h"
#include "game/character/CharMovement.h"
#include "game/net/NetworkService.h"

namespace moorwake::game {

namespace {
// Collects the map's points from two scene objects and places characters on them. A human's spawn
// point follows from the room seed and the player's index in the room, so peers with the same
// seed, list and points agree without exchanging a message. The T-Rex is created at teleport point
// 0, and humans are later moved to the points after it. Build must run first, since empty lists
// give the origin.
void CollectDescendants(engine::Transform& parent, std::vector<engine::Ref<engine::GameObject>>& out) {
    for (engine::Transform* child : parent.Children()) {
        // A parent goes in before its children, and nodes that merely group others count as points
        // too, so rearranging the scene changes the indices.
        out.push_back(child->gameObject().SelfRef());
        CollectDescendants(*child, out);
    }
}

engine::Quat RandomYaw(engine::Random& random) {
    const float yaw = glm::radians(static_cast<float>(random.Range(0, 360)));
    return glm::angleAxis(yaw, engine::Vec3(0, 1, 0));
}

CharHandler* Instantiate(NetworkService& net, const char* prefab, const engine::Vec3& p,
                         const engine::Quat& q) {
    // The rotation is passed with w last, while glm's own quaternion constructor takes w first.
    engine::GameObject* obj = net.Instantiate(prefab, {p.x, p.y, p.z}, {q.x, q.y, q.z, q.w});
    return obj != nullptr ? obj->GetComponent<CharHandler>() : nullptr;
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
    // Also keeps the remainder below from dividing by zero.
    if (spawnZoneList.empty()) return engine::Vec3(0.0f);
    engine::Random shared(static_cast<uint32_t>(roomSeed));
    std::vector<engine::Ref<engine::GameObject>> order = spawnZoneList;
    const auto n = static_cast<int32_t>(order.size());
    for (int32_t i = 0; i < n; ++i) {
        // Swaps each place with itself or a later one. Another number or order of draws would give
        // peers different points.
        const int32_t j = shared.Range(i, n);
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    }
    // More players than points wrap round: with 5 points, index 6 takes order[1].
    return PositionOf(order[roomIndex % order.size()]);
}

engine::Vec3 SpawnPoints::TeleportPosition(size_t index) const {
    return index < teleportZoneList.size() ? PositionOf(teleportZoneList[index]) : engine::Vec3(0.0f);
}

CharHandler* SpawnPoints::CreateHuman(NetworkService& net, engine::Random& own, int32_t roomSeed) const {
    const auto& players = net.Room().players;
    size_t i = 0;
    while (i < players.size() && players[i].actorNumber != net.LocalActor())
        ++i;
    return Instantiate(net, CharHandler::PREFAB_HUMAN, SpawnPosition(roomSeed, i), RandomYaw(own));
}

CharHandler* SpawnPoints::CreateTRex(NetworkService& net, engine::Random& own) const {
    return Instantiate(net, CharHandler::PREFAB_T_REX, TeleportPosition(0), RandomYaw(own));
}

void SpawnPoints::TeleportHuman(CharHandler& human, const PlayerList& humans, int32_t localActor) const {
    size_t k = 0;
    // For humans 7, 3, 9 and local actor 3, k is 1 and the human goes to point 2.
    while (k < humans.size() && humans[k].actorNumber != localActor)
        ++k;
    // With no such point the human stays put instead of landing on the origin.
    if (!HasTeleportPoint(k + 1)) return;
    // A walking character is placed through its body, or its next step would put it back.
    if (CharMovement* body = human.Movement()) {
        body->Teleport(TeleportPosition(k + 1));
    } else {
        human.transform().SetPosition(TeleportPosition(k + 1));
    }
}

} // namespace moorwake::game
