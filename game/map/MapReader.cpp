// Map asset parsing: every value is checked where it is read, and errors say which value and why.
#include "game/map/MapReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace moorwake::game {

namespace {
// Reads values under a path ("terrain.radii[1]") and throws with that path.
class Reader {
  public:
    // Keeps only a reference to the text, so the string handed in must outlive the Reader.
    // ParseMap meets this by passing its own parameter to a Reader that is local to the call.
    explicit Reader(const std::string& source) : source(source) {}

    // Never returns, so code after a failed check can rely on the rule having held. With source
    // "a.json", path "terrain.cellSize" and the rule of Positive, the message reads "a.json:
    // terrain.cellSize must be greater than 0".
    [[noreturn]] void Fail(const std::string& path, const std::string& rule) const {
        throw MapError(source + ": " + path + " " + rule);
    }
    // The result refers into the document and stays valid only as long as that does. A value that
    // is no object is blamed on the path itself, while an absent key is blamed on the joined path,
    // so the two mistakes can be told apart.
    const nlohmann::json& At(const nlohmann::json& obj, const std::string& path, const char* key) const {
        if (!obj.is_object()) Fail(path, "must be an object");
        const auto it = obj.find(key);
        if (it == obj.end()) Fail(Join(path, key), "is missing");
        return *it;
    }
    float Number(const nlohmann::json& v, const std::string& path) const {
        if (!v.is_number()) Fail(path, "must be a number");
        const auto f = v.get<double>();
        // The range is tested on the double, before narrowing, so a value such as 1e300 is refused
        // here instead of becoming infinite as a float. Later checks can therefore count on finite
        // numbers.
        if (!std::isfinite(f) || std::abs(f) > 1e6) Fail(path, "must be a finite number within ±1e6");
        return static_cast<float>(f);
    }
    float Number(const nlohmann::json& obj, const std::string& path, const char* key) const {
        return Number(At(obj, path, key), Join(path, key));
    }
    float Positive(const nlohmann::json& obj, const std::string& path, const char* key) const {
        const float f = Number(obj, path, key);
        // Tested after narrowing to float, so a tiny value such as 1e-60, which becomes 0 as a
        // float, is refused as well.
        if (!(f > 0.0f)) Fail(Join(path, key), "must be greater than 0");
        return f;
    }
    // Both limits are allowed values. A number written as 4.0 is stored as floating point and is
    // refused even though it is whole. The comparison is made in 64 bits so that a large number
    // cannot wrap into the range before it is cut down to int.
    int Count(const nlohmann::json& obj, const std::string& path, const char* key, int low, int high) const {
        const auto& v = At(obj, path, key);
        if (!v.is_number_integer() || v.get<int64_t>() < low || v.get<int64_t>() > high)
            Fail(Join(path, key),
                 "must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        return v.get<int>();
    }
    std::string Text(const nlohmann::json& obj, const std::string& path, const char* key) const {
        const auto& v = At(obj, path, key);
        if (!v.is_string() || v.get<std::string>().empty()) Fail(Join(path, key), "must be a non-empty text");
        return v.get<std::string>();
    }
    const nlohmann::json& List(const nlohmann::json& obj, const std::string& path, const char* key) const {
        const auto& v = At(obj, path, key);
        if (!v.is_array()) Fail(Join(path, key), "must be a list");
        return v;
    }
    // The length must match exactly, and it is checked before the loop because indexing a const
    // JSON list past its end is not checked by the library. A bad element is reported under its
    // own index, such as "terrain.radii[1]".
    template <size_t N> std::array<float, N> Tuple(const nlohmann::json& v, const std::string& path) const {
        if (!v.is_array() || v.size() != N) Fail(path, "must be a list of " + std::to_string(N) + " numbers");
        std::array<float, N> out{};
        for (size_t i = 0; i < N; ++i)
            out[i] = Number(v[i], Index(path, i));
        return out;
    }
    glm::vec3 Vec3(const nlohmann::json& v, const std::string& path) const {
        const auto t = Tuple<3>(v, path);
        return {t[0], t[1], t[2]};
    }

    // Top-level keys are read with an empty path, and the special case keeps their messages free
    // of a leading dot: "spawnPoints", not ".spawnPoints".
    static std::string Join(const std::string& path, const char* key) {
        return path.empty() ? std::string(key) : path + "." + key;
    }
    static std::string Index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

  private:
    const std::string& source;
};

// Reads the values in a fixed order and throws at the first bad one, so a map with several
// mistakes reports one at a time. Nothing is generated here; ParseMap does that once the whole set
// has passed.
IslandTerrainParams ReadTerrain(const Reader& r, const nlohmann::json& t) {
    const std::string path = "terrain";
    if (r.Text(t, path, "generator") != "island") r.Fail(path + ".generator", "must be \"island\"");
    IslandTerrainParams p;
    const auto& seed = r.At(t, path, "seed");
    // The JSON parser stores whole numbers without a sign as unsigned, so -1 and 1.5 both fail the
    // type test. The limit is tested in 64 bits, since 4294967296 would otherwise narrow to seed
    // 0.
    if (!seed.is_number_unsigned() || seed.get<uint64_t>() > 0xFFFFFFFFu)
        r.Fail(path + ".seed", "must be a whole number from 0 to 4294967295");
    p.seed = seed.get<uint32_t>();
    const auto origin = r.Tuple<2>(r.At(t, path, "origin"), path + ".origin");
    p.originX = origin[0];
    p.originZ = origin[1];
    p.cellSize = r.Positive(t, path, "cellSize");
    p.columns = r.Count(t, path, "columns", 2, 4096);
    p.rows = r.Count(t, path, "rows", 2, 4096);
    const auto center = r.Tuple<2>(r.At(t, path, "center"), path + ".center");
    p.centerX = center[0];
    p.centerZ = center[1];
    const auto radii = r.Tuple<2>(r.At(t, path, "radii"), path + ".radii");
    // Tuple limits only the size of its numbers, not their sign, so the radii need a test of their
    // own.
    if (!(radii[0] > 0.0f) || !(radii[1] > 0.0f)) r.Fail(path + ".radii", "must both be greater than 0");
    p.radiusX = radii[0];
    p.radiusZ = radii[1];
    p.landHeight = r.Number(t, path, "landHeight");
    p.seaFloor = r.Number(t, path, "seaFloor");
    if (!(p.seaFloor < p.landHeight)) r.Fail(path + ".seaFloor", "must be below landHeight");
    p.shoreWidth = r.Positive(t, path, "shoreWidth");
    // Positive has already ruled out 0 and below, which leaves a range above 0 up to and including
    // 1.
    if (p.shoreWidth > 1.0f) r.Fail(path + ".shoreWidth", "must not exceed 1");
    p.hillHeight = r.Number(t, path, "hillHeight");
    // Zero is accepted here, unlike for hillSize below, which has to be greater than 0.
    if (p.hillHeight < 0.0f) r.Fail(path + ".hillHeight", "must not be negative");
    p.hillSize = r.Positive(t, path, "hillSize");
    // The list has to be present, but it may be empty for an island without ponds.
    const auto& ponds = r.List(t, path, "ponds");
    for (size_t i = 0; i < ponds.size(); ++i) {
        const std::string at = Reader::Index(path + ".ponds", i);
        const auto c = r.Tuple<2>(r.At(ponds[i], at, "center"), at + ".center");
        p.ponds.push_back(
            {c[0], c[1], r.Positive(ponds[i], at, "radius"), r.Positive(ponds[i], at, "depth")});
    }
    return p;
}

// Turns the asset's description, which is relative to the ground, into an obstacle with an
// absolute centre. Each shape adds half its own height to the base: with ground at 3, a lift of
// -0.5 and a box 2 high, the base is 2.5 and the centre lies at 3.5.
engine::Obstacle ReadObstacle(const Reader& r, const nlohmann::json& o, const std::string& path,
                              const engine::HeightField& ground) {
    engine::Obstacle ob;
    ob.name = r.Text(o, path, "name");
    ob.group = r.Text(o, path, "group");
    const std::string shape = r.Text(o, path, "shape");
    // The asset gives the lift of the shape's lowest point above the ground (negative sinks it).
    const glm::vec3 at = r.Vec3(r.At(o, path, "position"), path + ".position");
    // The ground is sampled once, under the position, so on a slope the rim of a wide shape can
    // hang above the ground or sink into it.
    const float base = ground.HeightAt(at.x, at.z) + at.y;
    if (shape == "box") {
        const glm::vec3 size = r.Vec3(r.At(o, path, "size"), path + ".size");
        if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
            r.Fail(path + ".size", "must be greater than 0");
        ob.shape = engine::ObstacleShape::Box;
        ob.halfExtents = size * 0.5f;
        ob.yawDegrees = r.Number(o, path, "yaw");
        ob.center = {at.x, base + ob.halfExtents.y, at.z};
    } else if (shape == "capsule") {
        ob.shape = engine::ObstacleShape::Capsule;
        ob.radius = r.Positive(o, path, "radius");
        ob.height = r.Positive(o, path, "height");
        // The height runs from tip to tip with both round ends included, so it cannot be less than
        // two radii. With radius 0.5 a height of 1 still passes and leaves no straight part.
        if (ob.height < 2.0f * ob.radius) r.Fail(path + ".height", "must be at least twice the radius");
        ob.center = {at.x, base + ob.height * 0.5f, at.z};
    } else if (shape == "sphere") {
        ob.shape = engine::ObstacleShape::Sphere;
        ob.radius = r.Positive(o, path, "radius");
        // The asset gives only the radius of a sphere; the height is filled in to match, so radius
        // 1.5 gives height 3.
        ob.height = 2.0f * ob.radius;
        ob.center = {at.x, base + ob.radius, at.z};
    } else {
        // Fail throws, so an obstacle without a known shape never reaches the return below.
        r.Fail(path + ".shape", "must be \"box\", \"capsule\" or \"sphere\"");
    }
    return ob;
}

std::vector<glm::vec3> ReadPoints(const Reader& r, const nlohmann::json& doc, const char* key,
                                  const engine::HeightField& ground) {
    std::vector<glm::vec3> points;
    const auto& list = r.List(doc, "", key);
    for (size_t i = 0; i < list.size(); ++i) {
        const glm::vec3 p = r.Vec3(list[i], Reader::Index(key, i));
        points.emplace_back(p.x, ground.HeightAt(p.x, p.z) + p.y, p.z);
    }
    return points;
}
// Serves both kinds of bot, and the path handed in is what tells "bots.human.speed" from
// "bots.dino.speed" in errors. Every value is required; there are no fallbacks for missing ones.
BotTuning ReadTuning(const Reader& r, const nlohmann::json& t, const std::string& path) {
    BotTuning b;
    b.speed = r.Positive(t, path, "speed");
    b.turnSpeed = r.Positive(t, path, "turnSpeed");
    b.detectRange = r.Positive(t, path, "detectRange");
    b.attackRange = r.Positive(t, path, "attackRange");
    b.angle = r.Positive(t, path, "angle");
    if (b.angle > 360.0f) r.Fail(path + ".angle", "must not exceed 360");
    b.maxStamina = r.Positive(t, path, "maxStamina");
    b.recovStaminaSec = r.Positive(t, path, "recovStaminaSec");
    b.decStaminaSec = r.Positive(t, path, "decStaminaSec");
    return b;
}

// The zones must be read before the placements, because a placement names its zone and the name is
// turned into an index into the finished list.
MapBots ReadBots(const Reader& r, const nlohmann::json& b, const engine::HeightField& ground) {
    MapBots bots;
    const auto& zones = r.List(b, "bots", "patrolZones");
    for (size_t i = 0; i < zones.size(); ++i) {
        const std::string at = Reader::Index("bots.patrolZones", i);
        PatrolZone zone{r.Text(zones[i], at, "name"), {}};
        const auto& points = r.List(zones[i], at, "points");
        if (points.empty()) r.Fail(at + ".points", "must not be empty");
        for (size_t j = 0; j < points.size(); ++j) {
            const glm::vec3 p = r.Vec3(points[j], Reader::Index(at + ".points", j));
            zone.points.emplace_back(p.x, ground.HeightAt(p.x, p.z) + p.y, p.z);
        }
        bots.patrolZones.push_back(std::move(zone));
    }
    bots.human = ReadTuning(r, r.At(b, "bots", "human"), "bots.human");
    bots.dino = ReadTuning(r, r.At(b, "bots", "dino"), "bots.dino");
    const auto& placements = r.List(b, "bots", "placements");
    for (size_t i = 0; i < placements.size(); ++i) {
        const std::string at = Reader::Index("bots.placements", i);
        BotPlacement placement;
        placement.name = r.Text(placements[i], at, "name");
        const std::string kind = r.Text(placements[i], at, "kind");
        // Must come before the choice below, which would take any text other than "dino" for a
        // human.
        if (kind != "human" && kind != "dino") r.Fail(at + ".kind", "must be \"human\" or \"dino\"");
        placement.kind = kind == "dino" ? BotKind::Dino : BotKind::Human;
        const std::string zone = r.Text(placements[i], at, "patrolZone");
        // The match is exact, including case. If two zones share a name, the first one in the list
        // is taken.
        const auto found = std::find_if(bots.patrolZones.begin(), bots.patrolZones.end(),
                                        [&](const PatrolZone& z) { return z.name == zone; });
        if (found == bots.patrolZones.end())
            r.Fail(at + ".patrolZone", "names no patrol zone (\"" + zone + "\")");
        // Stored as a position in patrolZones, so that list must not be reordered afterwards. With
        // zones "north" and "south", a placement in "south" gets 1.
        placement.patrolZone = static_cast<size_t>(found - bots.patrolZones.begin());
        bots.placements.push_back(std::move(placement));
    }
    return bots;
}
} // namespace

MapAsset ParseMap(const nlohmann::json& doc, const std::string& source) {
    const Reader r(source);
    if (!doc.is_object()) r.Fail("the document", "must be an object");
    MapAsset map;
    map.name = r.Text(doc, "", "name");
    const auto& bounds = r.At(doc, "", "minimapBounds");
    map.minimapBounds = {r.Number(bounds, "minimapBounds", "minX"), r.Number(bounds, "minimapBounds", "maxX"),
                         r.Number(bounds, "minimapBounds", "minZ"),
                         r.Number(bounds, "minimapBounds", "maxZ")};
    if (!(map.minimapBounds.minX < map.minimapBounds.maxX && map.minimapBounds.minZ < map.minimapBounds.maxZ))
        r.Fail("minimapBounds", "must have each minimum below its maximum");

    map.terrainParams = ReadTerrain(r, r.At(doc, "", "terrain"));
    // Has to happen before obstacles, points, the jail and bots are read, since all of them take
    // their height from this terrain.
    map.geometry.terrain = GenerateIslandTerrain(map.terrainParams);
    const auto& ground = map.geometry.terrain;

    const auto& water = r.List(doc, "", "water");
    for (size_t i = 0; i < water.size(); ++i) {
        const std::string at = Reader::Index("water", i);
        // Water corners are taken as absolute coordinates, unlike obstacles and points, whose y is
        // added to the ground height.
        engine::WaterVolume w{r.Text(water[i], at, "name"), r.Vec3(r.At(water[i], at, "min"), at + ".min"),
                              r.Vec3(r.At(water[i], at, "max"), at + ".max")};
        if (!(w.min.x < w.max.x && w.min.y < w.max.y && w.min.z < w.max.z))
            r.Fail(at, "must have min below max on every axis");
        map.geometry.water.push_back(std::move(w));
    }
    const auto& obstacles = r.List(doc, "", "obstacles");
    for (size_t i = 0; i < obstacles.size(); ++i)
        map.geometry.obstacles.push_back(
            ReadObstacle(r, obstacles[i], Reader::Index("obstacles", i), ground));

    map.spawnPoints = ReadPoints(r, doc, "spawnPoints", ground);
    map.teleportPoints = ReadPoints(r, doc, "teleportPoints", ground);
    map.foodZones = ReadPoints(r, doc, "foodZones", ground);
    map.activeItemZones = ReadPoints(r, doc, "activeItemZones", ground);
    const glm::vec3 jail = r.Vec3(r.At(doc, "", "jail"), "jail");
    map.jail = {jail.x, ground.HeightAt(jail.x, jail.z) + jail.y, jail.z};
    // Maps without bots may leave the key out, and map.bots then stays as constructed. A key that
    // is present must be complete: "bots": null fails as not being an object.
    if (doc.contains("bots")) map.bots = ReadBots(r, doc["bots"], ground);
    // Comes last because the placement rules compare the points with the finished terrain, water
    // and obstacles.
    ValidateMap(map, source);
    return map;
}

MapAsset ReadMapFile(const std::filesystem::path& file) {
    const std::string source = file.string();
    std::ifstream in(file);
    if (!in) throw MapError(source + ": cannot be opened");
    nlohmann::json doc;
    // Only syntax errors are translated here. Wrong or missing values are found by ParseMap,
    // outside this block, and already arrive as MapError.
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw MapError(source + ": is not valid JSON (" + e.what() + ")");
    }
    return ParseMap(doc, source);
}

} // namespace moorwake::game
