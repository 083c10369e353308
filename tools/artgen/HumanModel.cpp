// The human: a 17-bone skeleton, blocky limbs tied to one bone each, and the clips of the character animator.
#include "HumanSkins.h"
#include "Rigs.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>

namespace moorwake::tools {

namespace {
// The values double as positions in the list from HumanBones, as indices into a pose and as the
// bone number for mesh parts, so the two orders must agree. Each limb takes three consecutive
// values, which SkinMesh uses to reach the next bone with + 1 and + 2.
enum Bone : uint8_t {
    HIPS,
    SPINE,
    CHEST,
    NECK,
    HEAD,
    UPPER_ARM_L,
    FORE_ARM_L,
    HAND_L,
    UPPER_ARM_R,
    FORE_ARM_R,
    HAND_R,
    THIGH_L,
    SHIN_L,
    FOOT_L,
    THIGH_R,
    SHIN_R,
    FOOT_R
};

std::vector<RigBone> HumanBones() {
    return {
        {"hips", -1, {0, 0.85f, 0}},
        {"spine", HIPS, {0, 0.12f, 0}},
        {"chest", SPINE, {0, 0.25f, 0}},
        {"neck", CHEST, {0, 0.20f, 0}},
        {"head", NECK, {0, 0.08f, 0}},
        {"upper_arm_l", CHEST, {0.21f, 0.15f, 0}},
        {"fore_arm_l", UPPER_ARM_L, {0, -0.27f, 0}},
        {"hand_l", FORE_ARM_L, {0, -0.25f, 0}},
        {"upper_arm_r", CHEST, {-0.21f, 0.15f, 0}},
        {"fore_arm_r", UPPER_ARM_R, {0, -0.27f, 0}},
        {"hand_r", FORE_ARM_R, {0, -0.25f, 0}},
        {"thigh_l", HIPS, {0.1f, -0.05f, 0}},
        {"shin_l", THIGH_L, {0, -0.40f, 0}},
        {"foot_l", SHIN_L, {0, -0.38f, 0}},
        {"thigh_r", HIPS, {-0.1f, -0.05f, 0}},
        {"shin_r", THIGH_R, {0, -0.40f, 0}},
        {"foot_r", SHIN_R, {0, -0.38f, 0}},
    };
}

// Forward is +z; a positive turn about x swings a hanging limb backwards.
std::vector<ClipSpec> HumanClips(const std::vector<RigBone>& bones) {
    using R = std::vector<glm::quat>;
    const float PI2 = glm::two_pi<float>();
    auto legs = [](R& r, float swing, float knee) {
        r[THIGH_L] = Rx(-swing);
        r[THIGH_R] = Rx(swing);
        r[SHIN_L] = Rx(std::max(0.0f, swing) * knee + 10.0f);
        r[SHIN_R] = Rx(std::max(0.0f, -swing) * knee + 10.0f);
    };
    std::vector<ClipSpec> clips;
    clips.push_back(SampleClip("idle", true, 3.0f, bones, HIPS, [&](float t, R& r, glm::vec3& o) {
        const float b = std::sin(t / 3.0f * PI2);
        r[CHEST] = Rx(2.0f * b);
        r[HEAD] = Ry(12.0f * std::sin(t / 3.0f * PI2 * 0.5f));
        r[UPPER_ARM_L] = Rz(6.0f + 2.0f * b);
        r[UPPER_ARM_R] = Rz(-6.0f - 2.0f * b);
        o.y = 0.01f * b;
    }));
    clips.push_back(SampleClip("walk", true, 1.0f, bones, HIPS, [&](float t, R& r, glm::vec3& o) {
        const float s = std::sin(t * PI2);
        legs(r, 28.0f * s, 1.4f);
        r[UPPER_ARM_L] = Rx(24.0f * s) * Rz(5.0f);
        r[UPPER_ARM_R] = Rx(-24.0f * s) * Rz(-5.0f);
        r[FORE_ARM_L] = r[FORE_ARM_R] = Rx(-15.0f);
        o.y = 0.03f * std::abs(std::cos(t * PI2));
    }));
    clips.push_back(SampleClip("run", true, 0.6f, bones, HIPS, [&](float t, R& r, glm::vec3& o) {
        const float s = std::sin(t / 0.6f * PI2);
        legs(r, 45.0f * s, 1.6f);
        r[SPINE] = Rx(12.0f);
        r[UPPER_ARM_L] = Rx(45.0f * s) * Rz(8.0f);
        r[UPPER_ARM_R] = Rx(-45.0f * s) * Rz(-8.0f);
        r[FORE_ARM_L] = r[FORE_ARM_R] = Rx(-70.0f);
        o.y = 0.06f * std::abs(std::cos(t / 0.6f * PI2)) - 0.03f;
    }));
    auto swingArm = [&](const char* name, float duration, float back, float forward) {
        return SampleClip(name, false, duration, bones, HIPS, [=](float t, R& r, glm::vec3&) {
            const float u = t / duration;
            const float a =
                u < 0.45f ? back * (u / 0.45f) : back + (forward - back) * std::min(1.0f, (u - 0.45f) / 0.2f);
            const float settle = u > 0.8f ? (1.0f - (u - 0.8f) / 0.2f) : 1.0f;
            r[UPPER_ARM_R] = Rx(a * settle) * Rz(-10.0f);
            r[FORE_ARM_R] = Rx(-30.0f * settle);
            r[CHEST] = Ry(-20.0f * settle * (u < 0.45f ? u / 0.45f : 1.0f));
            r[THIGH_L] = Rx(-15.0f * settle);
        });
    };
    clips.push_back(swingArm("attack", 0.7f, 60.0f, -80.0f));
    clips.push_back(swingArm("throw", 0.8f, 150.0f, -40.0f));
    clips.push_back(SampleClip("stun", false, 1.5f, bones, HIPS, [&](float t, R& r, glm::vec3& o) {
        const float w = std::sin(t * 10.0f);
        r[HEAD] = Rz(15.0f * w);
        r[SPINE] = Rx(20.0f) * Rz(5.0f * w);
        r[UPPER_ARM_L] = Rz(50.0f + 10.0f * w);
        r[UPPER_ARM_R] = Rz(-50.0f + 10.0f * w);
        legs(r, 10.0f, 2.0f);
        o.y = -0.08f;
    }));
    clips.push_back(SampleClip("standup", false, 1.2f, bones, HIPS, [&](float t, R& r, glm::vec3& o) {
        const float u = std::min(1.0f, t / 1.0f);
        r[HIPS] = Rx(-80.0f * (1.0f - u));
        legs(r, -40.0f * (1.0f - u), 2.0f);
        r[UPPER_ARM_L] = Rx(-60.0f * (1.0f - u));
        r[UPPER_ARM_R] = Rx(-60.0f * (1.0f - u));
        o.y = -0.7f * (1.0f - u);
    }));
    clips.push_back(SampleClip("death", false, 1.0f, bones, HIPS, [&](float t, R& r, glm::vec3& o) {
        const float u = std::min(1.0f, t / 0.8f);
        r[HIPS] = Rx(-85.0f * u * u);
        r[UPPER_ARM_L] = Rz(70.0f * u);
        r[UPPER_ARM_R] = Rz(-70.0f * u);
        r[HEAD] = Rx(-20.0f * u);
        legs(r, -10.0f * u, 1.0f);
        o.y = -0.72f * u * u;
        o.z = -0.2f * u;
    }));
    clips.push_back(SampleClip("emote_hi", false, 1.4f, bones, HIPS, [&](float t, R& r, glm::vec3&) {
        const float up = std::min(1.0f, std::min(t / 0.25f, (1.4f - t) / 0.25f));
        r[UPPER_ARM_R] = Rz(-160.0f * up);
        r[FORE_ARM_R] = Rz(25.0f * std::sin(t * 14.0f) * up);
        r[HEAD] = Rz(-8.0f * up);
    }));
    // Six dances, one per "RandIdx": the same sway with its own tempo, arms, turn and bounce.
    struct Dance {
        float tempo, arms, hips, knees, bounce;
    };
    const Dance dances[] = {{2.0f, 140.0f, 20.0f, 15.0f, 0.05f}, {3.0f, 90.0f, 35.0f, 25.0f, 0.10f},
                            {1.5f, 170.0f, 10.0f, 10.0f, 0.03f}, {2.5f, 45.0f, 45.0f, 30.0f, 0.12f},
                            {4.0f, 120.0f, 15.0f, 35.0f, 0.15f}, {1.0f, 160.0f, 60.0f, 5.0f, 0.02f}};
    for (int i = 0; i < 6; ++i) {
        const Dance d = dances[i];
        const std::string name = i == 0 ? "emote_dance" : "emote_dance_" + std::to_string(i);
        clips.push_back(SampleClip(name, false, 2.0f, bones, HIPS, [=](float t, R& r, glm::vec3& o) {
            const float s = std::sin(t * PI2 * d.tempo);
            r[HIPS] = Ry(d.hips * s);
            r[CHEST] = Rz(10.0f * s);
            r[UPPER_ARM_L] = Rz(d.arms + 20.0f * s);
            r[UPPER_ARM_R] = Rz(-d.arms + 20.0f * s);
            r[FORE_ARM_L] = r[FORE_ARM_R] = Rx(-30.0f);
            legs(r, d.knees * s, 1.5f);
            o.y = d.bounce * std::abs(s);
        }));
    }
    // The idle a standing character plays now and then: a look around and a stretch.
    clips.push_back(SampleClip("idle_look", false, 2.4f, bones, HIPS, [&](float t, R& r, glm::vec3&) {
        const float u = std::sin(std::min(1.0f, t / 2.4f) * glm::pi<float>());
        r[HEAD] = Ry(55.0f * std::sin(t / 2.4f * PI2)) * Rx(-10.0f * u);
        r[CHEST] = Ry(15.0f * std::sin(t / 2.4f * PI2));
        r[UPPER_ARM_L] = Rz(30.0f * u);
        r[UPPER_ARM_R] = Rz(-30.0f * u);
    }));
    return clips;
}

void Limb(MeshBuilder& m, uint8_t bone, glm::vec3 top, float length, glm::vec2 size, glm::vec3 colour) {
    m.bone = bone;
    m.Box(top - glm::vec3(0, length * 0.5f, 0), glm::vec3(size.x, length, size.y), colour);
}

// Builds one skin from boxes in model space at the rest pose. m.bone is a running setting for the
// boxes that follow, so it must be set before the first box of each part and again after a detour
// to another bone.
MeshBuilder SkinMesh(int index, const HumanSkin& s) {
    char name[16];
    std::snprintf(name, sizeof name, "skin_%02d", index);
    MeshBuilder m(name);
    const float shoulder = s.female ? 0.34f : 0.38f;
    // Legs and feet.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 0.1f : -0.1f;
        const uint8_t thigh = side == 0 ? THIGH_L : THIGH_R;
        Limb(m, thigh, {x, 0.80f, 0}, 0.42f, {0.14f, 0.15f}, s.legsBare ? s.skin : s.pants);
        Limb(m, static_cast<uint8_t>(thigh + 1), {x, 0.40f, 0}, 0.38f, {0.12f, 0.13f},
             s.shinsBare ? s.skin : s.pants);
        m.bone = static_cast<uint8_t>(thigh + 2);
        m.Box({x, 0.04f, 0.04f}, {0.13f, 0.08f, 0.24f}, s.shoes);
    }
    // Trunk, with the pattern on the chest.
    m.bone = HIPS;
    m.Box({0, 0.86f, 0}, {0.34f, 0.18f, 0.2f}, s.pants);
    m.bone = SPINE;
    m.Box({0, 1.06f, 0}, {0.31f, 0.22f, 0.19f}, s.pattern == Pattern::Bare ? s.skin : s.shirt);
    m.bone = CHEST;
    const glm::vec3 chestC(0, 1.29f, 0), chestS(shoulder, 0.26f, 0.21f);
    switch (s.pattern) {
    case Pattern::Stripes:
        for (int i = 0; i < 4; ++i)
            m.Box({0, 1.195f + 0.065f * static_cast<float>(i), 0}, {shoulder, 0.065f, 0.21f},
                  i % 2 ? s.accent : s.shirt);
        break;
    case Pattern::Bare:
        m.Box(chestC, chestS, s.skin);
        break;
    default:
        m.Box(chestC, chestS, s.shirt);
        break;
    }
    // The panels are split at the waist so that each follows its own bone, and they sit slightly
    // in front: 0.115 against 0.105 for the chest.
    if (s.pattern == Pattern::Vest) {
        m.Box({0, 1.25f, 0.1f}, {shoulder * 0.55f, 0.32f, 0.03f}, s.accent);
        m.bone = SPINE;
        m.Box({0, 1.06f, 0.1f}, {shoulder * 0.5f, 0.2f, 0.02f}, s.accent);
    }
    if (s.pattern == Pattern::Badge) m.Box({0.08f, 1.32f, 0.11f}, {0.08f, 0.08f, 0.02f}, s.accent);
    if (s.pattern == Pattern::Spots) {
        for (int i = 0; i < 5; ++i)
            m.Box({-0.12f + 0.06f * static_cast<float>(i), 1.22f + 0.05f * static_cast<float>(i % 3), 0.108f},
                  {0.05f, 0.05f, 0.01f}, s.accent);
    }
    if (s.pattern == Pattern::Belt || s.pattern == Pattern::Trim) {
        m.bone = HIPS;
        m.Box({0, 0.95f, 0}, {0.35f, 0.06f, 0.21f}, s.accent);
    }
    if (s.pattern == Pattern::Trim) {
        m.bone = CHEST;
        m.Box({0, 1.41f, 0}, {shoulder + 0.01f, 0.04f, 0.22f}, s.accent);
    }
    if (s.cape) {
        m.bone = CHEST;
        m.Box({0, 1.0f, -0.13f}, {shoulder + 0.04f, 0.75f, 0.03f}, s.accent);
    }
    // Arms.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? (shoulder * 0.5f + 0.04f) : -(shoulder * 0.5f + 0.04f);
        const uint8_t upper = side == 0 ? UPPER_ARM_L : UPPER_ARM_R;
        Limb(m, upper, {x, 1.40f, 0}, 0.29f, {0.1f, 0.11f}, s.armsBare ? s.skin : s.shirt);
        Limb(m, static_cast<uint8_t>(upper + 1), {x, 1.11f, 0}, 0.25f, {0.09f, 0.1f},
             s.armsBare || s.shortSleeves ? s.skin : s.shirt);
        m.bone = static_cast<uint8_t>(upper + 2);
        m.Box({x, 0.81f, 0.0f}, {0.085f, 0.1f, 0.1f}, s.gloves ? s.accent : s.skin);
    }
    // Head, face and hair.
    m.bone = NECK;
    m.Box({0, 1.46f, 0}, {0.1f, 0.08f, 0.1f}, s.skin);
    m.bone = HEAD;
    m.Box({0, 1.62f, 0}, {0.24f, 0.26f, 0.24f}, s.skin);
    m.Box({0.055f, 1.64f, 0.121f}, {0.04f, 0.05f, 0.01f}, s.eyes);
    m.Box({-0.055f, 1.64f, 0.121f}, {0.04f, 0.05f, 0.01f}, s.eyes);
    if (s.eyePatch) {
        // The front lies at 0.129, just ahead of the eye's 0.126, so the patch covers it.
        m.Box({-0.055f, 1.64f, 0.123f}, {0.07f, 0.07f, 0.012f}, {0.05f, 0.05f, 0.05f});
        m.Box({0, 1.68f, 0.0f}, {0.25f, 0.02f, 0.25f}, {0.05f, 0.05f, 0.05f});
    }
    if (s.beard) m.Box({0, 1.52f, 0.11f}, {0.22f, 0.14f, 0.06f}, s.hair);
    if (s.longHair) {
        m.Box({0, 1.58f, -0.11f}, {0.26f, 0.36f, 0.06f}, s.hair);
    }
    // These hats either enclose the head or need it bare, so the hair slab is left out.
    if (s.hat != Hat::Hood && s.hat != Hat::Space && s.hat != Hat::Knight && s.hat != Hat::Bald)
        m.Box({0, 1.755f, -0.01f}, {0.25f, 0.04f, 0.25f}, s.hair);
    AddHat(m, s);
    m.bone = HEAD;
    return m;
}
} // namespace

GlbContent HumanModel() {
    GlbContent out;
    out.bones = HumanBones();
    out.clips = HumanClips(out.bones);
    const auto& skins = HumanSkins();
    // The position in HumanSkins becomes the number in the mesh name, so reordering the skins
    // renames the meshes.
    for (size_t i = 0; i < skins.size(); ++i)
        out.meshes.push_back(SkinMesh(static_cast<int>(i), skins[i]));
    return out;
}

} // namespace moorwake::tools
