// The shipped island and the errors a broken map asset stops with.
#include "game/map/MapReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace moorwake::game {
namespace {

// Reads the shipped island and compares the result with the raw JSON and with rules about its
// land, then feeds the reader damaged input. Damaged documents are made in memory from a fresh
// copy of the shipped one and go through ParseMap, while unreadable files go through ReadMapFile.
// Failures arrive as a MapError whose text starts with the file's name, so the tests compare that
// text and not just the type.
const std::filesystem::path MAP_FILE =
    std::filesystem::path(MOORWAKE_ASSET_DIR) / "maps" / "moor_island.json";

// Parses the file anew on each call, so a test can change its copy without touching the next one.
// It bypasses the reader and so gives the raw values to compare against.
nlohmann::json Shipped() {
    std::ifstream in(MAP_FILE);
    return nlohmann::json::parse(in);
}

TEST(MapReaderTest, TheShippedIslandKeepsTodaysPointsOnWalkableLand) {
    const MapAsset map = ReadMapFile(MAP_FILE);
    EXPECT_EQ(map.name, "moor_island");
    EXPECT_EQ(map.spawnPoints.size(), 6u);
    EXPECT_EQ(map.teleportPoints.size(), 6u);
    EXPECT_EQ(map.foodZones.size(), 12u);
    EXPECT_EQ(map.activeItemZones.size(), 6u);
    const auto& ground = map.geometry.terrain;
    const nlohmann::json doc = Shipped();
    // The asset's points are today's x and z, set down on the ground.
    for (size_t i = 0; i < map.foodZones.size(); ++i) {
        EXPECT_FLOAT_EQ(map.foodZones[i].x, doc["foodZones"][i][0].get<float>());
        // The height comes from the terrain, not from the file: the reader sets each point down on
        // the ground at its x and z.
        EXPECT_FLOAT_EQ(map.foodZones[i].y, ground.HeightAt(map.foodZones[i].x, map.foodZones[i].z));
        EXPECT_GT(map.foodZones[i].y, 0.5f) << "above the sea";
    }
    // The island is land inside and sea at the edge of the field, and walkable everywhere inland.
    EXPECT_LT(ground.Sample(0, 0), -1.0f);
    // The last sample sits at columns - 1 and rows - 1, so this is the corner opposite to (0, 0).
    EXPECT_LT(ground.Sample(ground.columns - 1, ground.rows - 1), -1.0f);
    const auto& t = map.terrainParams;
    // The y part of a unit normal is the cosine of the slope, so ground of 30 degrees or less has
    // a y of at least about 0.866.
    const float walkable = std::cos(30.0f * 3.14159265f / 180.0f);
    for (int r = 0; r < ground.rows; ++r) {
        for (int c = 0; c < ground.columns; ++c) {
            const float x = ground.origin.x + static_cast<float>(c) * ground.cellSize;
            // The origin is a 2D point, so its y holds the world z.
            const float z = ground.origin.y + static_cast<float>(r) * ground.cellSize;
            // Distance from the centre as a share of the island's radii: 0 in the middle, 1 on the
            // ellipse. A sample at 0.9 of radiusX straight along x is skipped, which leaves the
            // shore out of the slope and height checks.
            if (std::hypot((x - t.centerX) / t.radiusX, (z - t.centerZ) / t.radiusZ) > 0.85f) continue;
            // The small offset reads the slope beside the grid point instead of exactly on it.
            // ASSERT stops at the first bad sample, so one bad area does not print a failure for
            // every sample in it.
            ASSERT_GE(ground.NormalAt(x + 0.3f, z + 0.3f).y, walkable) << x << ", " << z;
            ASSERT_GT(ground.Sample(c, r), 0.0f) << x << ", " << z;
        }
    }
    // Trees, rocks and the cage's twelve bars stand on the ground.
    size_t bars = 0;
    for (const auto& o : map.geometry.obstacles) {
        bars += o.group == "cage" ? 1 : 0;
        if (o.group == "tree") {
            // The centre is halfway up, so half the height below it is the foot of the tree.
            EXPECT_NEAR(o.center.y - o.height * 0.5f, ground.HeightAt(o.center.x, o.center.z), 1e-4f)
                << o.name;
        }
    }
    EXPECT_EQ(bars, 12u);
    EXPECT_EQ(map.geometry.water.front().name, "Sea");
}

TEST(MapReaderTest, TheTerrainIsTheSameOnEveryRunAndFollowsItsSeed) {
    const MapAsset map = ReadMapFile(MAP_FILE);
    // Compares the floats exactly, so anything in the generator that does not depend on the
    // parameters alone would show up here.
    EXPECT_EQ(GenerateIslandTerrain(map.terrainParams).heights, map.geometry.terrain.heights);
    IslandTerrainParams other = map.terrainParams;
    // Only the seed differs, so a change in the heights can come from nothing else.
    other.seed += 1;
    EXPECT_NE(GenerateIslandTerrain(other).heights, map.geometry.terrain.heights);
}

TEST(MapReaderTest, BrokenMapsStopWithTheFileAndTheRule) {
    struct Case {
        // One way to damage the shipped map: a label for failure output, the edit itself, and the
        // expected error without the file prefix, which the loop adds.
        const char* what;
        std::function<void(nlohmann::json&)> breakIt;
        std::string message;
    };
    const Case cases[] = {
        {"spawn in a tree",
         [](nlohmann::json& d) {
             // Moves the spawn to the first tree's x and z. The message repeats these two
             // coordinates with two decimals and leaves the height out.
             d["spawnPoints"][2] = {d["obstacles"][0]["position"][0], 0.0, d["obstacles"][0]["position"][2]};
         },
         "spawnPoints[2] (-112.20, -50.10) lies inside obstacle Tree_0"},
        {"zone off the terrain",
         [](nlohmann::json& d) {
             d["foodZones"][3] = {500.0, 0.0, -12.0};
         },
         "foodZones[3] (500.00, -12.00) lies off the terrain"},
        {"zone in the sea",
         [](nlohmann::json& d) {
             // Unlike the case above, this point is still on the terrain, so it gets past that
             // check and fails on the depth of the water. The message ends with the water volume's
             // name.
             d["activeItemZones"][1] = {-190.0, 0.0, -65.0};
         },
         "activeItemZones[1] (-190.00, -65.00) lies in deep water (Sea)"},
        {"a cage bar on the jail (teleport point 0)",
         [](nlohmann::json& d) { d["obstacles"].back()["position"] = d["jail"]; },
         "teleportPoints[0] (-74.60, -65.75) lies inside obstacle CageBar_11"},
        {"cell size", [](nlohmann::json& d) { d["terrain"]["cellSize"] = -2.0; },
         "terrain.cellSize must be greater than 0"},
        {"grid size", [](nlohmann::json& d) { d["terrain"]["columns"] = 1; },
         "terrain.columns must be a whole number from 2 to 4096"},
        {"missing value", [](nlohmann::json& d) { d.erase("jail"); }, "jail is missing"},
        {"not a point", [](nlohmann::json& d) { d["spawnPoints"][0] = "north"; },
         "spawnPoints[0] must be a list of 3 numbers"},
        {"not a number", [](nlohmann::json& d) { d["teleportPoints"][4][2] = "far"; },
         "teleportPoints[4][2] must be a number"},
        {"unknown shape", [](nlohmann::json& d) { d["obstacles"][5]["shape"] = "cone"; },
         "obstacles[5].shape must be \"box\", \"capsule\" or \"sphere\""},
        {"thin capsule", [](nlohmann::json& d) { d["obstacles"][0]["height"] = 0.5; },
         "obstacles[0].height must be at least twice the radius"},
        {"water inside out", [](nlohmann::json& d) { d["water"][1]["max"][1] = -10.0; },
         "water[1] must have min below max on every axis"},
        {"no spawn points", [](nlohmann::json& d) { d["spawnPoints"] = nlohmann::json::array(); },
         "spawnPoints must not be empty"},
        {"patrol point in the sea",
         [](nlohmann::json& d) {
             // The same sea point as for the item zone, which shows that patrol points obey the
             // same rule.
             d["bots"]["patrolZones"][1]["points"][2] = {-190.0, 0.0, -65.0};
         },
         "bots.patrolZones[1].points[2] (-190.00, -65.00) lies in deep water (Sea)"},
        {"bot in an unknown zone",
         [](nlohmann::json& d) { d["bots"]["placements"][3]["patrolZone"] = "Moon"; },
         "bots.placements[3].patrolZone names no patrol zone (\"Moon\")"},
        {"bot of no side", [](nlohmann::json& d) { d["bots"]["placements"][0]["kind"] = "cat"; },
         "bots.placements[0].kind must be \"human\" or \"dino\""},
        {"empty patrol zone",
         [](nlohmann::json& d) { d["bots"]["patrolZones"][0]["points"] = nlohmann::json::array(); },
         "bots.patrolZones[0].points must not be empty"},
        {"bot tuning", [](nlohmann::json& d) { d["bots"]["dino"]["decStaminaSec"] = 0.0; },
         "bots.dino.decStaminaSec must be greater than 0"},
    };
    for (const auto& c : cases) {
        nlohmann::json doc = Shipped();
        c.breakIt(doc);
        try {
            // The document is already parsed; the name given here comes back as the start of the
            // error.
            ParseMap(doc, "maps/moor_island.json");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const MapError& e) {
            // The whole text has to match, so it also fixes which rule is reported first. With a
            // bar on the jail, for instance, the error names teleportPoints[0], which shares that
            // spot.
            EXPECT_EQ(std::string(e.what()), "maps/moor_island.json: " + c.message) << c.what;
        }
    }
}

TEST(MapReaderTest, UnreadableFilesNameThemselves) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("moorwake_map_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto broken = dir / "broken.json";
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before it is read.
    std::ofstream(broken) << "{\"name\": ";
    try {
        ReadMapFile(broken);
        ADD_FAILURE() << "accepted";
    } catch (const MapError& e) {
        // Finding the text at position 0 means the message starts with it. The parser's own detail
        // after that is left open.
        EXPECT_EQ(std::string(e.what()).rfind(broken.string() + ": is not valid JSON", 0), 0u) << e.what();
    }
    EXPECT_THROW(
        {
            try {
                ReadMapFile(dir / "missing.json");
            } catch (const MapError& e) {
                EXPECT_EQ(std::string(e.what()), (dir / "missing.json").string() + ": cannot be opened");
                // Thrown on so that EXPECT_THROW sees the error too: the inner catch checks the
                // text, the outer macro the type.
                throw;
            }
        },
        MapError);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace moorwake::game
