// The shipped island's navigation mesh joins every gameplay point, and a map that cuts one off is refused.
#include "game/map/MapNavigation.h"
#include "game/map/MapReader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace moorwake::game {
namespace {

const std::filesystem::path MAP_FILE =
    std::filesystem::path(MOORWAKE_ASSET_DIR) / "maps" / "moor_island.json";

TEST(MapNavigation, EveryPairOfGameplayPointsIsJoinedOnTheShippedIsland) {
    const MapAsset map = ReadMapFile(MAP_FILE);
    engine::NavWorld nav;
    LoadMapNavigation(map, MAP_FILE.string(), nav);
    const auto points = GameplayPoints(map);
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            EXPECT_TRUE(nav.Mesh()->Reachable(points[i].position, points[j].position, 1.0f))
                << points[i].name << " -> " << points[j].name;
        }
    }
    // The sea is not walkable: a point far out on the water snaps back to the shore, never onto the sea.
    engine::Random random(11);
    for (int i = 0; i < 200; ++i) {
        const auto p = nav.Mesh()->RandomPoint(random);
        ASSERT_TRUE(p);
        for (const auto& w : map.geometry.water) {
            if (w.Contains(*p)) {
                EXPECT_LE(w.SurfaceHeight() - p->y, MAP_DEEPEST_WADE + 0.3f) << w.name;
            }
        }
    }
}

TEST(MapNavigation, AZoneWalledOffFromTheSpawnsStopsTheLoadNamingFileAndPoint) {
    MapAsset map = ReadMapFile(MAP_FILE);
    const glm::vec3 zone = map.foodZones.at(4);
    // Four tall walls round the zone, too close to pass between and too high to climb.
    const float r = 4.0f;
    const glm::vec3 offsets[] = {{r, 0, 0}, {-r, 0, 0}, {0, 0, r}, {0, 0, -r}};
    for (const glm::vec3& o : offsets) {
        engine::Obstacle wall;
        wall.name = "Wall";
        wall.group = "wall";
        wall.shape = engine::ObstacleShape::Box;
        wall.center = zone + o + glm::vec3(0, 2.0f, 0);
        wall.halfExtents = o.x != 0 ? glm::vec3(0.5f, 5.0f, r + 0.5f) : glm::vec3(r + 0.5f, 5.0f, 0.5f);
        map.geometry.obstacles.push_back(wall);
    }
    engine::NavWorld nav;
    try {
        LoadMapNavigation(map, "maps/walled.json", nav);
        FAIL() << "a walled-off zone was accepted";
    } catch (const MapError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("maps/walled.json"), std::string::npos) << what;
        EXPECT_NE(what.find("foodZones[4]"), std::string::npos) << what;
        EXPECT_NE(what.find("cannot be walked to"), std::string::npos) << what;
    }
}

TEST(MapNavigation, APatrolPointWithNoWalkableGroundStopsTheLoadNamingThePoint) {
    MapAsset map = ReadMapFile(MAP_FILE);
    // Out on the sea, past where the reader's own checks run (the asset was changed after reading).
    map.bots.patrolZones.at(2).points.at(1) = {-185.0f, 0.0f, -140.0f};
    engine::NavWorld nav;
    try {
        LoadMapNavigation(map, "maps/lost_patrol.json", nav);
        FAIL() << "a patrol point on the sea was accepted";
    } catch (const MapError& e) {
        EXPECT_EQ(std::string(e.what()), "maps/lost_patrol.json: bots.patrolZones[2].points[1] (-185.00, "
                                         "-140.00) is off the walkable area");
    }
}

} // namespace
} // namespace moorwake::game
