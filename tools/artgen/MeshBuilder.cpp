// Shape builders: every triangle gets its own vertices so faces stay flat under per-vertex lighting.
#include "MeshBuilder.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace moorwake::tools {

// Turns simple shapes into a flat list of triangles. Box and Prism break down into Quad and
// Triangle calls, Ball into the same with jitter drawn from Hash01, so Triangle is the one place
// that appends vertices. It reads `place` and `bone` at each call, so a caller sets them before
// the shape they should affect, and they stay set afterwards. Corners run counter-clockwise seen
// from outside, since their order decides where the normal points.
float Hash01(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xffffffU) / static_cast<float>(0xffffff);
}

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 colour) {
    const glm::vec3 pa = glm::vec3(place * glm::vec4(a, 1.0f));
    const glm::vec3 pb = glm::vec3(place * glm::vec4(b, 1.0f));
    const glm::vec3 pc = glm::vec3(place * glm::vec4(c, 1.0f));
    // The normal is taken after `place` has moved the corners, so it stays right under rotation
    // and uneven scale; a mirroring `place` would turn it inward.
    glm::vec3 n = glm::cross(pb - pa, pc - pa);
    const float len = glm::length(n);
    // Corners that coincide or lie on one line have no normal; dropping them avoids a division by
    // zero.
    if (len < 1e-9f) return;
    n /= len;
    for (const glm::vec3& p : {pa, pb, pc})
        vertices.push_back(Vertex{p, n, glm::vec4(colour, 1.0f), bone});
}

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 colour) {
    Triangle(a, b, c, colour);
    Triangle(a, c, d, colour);
}

void MeshBuilder::Box(glm::vec3 centre, glm::vec3 size, glm::vec3 colour) {
    const glm::vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return centre + glm::vec3(x * h.x, y * h.y, z * h.z); };
    Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), colour);     // +z
    Quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), colour); // -z
    Quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), colour);     // +x
    Quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), colour); // -x
    Quad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), colour);     // +y
    Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), colour); // -y
}

void MeshBuilder::Prism(glm::vec3 base, float height, float r0, float r1, int sides, glm::vec3 colour,
                        float twist) {
    const float step = glm::two_pi<float>() / static_cast<float>(sides);
    const glm::vec3 top = base + glm::vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = step * static_cast<float>(i) + twist, a1 = a0 + step;
        // Angle 0 points along +z and grows towards +x, which makes b0, b1, t1, t0
        // counter-clockwise from outside.
        const glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        const glm::vec3 b0 = base + d0 * r0, b1 = base + d1 * r0;
        const glm::vec3 t0 = top + d0 * r1, t1 = top + d1 * r1;
        if (r1 > 0.0f) {
            Quad(b0, b1, t1, t0, colour);
            Triangle(top, t0, t1, colour);
        } else {
            Triangle(b0, b1, top, colour);
        }
        if (r0 > 0.0f) Triangle(base, b1, b0, colour);
    }
}

void MeshBuilder::Ball(glm::vec3 centre, glm::vec3 scale, int bands, int sides, glm::vec3 colour,
                       uint32_t seed, float roughness) {
    auto point = [&](int band, int side) {
        const float lat = glm::pi<float>() * static_cast<float>(band) / static_cast<float>(bands);
        // The wrap sends the last side back to side 0, so both edges of the seam share position
        // and hash.
        const float lon = glm::two_pi<float>() * static_cast<float>(side % sides) / static_cast<float>(sides);
        float r = 1.0f;
        // Poles keep radius 1, because each side computes its own pole point and different hashes
        // would tear the tip open. Elsewhere 0.45 gives radii from 0.775 to 1.225.
        if (roughness > 0.0f && band > 0 && band < bands)
            r += roughness * (Hash01(seed * 977U + static_cast<uint32_t>(band * 131 + side % sides)) - 0.5f);
        return centre +
               scale * r *
                   glm::vec3(std::sin(lat) * std::sin(lon), std::cos(lat), std::sin(lat) * std::cos(lon));
    };
    for (int b = 0; b < bands; ++b) {
        for (int s = 0; s < sides; ++s) {
            const float shade = 1.0f + 0.12f * (Hash01(seed + static_cast<uint32_t>(b * 31 + s)) - 0.5f);
            const glm::vec3 c = glm::clamp(colour * shade, glm::vec3(0.0f), glm::vec3(1.0f));
            const glm::vec3 p00 = point(b, s), p01 = point(b, s + 1), p10 = point(b + 1, s),
                            p11 = point(b + 1, s + 1);
            // At the poles two of the four corners fall together, so one triangle fills the cell.
            if (b == 0) {
                Triangle(p00, p10, p11, c);
            } else if (b == bands - 1) {
                Triangle(p00, p10, p01, c);
            } else {
                Quad(p00, p10, p11, p01, c);
            }
        }
    }
}

} // namespace moorwake::tools
