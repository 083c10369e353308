// Fits the generated prop models to the map's collider shapes.
#include "engine/render/IslandLayout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace moorwake::engine::render {

namespace {
// Sizes of the generated models (tools/artgen PropModels): their tops, the rocks' half widths and heights,
// the cage's bar ring and height.
constexpr float PINE_HEIGHT = 4.6f;
constexpr float ROUND_TREE_HEIGHT = 3.9f;
// Height of the rock models' middle above their origin, before scaling.
constexpr float ROCK_CENTRE_Y = 0.2f;
const glm::vec3 ROCK_HALF_SIZE[3] = {{1.0f, 0.6f, 0.8f}, {0.7f, 0.5f, 0.7f}, {1.4f, 0.9f, 1.1f}};
constexpr float CAGE_RING = 2.2f;
constexpr float CAGE_HEIGHT = 3.25f;

// 32-bit FNV-1a. Unlike std::hash it gives the same value on every platform, so a named obstacle
// keeps its model and turn.
uint32_t NameHash(const std::string& name) {
    uint32_t h = 2166136261U;
    for (const char c : name)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619U;
    return h;
}

// Applied to a point from right to left: scale, then turn about y, then move. Scale therefore
// follows the model's own axes.
glm::mat4 Upright(glm::vec3 at, float yawRadians, glm::vec3 scale) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), at), yawRadians, glm::vec3(0, 1, 0)),
                      scale);
}

// Lowest point of the collider. A capsule's height is taken as its full length, caps included.
float Bottom(const Obstacle& o) {
    switch (o.shape) {
    case ObstacleShape::Box:
        return o.center.y - o.halfExtents.y;
    case ObstacleShape::Capsule:
        return o.center.y - o.height * 0.5f;
    case ObstacleShape::Sphere:
        return o.center.y - o.radius;
    }
    return o.center.y;
}

// An angle from 0 to 6.27 radians, just under a full turn: hash 1000 leaves 372, giving 3.72.
float Turn(uint32_t hash) {
    return static_cast<float>(hash % 628U) * 0.01f;
}
} // namespace

// Trees and rocks are placed as they are met, while cage bars are only gathered; the single cage
// they form comes last in the result.
std::vector<PropPlacement> PlaceObstacles(const std::vector<Obstacle>& obstacles) {
    std::vector<PropPlacement> out;
    glm::vec3 cageSum(0.0f);
    float cageBottom = 0.0f, cageTop = 0.0f;
    std::vector<glm::vec2> bars;
    for (const Obstacle& o : obstacles) {
        const uint32_t hash = NameHash(o.name);
        if (o.group == "tree") {
            // Trunks are the colliders; the crown overhangs them, as it does in the model.
            const float height = o.shape == ObstacleShape::Capsule ? o.height : 2.0f * o.halfExtents.y;
            // Remainders 0, 1 and 2 of 5 choose a pine, about three trees in five.
            const bool pine = hash % 5U < 3U;
            // One factor for all axes keeps the tree's proportions: a 2.3 high trunk collider
            // makes a pine of scale 2.3 / 4.6 = 0.5.
            const float scale = height / (pine ? PINE_HEIGHT : ROUND_TREE_HEIGHT);
            const glm::vec3 base(o.center.x, Bottom(o) - 0.1f, o.center.z);
            out.push_back({pine ? "tree_pine" : "tree_round", Upright(base, Turn(hash), glm::vec3(scale))});
        } else if (o.group == "rock") {
            const int kind = static_cast<int>(hash % 3U);
            const glm::vec3 art = ROCK_HALF_SIZE[kind];
            glm::vec3 half = o.shape == ObstacleShape::Box ? o.halfExtents : glm::vec3(o.radius);
            if (o.shape == ObstacleShape::Capsule) half = glm::vec3(o.radius, o.height * 0.5f, o.radius);
            // Only a box has a direction to match; spheres and upright capsules look alike from
            // every side, so any turn fits.
            const float yaw = o.shape == ObstacleShape::Box ? glm::radians(o.yawDegrees) : Turn(hash);
            // Scaled per axis to fill the collider. For rock 0, half extents (2, 1.2, 1.6) give a
            // scale of 2 on each axis, and the origin then drops 0.2 * 2 = 0.4 below the
            // collider's centre to line up the middles.
            const glm::vec3 scale = half / art;
            out.push_back({"rock_" + std::to_string(kind),
                           Upright(o.center - glm::vec3(0, ROCK_CENTRE_Y * scale.y, 0), yaw, scale)});
        } else if (o.group == "cage") {
            const float bottom = Bottom(o),
                        top = bottom + (o.shape == ObstacleShape::Capsule ? o.height : 0.0f);
            // The first bar sets both limits, so this test has to run before the bar is added
            // below.
            cageBottom = bars.empty() ? bottom : std::min(cageBottom, bottom);
            cageTop = bars.empty() ? top : std::max(cageTop, top);
            bars.emplace_back(o.center.x, o.center.z);
            cageSum += o.center;
        }
    }
    if (!bars.empty()) {
        // The mean of the bars is the ring's centre when they are evenly spaced.
        const glm::vec2 centre = glm::vec2(cageSum.x, cageSum.z) / static_cast<float>(bars.size());
        float ring = 0.0f;
        for (const glm::vec2 bar : bars)
            ring += glm::length(bar - centre);
        // Average distance from the centre. The 0.5 floor keeps a lone bar, whose distance is 0,
        // from flattening the cage to nothing.
        ring = std::max(ring / static_cast<float>(bars.size()), 0.5f);
        const float height = std::max(cageTop - cageBottom, 1.0f);
        out.push_back({"cage", Upright(glm::vec3(centre.x, cageBottom, centre.y), 0.0f,
                                       glm::vec3(ring / CAGE_RING, height / CAGE_HEIGHT, ring / CAGE_RING))});
    }
    return out;
}

// The order of volumes matters: the first gives the sea and its four ring strips, and later ones
// follow as ponds.
std::vector<Water> WaterSurfaces(const std::vector<WaterVolume>& volumes, float seaMargin) {
    std::vector<Water> out;
    for (size_t i = 0; i < volumes.size(); ++i) {
        const WaterVolume& v = volumes[i];
        Water w;
        w.enabled = true;
        w.height = v.SurfaceHeight();
        w.bounds = {v.min.x, v.min.z, v.max.x, v.max.z};
        if (i > 0)
            w.colour = glm::vec4(0.25f, 0.50f, 0.55f, 0.65f); // ponds: greener and clearer than the sea
        out.push_back(w);
        // For bounds 0..100 on both axes and a margin of 250, the left strip spans x -250..0 and z
        // -250..350, while the front one spans x 0..100 and z -250..0. Strips meet at edges
        // without overlapping, so no water is drawn twice.
        if (i == 0 && seaMargin > 0.0f) {
            // Left and right strips the full depth of the ring, front and back strips between them.
            const glm::vec4 b = w.bounds, outer = b + glm::vec4(-seaMargin, -seaMargin, seaMargin, seaMargin);
            for (const glm::vec4 strip :
                 {glm::vec4(outer.x, outer.y, b.x, outer.w), glm::vec4(b.z, outer.y, outer.z, outer.w),
                  glm::vec4(b.x, outer.y, b.z, b.y), glm::vec4(b.x, b.w, b.z, outer.w)}) {
                // The copy keeps the sea's height, so the ring joins it without a step.
                Water ring = w;
                ring.bounds = strip;
                ring.opaque = true;
                ring.colour.a = 1.0f;
                out.push_back(ring);
            }
        }
    }
    return out;
}

// Uses the same first volume as WaterSurfaces, so the level matches the drawn sea.
float SeaLevel(const std::vector<WaterVolume>& volumes) {
    return volumes.empty() ? 0.0f : volumes.front().SurfaceHeight();
}

} // namespace moorwake::engine::render
