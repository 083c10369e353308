// Mesh loading with the cache, reachability checks and the agent slots of one World's navigation.
#include "engine/nav/NavWorld.h"

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"

#include <mutex>
#include <unordered_map>

namespace moorwake::engine {

namespace {

// Every World of the process that loads the same geometry with the same settings reads one mesh: the first
// load builds it (or reads the disk cache), the others take a handle on it with query state of their own.
// Keyed by the geometry's content, never changed once stored, and dropped when its last World goes.
class LoadedMeshes {
  public:
    std::shared_ptr<NavMesh> Find(uint64_t key) {
        const auto it = meshes.find(key);
        if (it == meshes.end()) return nullptr;
        const std::shared_ptr<const NavMesh> held = it->second.lock();
        if (!held) {
            meshes.erase(it);
            return nullptr;
        }
        return held->Share();
    }
    void Keep(uint64_t key, const std::shared_ptr<const NavMesh>& mesh) {
        std::erase_if(meshes, [](const auto& entry) { return entry.second.expired(); });
        meshes[key] = mesh;
    }
    std::mutex lock; // held for a whole load, so two Worlds never build the same mesh at once

  private:
    std::unordered_map<uint64_t, std::weak_ptr<const NavMesh>> meshes;
};

LoadedMeshes& ProcessMeshes() {
    static LoadedMeshes meshes;
    return meshes;
}

} // namespace

NavLoadReport NavWorld::LoadMap(const NavGeometry& geometry, const NavSettings& settings,
                                const std::filesystem::path& cacheDirectory) {
    NavLoadReport report;
    const uint64_t key = NavCacheKey(geometry, settings);
    if (mesh && key == mapKey) {
        report.fromCache = true;
        return report;
    }
    LoadedMeshes& loadedMeshes = ProcessMeshes();
    const std::lock_guard hold(loadedMeshes.lock);
    std::shared_ptr<NavMesh> loaded = loadedMeshes.Find(key);
    report.fromCache = loaded != nullptr;
    if (!loaded && !cacheDirectory.empty()) {
        if (const std::optional<std::vector<uint8_t>> data = NavMeshCache(cacheDirectory).Load(key)) {
            std::string ignored;
            loaded = NavMesh::Load(*data, ignored); // a damaged cache file is rebuilt below
            report.fromCache = loaded != nullptr;
        }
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
    loadedMeshes.Keep(key, loaded);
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
