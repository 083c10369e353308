// Where gameplay points may lie: on the terrain, out of deep water, and clear of every obstacle.
#include "game/map/MapReader.h"

#include <cstdio>

namespace moorwake::game {

namespace {
// Adds the coordinates to the index, as in "foodZones[3] (12.50, -3.00)", so the spot can be found
// on the map as well as in the asset.
std::string Where(const char* list, size_t i, const glm::vec3& p) {
    char xz[64];
    std::snprintf(xz, sizeof xz, " (%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.z));
    return std::string(list) + "[" + std::to_string(i) + "]" + xz;
}

// Throws at the first broken rule. The terrain test comes first because the water test needs the
// ground height under the point.
void CheckPoint(const MapAsset& map, const std::string& source, const std::string& where,
                const glm::vec3& p) {
    const auto& g = map.geometry;
    if (!g.terrain.Contains(p.x, p.z)) throw MapError(source + ": " + where + " lies off the terrain");
    const float ground = g.terrain.HeightAt(p.x, p.z);
    for (const auto& w : g.water) {
        const bool over = p.x >= w.min.x && p.x <= w.max.x && p.z >= w.min.z && p.z <= w.max.z;
        // Depth is measured from the ground, not from the point's own height, so lifting a point
        // does not get it out of deep water. A volume whose bottom lies above the ground is passed
        // over. A depth of exactly MAP_DEEPEST_WADE is still allowed.
        if (over && w.SurfaceHeight() - ground > MAP_DEEPEST_WADE && ground >= w.min.y)
            throw MapError(source + ": " + where + " lies in deep water (" + w.name + ")");
    }
    for (const auto& o : g.obstacles) {
        // Tests a body of character size, not a bare point, and merely touching the obstacle, a
        // clearance of 0, is refused too.
        if (engine::Clearance(o, p, MAP_CHARACTER_RADIUS, MAP_CHARACTER_HEIGHT) <= 0.0f)
            throw MapError(source + ": " + where + " lies inside obstacle " + o.name);
    }
}

void CheckList(const MapAsset& map, const std::string& source, const char* list,
               const std::vector<glm::vec3>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        CheckPoint(map, source, Where(list, i, points[i]), points[i]);
}
} // namespace

// The terrain is tested first because every point check samples it.
void ValidateMap(const MapAsset& map, const std::string& source) {
    if (!map.geometry.terrain.Valid()) throw MapError(source + ": terrain is not a valid height field");
    if (map.spawnPoints.empty()) throw MapError(source + ": spawnPoints must not be empty");
    CheckList(map, source, "spawnPoints", map.spawnPoints);
    CheckList(map, source, "teleportPoints", map.teleportPoints);
    CheckList(map, source, "foodZones", map.foodZones);
    CheckList(map, source, "activeItemZones", map.activeItemZones);
    CheckPoint(map, source, "jail", map.jail);
    for (size_t i = 0; i < map.bots.patrolZones.size(); ++i) {
        const std::string list = "bots.patrolZones[" + std::to_string(i) + "].points";
        CheckList(map, source, list.c_str(), map.bots.patrolZones[i].points);
    }
}

} // namespace moorwake::game
