// The navigation of one World: its map's mesh (built or taken from the cache) and the agents walking on it.
#pragma once

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSettings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace moorwake::engine {

// Names an agent; generation-checked, so a removed agent's id reads as gone, and zero is never an agent.
struct NavAgentId {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const NavAgentId&) const = default;
};

struct NavLoadReport {
    std::string error; // empty on success
    bool fromCache = false;
    int polygonCount = 0;
    bool ok() const { return error.empty(); }
};

class NavWorld {
  public:
    // Builds the mesh, or shares the one another World of this process loaded from the same geometry and
    // settings, or reads it from `cacheDirectory` when built there before (an empty path skips the disk).
    // Agents already walking are moved onto the new mesh.
    NavLoadReport LoadMap(const NavGeometry& geometry, const NavSettings& settings,
                          const std::filesystem::path& cacheDirectory = {});
    // The first of `points` that cannot be walked to from the first one, for the scene loader's error.
    std::optional<size_t> FirstUnreachable(std::span<const Vec3> points, float tolerance = 1.0f) const;

    const NavMesh* Mesh() const { return mesh.get(); }
    uint64_t MapKey() const { return mapKey; }

    NavAgentId AddAgent(Vec3 position, NavAgentParams params = {});
    void RemoveAgent(NavAgentId id);
    NavAgent* Agent(NavAgentId id);
    size_t AgentCount() const;
    // Moves every agent; called on the World's fixed step.
    void Step(float dt);

  private:
    struct Slot {
        std::optional<NavAgent> agent;
        uint32_t generation = 1;
    };
    std::shared_ptr<NavMesh> mesh; // its Detour mesh shared with every World of the process on the same map
    uint64_t mapKey = 0;
    std::vector<Slot> slots;
};

} // namespace moorwake::engine
