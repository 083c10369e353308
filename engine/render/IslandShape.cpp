// Island heights from a wobbly coastline and a few smooth hills.
#include "engine/render/IslandShape.h"

#include <algorithm>
#include <cmath>

namespace moorwake::engine::render {

namespace {
// The island is a closed formula of position, so nothing is stored but the centre and half size
// taken from the map's rectangle. HeightAt scales a point so that distance 1 lies on the
// rectangle's edge, then layers hills, a flat middle and the drop to the sea floor by that
// distance. Smooth supplies each blend and also accepts descending edges.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

IslandShape::IslandShape(glm::vec4 b)
    : centre((b.x + b.z) * 0.5f, (b.y + b.w) * 0.5f), halfSize((b.z - b.x) * 0.5f, (b.w - b.y) * 0.5f) {}

float IslandShape::HeightAt(float x, float z) const {
    const glm::vec2 p((x - centre.x) / halfSize.x, (z - centre.y) / halfSize.y);
    const float d = glm::length(p);
    const float angle = std::atan2(p.y, p.x);
    // Whole multiples of the angle make the coast meet itself at plus and minus pi. It stays
    // within 0.83 to 1.13, inside the 1.25 that Bounds covers.
    const float coast = 0.98f + 0.07f * std::sin(3.0f * angle + 0.5f) +
                        0.05f * std::sin(7.0f * angle + 2.0f) + 0.03f * std::sin(13.0f * angle);
    const float hills = 2.2f * std::max(0.0f, std::sin(x * 0.09f) * std::cos(z * 0.11f)) +
                        1.2f * std::max(0.0f, std::sin(x * 0.05f + 1.3f) * std::sin(z * 0.07f + 0.4f));
    const float inland = Smooth(0.25f, 0.55f, d) * hills + 0.15f * std::sin(x * 0.3f) * std::sin(z * 0.27f);
    // Exactly 0 up to distance 0.2, whatever the hills give.
    const float land = Smooth(0.2f, 0.35f, d) * inland;
    // Descending edges give 1 inland and 0 at sea: with coast 1.0, distance 0.94 yields 0.5.
    const float shore = Smooth(coast, coast - 0.12f, d);
    return glm::mix(-4.0f, land, shore);
}

glm::vec4 IslandShape::Bounds() const {
    const glm::vec2 h = halfSize * 1.25f;
    return {centre.x - h.x, centre.y - h.y, centre.x + h.x, centre.y + h.y};
}

} // namespace moorwake::engine::render
