// The navigation half of a map's load checks; the placement rules are in MapRules.
#include "game/map/MapNavigation.h"

#include "engine/nav/NavMapGeometry.h"

#include <cstdio>

namespace moorwake::game {
namespace {

// Builds the navigation mesh for a map and rejects the map when a gameplay point cannot be used on
// it. GameplayPoints gathers the points under readable names, and LoadMapNavigation first checks
// each against the mesh, then checks that they can be walked to. Failures leave as a MapError
// naming the source and, for a bad point, its list entry and position.
void AddAll(std::vector<NamedPoint>& out, const char* list, const std::vector<glm::vec3>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        out.push_back({std::string(list) + "[" + std::to_string(i) + "]", points[i]});
    }
}

std::string Where(glm::vec3 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.z));
    return text;
}

} // namespace

std::vector<NamedPoint> GameplayPoints(const MapAsset& map) {
    std::vector<NamedPoint> points;
    // Spawn points go in first because the reachability check reports index 0 as the start of the
    // walk.
    AddAll(points, "spawnPoints", map.spawnPoints);
    AddAll(points, "teleportPoints", map.teleportPoints);
    AddAll(points, "foodZones", map.foodZones);
    AddAll(points, "activeItemZones", map.activeItemZones);
    // The jail is added unconditionally, so the list is not empty and named[0] exists.
    points.push_back({"jail", map.jail});
    for (size_t i = 0; i < map.bots.patrolZones.size(); ++i)
        AddAll(points, ("bots.patrolZones[" + std::to_string(i) + "].points").c_str(),
               map.bots.patrolZones[i].points);
    return points;
}

void LoadMapNavigation(const MapAsset& map, const std::string& source, engine::NavWorld& nav,
                       const std::filesystem::path& cacheDirectory) {
    engine::NavMapOptions options;
    options.maxWadeDepth = MAP_DEEPEST_WADE;
    // Matches CAGE_GROUP, whose colliders start disabled, so the mesh is built as if the cage were
    // open.
    options.skipGroups = {"cage"};
    const engine::NavLoadReport report =
        nav.LoadMap(engine::NavGeometryFromMap(map.geometry, options), engine::NavSettings{}, cacheDirectory);
    if (!report.ok()) throw MapError(source + ": no navigation mesh: " + report.error);
    const std::vector<NamedPoint> named = GameplayPoints(map);
    std::vector<glm::vec3> positions;
    for (const NamedPoint& p : named)
        positions.push_back(p.position);
    // A point with no walkable ground under it is named as such, before the walk from the first spawn.
    for (const NamedPoint& p : named) {
        const auto onMesh = nav.Mesh()->NearestPoint(p.position);
        const float dx = onMesh ? onMesh->x - p.position.x : 0.0f,
                    dz = onMesh ? onMesh->z - p.position.z : 0.0f;
        // The nearest mesh point may lie up to 1 away, measured flat: offsets 0.6 and 0.6 give
        // 0.72 and pass, 0.8 and 0.8 give 1.28 and fail.
        if (!onMesh || dx * dx + dz * dz > 1.0f)
            throw MapError(source + ": " + p.name + " " + Where(p.position) + " is off the walkable area");
    }
    if (const auto bad = nav.FirstUnreachable(positions)) {
        const NamedPoint& p = named[*bad];
        // Index 0 is the start itself, so "cannot be walked to from" would name the same point
        // twice.
        if (*bad == 0)
            throw MapError(source + ": " + p.name + " " + Where(p.position) + " is off the walkable area");
        throw MapError(source + ": " + p.name + " " + Where(p.position) + " cannot be walked to from " +
                       named[0].name);
    }
}

} // namespace moorwake::game
