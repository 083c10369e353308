// Mesh loading with the cache, reachability checks and the agent slots of one World's navigation.
#include "engine/nav/NavWorld.h"

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"

namespace moorwake::engine {

// Holds one mesh and the agents that walk on it. LoadMap tries the cheapest source first: the mesh
// already in memory if the key matches, then the cache file, then a full build. A failed build
// returns early with its error and leaves the current mesh and agents in place. Agents are
// addressed by slot index and generation, which Agent checks before handing out a pointer.
NavLoadReport NavWorld::LoadMap(const NavGeometry& geometry, const NavSettings& settings,
                                const std::filesystem::path& cacheDirectory) {
    NavLoadReport report;
    const uint64_t key = NavCacheKey(geometry, settings);
    if (mesh && key == mapKey) {
        report.fromCache = true;
        return report;
    }
    std::optional<std::vector<uint8_t>> data;
    if (!cacheDirectory.empty()) data = NavMeshCache(cacheDirectory).Load(key);
    std::unique_ptr<NavMesh> loaded;
    if (data) {
        std::string ignored;
        loaded = NavMesh::Load(*data, ignored); // a damaged cache file is rebuilt below
        report.fromCache = loaded != nullptr;
    }
    if (!loaded) {
        NavBuildResult built = BuildNavMeshData(geometry, settings);
        if (!built.ok()) {
            report.error = built.error;
            return report;
        }
        loaded = NavMesh::Load(built.data, report.error);
        if (!loaded) return report;
        report.polygonCount = built.polygonCount;
        if (!cacheDirectory.empty()) NavMeshCache(cacheDirectory).Store(key, built.data);
    }
    // This destroys the old mesh while agents still point at it, so the rebinding below must
    // follow before any of them steps.
    mesh = std::move(loaded);
    mapKey = key;
    for (Slot& slot : slots) {
        if (slot.agent) slot.agent->Rebind(mesh.get());
    }
    return report;
}

std::optional<size_t> NavWorld::FirstUnreachable(std::span<const Vec3> points, float tolerance) const {
    if (points.empty()) return std::nullopt;
    // All walks start at the first point, so without a mesh, or with that point off it, index 0 is
    // the answer.
    if (!mesh || !mesh->NearestPoint(points[0])) return 0;
    for (size_t i = 1; i < points.size(); ++i) {
        if (!mesh->Reachable(points[0], points[i], tolerance)) return i;
    }
    return std::nullopt;
}

NavAgentId NavWorld::AddAgent(Vec3 position, NavAgentParams params) {
    // The first empty slot is reused, so indices stay small and those of living agents never
    // shift.
    size_t index = 0;
    while (index < slots.size() && slots[index].agent)
        ++index;
    if (index == slots.size()) slots.emplace_back();
    Slot& slot = slots[index];
    slot.agent.emplace(mesh.get(), position, params);
    return {static_cast<uint32_t>(index), slot.generation};
}

void NavWorld::RemoveAgent(NavAgentId id) {
    if (!Agent(id)) return;
    Slot& slot = slots[id.index];
    slot.agent.reset();
    // Old ids stop matching once the slot is reused: an id with generation 1 finds nothing when
    // the slot has moved on to 2.
    ++slot.generation;
}

NavAgent* NavWorld::Agent(NavAgentId id) {
    if (!id || id.index >= slots.size()) return nullptr;
    Slot& slot = slots[id.index];
    return slot.agent && slot.generation == id.generation ? &*slot.agent : nullptr;
}

size_t NavWorld::AgentCount() const {
    size_t count = 0;
    for (const Slot& slot : slots)
        count += slot.agent ? 1 : 0;
    return count;
}

void NavWorld::Step(float dt) {
    for (Slot& slot : slots) {
        if (slot.agent) slot.agent->Step(dt);
    }
}

} // namespace moorwake::engine
