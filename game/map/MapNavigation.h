// Builds a map's navigation mesh for its World and refuses a map whose gameplay points cannot all be walked
// to.
#pragma once

#include "engine/nav/NavWorld.h"
#include "game/map/MapAsset.h"

#include <filesystem>
#include <string>
#include <vector>

namespace moorwake::game {

struct NamedPoint {
    std::string name; // as the asset names it, e.g. "foodZones[3]"
    glm::vec3 position;
};

// Every point characters are placed at or walk to: spawns, teleports, food and item zones, the jail, and
// the bots' patrol points.
std::vector<NamedPoint> GameplayPoints(const MapAsset& map);

// Loads the mesh into `nav` (from `cacheDirectory` when built there before) with the cage left open, as it
// is for all but the first seconds of a match. Throws MapError naming `source` when the mesh cannot be built
// or a gameplay point lies off the walkable area or cannot be reached on foot from the first spawn point.
void LoadMapNavigation(const MapAsset& map, const std::string& source, engine::NavWorld& nav,
                       const std::filesystem::path& cacheDirectory = {});

} // namespace moorwake::game
