// Rigid props: two kinds of tree, three rocks, the cage, the pick-ups, the spear, the grenade and icon
// shapes.
#include "Rigs.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace moorwake::tools {

namespace {
// Builds the static models out of prisms, balls, boxes and loose triangles, one MeshBuilder per
// model, and gathers them in PropModels. Shapes are written in model space with +y up; where one
// needs turning or moving, the function sets `place` first and puts it back to identity before
// returning. No bones or clips are added, so vertices keep the builder's default bone 0.
const glm::vec3 BARK{0.42f, 0.28f, 0.16f}, WOOD{0.62f, 0.46f, 0.28f}, METAL{0.55f, 0.58f, 0.62f};

MeshBuilder Pine() {
    MeshBuilder m("tree_pine");
    m.Prism({0, 0, 0}, 1.2f, 0.22f, 0.16f, 6, BARK);
    const glm::vec3 greens[3] = {{0.16f, 0.45f, 0.20f}, {0.19f, 0.52f, 0.22f}, {0.23f, 0.58f, 0.25f}};
    for (int i = 0; i < 3; ++i) {
        // Cone bases sit at 1.0, 2.1 and 3.2 and tips at 3.0, 3.8 and 4.6, so each tier covers the
        // tip of the one below, and the first hides the trunk's end at 1.2.
        const float y = 1.0f + 1.1f * static_cast<float>(i);
        m.Prism({0, y, 0}, 2.0f - 0.3f * static_cast<float>(i), 1.5f - 0.35f * static_cast<float>(i), 0.0f, 7,
                greens[i], 0.4f * static_cast<float>(i));
    }
    return m;
}

MeshBuilder RoundTree() {
    MeshBuilder m("tree_round");
    m.Prism({0, 0, 0}, 1.8f, 0.2f, 0.14f, 6, BARK);
    // The crown's lowest point is 2.6 - 1.1 = 1.5, below the trunk's top at 1.8, so no gap shows.
    m.Ball({0, 2.6f, 0}, {1.3f, 1.1f, 1.3f}, 4, 7, {0.33f, 0.62f, 0.22f}, 11, 0.25f);
    m.Ball({0.5f, 3.3f, 0.2f}, {0.7f, 0.6f, 0.7f}, 3, 6, {0.40f, 0.68f, 0.26f}, 12, 0.2f);
    return m;
}

// `i` must be 0 to 2, as it indexes `scale`; it also shifts the seed, so the shapes differ. The
// centre at 0.2 is less than each half height, so rocks sink below y = 0: the first reaches -0.4.
MeshBuilder Rock(int i) {
    MeshBuilder m("rock_" + std::to_string(i));
    const glm::vec3 scale[3] = {{1.0f, 0.6f, 0.8f}, {0.7f, 0.5f, 0.7f}, {1.4f, 0.9f, 1.1f}};
    m.Ball({0, 0.2f, 0}, scale[i], 3, 6, {0.58f, 0.57f, 0.55f}, 40U + static_cast<uint32_t>(i), 0.45f);
    return m;
}

MeshBuilder Cage() {
    MeshBuilder m("cage");
    const float r = 2.2f, h = 3.0f;
    m.Prism({0, 0, 0}, 0.2f, r + 0.2f, r + 0.2f, 12, WOOD);
    m.Prism({0, h, 0}, 0.25f, r + 0.2f, r + 0.1f, 12, WOOD);
    for (int i = 0; i < 16; ++i) {
        // Sixteen bars stand 22.5 degrees apart; at radius 2.2 that leaves about 0.86 between
        // centres.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 16.0f;
        m.place = glm::translate(glm::mat4(1.0f), glm::vec3(r * std::sin(a), 0.2f, r * std::cos(a)));
        m.Prism({0, 0, 0}, h - 0.2f, 0.06f, 0.06f, 4, METAL);
    }
    m.place = glm::mat4(1.0f);
    return m;
}

MeshBuilder Potion(const char* name, glm::vec3 liquid) {
    MeshBuilder m(name);
    m.Ball({0, 0.25f, 0}, glm::vec3(0.22f), 3, 6, liquid);
    m.Prism({0, 0.42f, 0}, 0.14f, 0.07f, 0.07f, 6, {0.85f, 0.9f, 0.95f});
    m.Prism({0, 0.56f, 0}, 0.06f, 0.08f, 0.08f, 6, WOOD);
    return m;
}

MeshBuilder Food() {
    MeshBuilder m("item_food");
    m.Ball({0, 0.25f, 0}, {0.3f, 0.22f, 0.22f}, 3, 7, {0.72f, 0.28f, 0.2f});
    m.place = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1));
    m.Prism({-0.25f, 0.2f, 0}, 0.35f, 0.05f, 0.05f, 5, {0.96f, 0.92f, 0.84f});
    m.place = glm::mat4(1.0f);
    return m;
}

MeshBuilder Locator() {
    MeshBuilder m("item_locator");
    m.Box({0, 0.25f, 0}, {0.3f, 0.4f, 0.1f}, {0.2f, 0.22f, 0.26f});
    m.Box({0, 0.28f, 0.055f}, {0.22f, 0.22f, 0.01f}, {0.3f, 0.9f, 0.4f});
    m.Prism({0.1f, 0.45f, 0}, 0.2f, 0.02f, 0.02f, 4, METAL);
    return m;
}

// Along +z, the point forward, centred on its grip.
MeshBuilder Spear() {
    MeshBuilder m("spear");
    // A quarter turn about x sends +y to +z: the shaft runs from z = -0.9 to 0.8 and the tip on to
    // 1.1.
    m.place = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0));
    m.Prism({0, -0.9f, 0}, 1.7f, 0.035f, 0.035f, 5, WOOD);
    m.Prism({0, 0.8f, 0}, 0.3f, 0.08f, 0.0f, 4, {0.35f, 0.35f, 0.4f});
    m.place = glm::mat4(1.0f);
    return m;
}

MeshBuilder Grenade() {
    MeshBuilder m("grenade");
    m.Ball({0, 0, 0}, {0.14f, 0.17f, 0.14f}, 4, 7, {0.28f, 0.38f, 0.2f});
    m.Prism({0, 0.15f, 0}, 0.06f, 0.05f, 0.05f, 5, METAL);
    return m;
}

// Minimap icons: flat shapes lying in the ground plane, drawn unlit in the icon's tint.
MeshBuilder IconDisc() {
    MeshBuilder m("icon_disc");
    const int sides = 12;
    for (int i = 0; i < sides; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / sides;
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / sides;
        m.Triangle({0, 0, 0}, {std::sin(a0), 0, std::cos(a0)}, {std::sin(a1), 0, std::cos(a1)},
                   glm::vec3(1.0f));
    }
    return m;
}

MeshBuilder IconArrow() {
    MeshBuilder m("icon_arrow");
    // The outline has a notch at z = -0.3; splitting it from nose to notch keeps both halves
    // inside.
    m.Triangle({0, 0, 1.2f}, {0, 0, -0.3f}, {-0.8f, 0, -0.8f}, glm::vec3(1.0f));
    m.Triangle({0, 0, 1.2f}, {0.8f, 0, -0.8f}, {0, 0, -0.3f}, glm::vec3(1.0f));
    return m;
}

// A marker cube for effects and zones.
MeshBuilder Crate() {
    MeshBuilder m("item_crate");
    m.Box({0, 0.25f, 0}, glm::vec3(0.5f), WOOD);
    // The band is 0.02 wider than the crate, so its sides stand 0.01 proud instead of sharing a
    // plane.
    m.Box({0, 0.25f, 0}, {0.52f, 0.1f, 0.52f}, BARK);
    return m;
}
} // namespace

GlbContent PropModels() {
    GlbContent out;
    out.meshes.push_back(Pine());
    out.meshes.push_back(RoundTree());
    for (int i = 0; i < 3; ++i)
        out.meshes.push_back(Rock(i));
    out.meshes.push_back(Cage());
    out.meshes.push_back(Food());
    out.meshes.push_back(Potion("item_potion_stamina", {0.2f, 0.55f, 0.95f}));
    out.meshes.push_back(Potion("item_potion_speed", {0.95f, 0.35f, 0.2f}));
    out.meshes.push_back(Locator());
    out.meshes.push_back(Crate());
    out.meshes.push_back(Spear());
    out.meshes.push_back(Grenade());
    out.meshes.push_back(IconDisc());
    out.meshes.push_back(IconArrow());
    return out;
}

} // namespace moorwake::tools
