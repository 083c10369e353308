// The T-Rex: a 16-bone skeleton (legs, tail, neck, head and jaw) and its clips.
#include "Rigs.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace moorwake::tools {

namespace {
// Builds the T-Rex as boxes bound to a skeleton and moves it with clips computed from sines and
// ramps. The enum values double as indices into the bone list and the rotations handed to each
// pose, and as the bone number stored in vertices, so TrexBones must list its entries in the same
// order. TrexModel makes the bones first because the clips need them for their keys. A pose sets
// just the bones it moves; SampleClip starts the others at identity.
enum Bone : uint8_t {
    PELVIS,
    BODY,
    NECK,
    HEAD,
    JAW,
    TAIL1,
    TAIL2,
    TAIL3,
    THIGH_L,
    SHIN_L,
    FOOT_L,
    THIGH_R,
    SHIN_R,
    FOOT_R,
    ARM_L,
    ARM_R
};

// Offsets are relative to the parent and add up: pelvis, body, neck and head give (0, 3.2, 1.9),
// inside the head box that TrexMesh places in model space. Moving a joint here means moving its
// boxes there.
std::vector<RigBone> TrexBones() {
    return {
        {"pelvis", -1, {0, 2.0f, 0}},           {"body", PELVIS, {0, 0.3f, 0.5f}},
        {"neck", BODY, {0, 0.5f, 0.9f}},        {"head", NECK, {0, 0.4f, 0.5f}},
        {"jaw", HEAD, {0, -0.15f, 0.15f}},      {"tail1", PELVIS, {0, 0.1f, -0.8f}},
        {"tail2", TAIL1, {0, -0.1f, -1.0f}},    {"tail3", TAIL2, {0, -0.1f, -1.0f}},
        {"thigh_l", PELVIS, {0.45f, -0.1f, 0}}, {"shin_l", THIGH_L, {0, -0.9f, 0.1f}},
        {"foot_l", SHIN_L, {0, -0.9f, -0.1f}},  {"thigh_r", PELVIS, {-0.45f, -0.1f, 0}},
        {"shin_r", THIGH_R, {0, -0.9f, 0.1f}},  {"foot_r", SHIN_R, {0, -0.9f, -0.1f}},
        {"arm_l", BODY, {0.4f, -0.1f, 0.6f}},   {"arm_r", BODY, {-0.4f, -0.1f, 0.6f}},
    };
}

MeshBuilder TrexMesh() {
    MeshBuilder m("trex");
    const glm::vec3 skin{0.46f, 0.64f, 0.26f}, belly{0.86f, 0.80f, 0.52f}, dark{0.30f, 0.44f, 0.17f};
    const glm::vec3 teeth{0.97f, 0.96f, 0.9f}, eye{0.95f, 0.75f, 0.1f};
    m.bone = PELVIS;
    m.Box({0, 2.05f, 0}, {1.1f, 1.0f, 1.2f}, skin);
    m.bone = BODY;
    m.Box({0, 2.35f, 0.8f}, {1.2f, 1.2f, 1.3f}, skin);
    m.Box({0, 2.0f, 0.95f}, {0.9f, 0.5f, 1.0f}, belly);
    for (int i = 0; i < 4; ++i)
        m.Box({0, 2.98f, 0.2f + 0.4f * static_cast<float>(i)}, {0.12f, 0.12f, 0.25f}, dark);
    m.bone = NECK;
    m.Box({0, 3.0f, 1.55f}, {0.7f, 0.8f, 0.7f}, skin);
    m.bone = HEAD;
    m.Box({0, 3.3f, 2.2f}, {0.8f, 0.6f, 1.2f}, skin);
    m.Box({0, 3.62f, 2.0f}, {0.6f, 0.1f, 0.6f}, dark);
    m.Box({0.36f, 3.42f, 2.2f}, {0.1f, 0.14f, 0.14f}, eye);
    m.Box({-0.36f, 3.42f, 2.2f}, {0.1f, 0.14f, 0.14f}, eye);
    for (int i = 0; i < 4; ++i) {
        const float z = 2.35f + 0.12f * static_cast<float>(i);
        m.Box({0.33f, 3.0f, z}, {0.06f, 0.1f, 0.05f}, teeth);
        m.Box({-0.33f, 3.0f, z}, {0.06f, 0.1f, 0.05f}, teeth);
    }
    m.bone = JAW;
    m.Box({0, 2.88f, 2.2f}, {0.7f, 0.2f, 1.0f}, belly);
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 0.45f : -0.45f;
        const uint8_t thigh = side == 0 ? THIGH_L : THIGH_R;
        m.bone = thigh;
        m.Box({x * 1.1f, 1.55f, 0.0f}, {0.45f, 1.1f, 0.75f}, skin);
        // Adding 1 and 2 reaches shin and foot, which works only while the enum keeps thigh, shin,
        // foot in a row on both sides.
        m.bone = static_cast<uint8_t>(thigh + 1);
        m.Box({x * 1.1f, 0.6f, 0.05f}, {0.3f, 0.9f, 0.35f}, skin);
        m.bone = static_cast<uint8_t>(thigh + 2);
        m.Box({x * 1.1f, 0.08f, 0.2f}, {0.4f, 0.16f, 0.7f}, dark);
        m.bone = side == 0 ? ARM_L : ARM_R;
        m.Box({x, 2.0f, 1.5f}, {0.12f, 0.4f, 0.12f}, skin);
    }
    // Neighbouring tail boxes overlap by 0.1 around the joints at z = -1.8 and -2.8, which helps
    // hide the seam when the tail bends.
    m.bone = TAIL1;
    m.Box({0, 2.15f, -1.3f}, {0.8f, 0.7f, 1.1f}, skin);
    m.bone = TAIL2;
    m.Box({0, 2.05f, -2.3f}, {0.55f, 0.5f, 1.1f}, skin);
    m.bone = TAIL3;
    m.Box({0, 1.95f, -3.3f}, {0.3f, 0.3f, 1.1f}, skin);
    return m;
}

std::vector<ClipSpec> TrexClips(const std::vector<RigBone>& bones) {
    using R = std::vector<glm::quat>;
    const float PI2 = glm::two_pi<float>();
    auto tail = [](R& r, float s) {
        r[TAIL1] = Ry(8.0f * s);
        r[TAIL2] = Ry(12.0f * s);
        r[TAIL3] = Ry(16.0f * s);
    };
    auto legs = [](R& r, float swing) {
        r[THIGH_L] = Rx(-swing);
        r[THIGH_R] = Rx(swing);
        r[SHIN_L] = Rx(std::max(0.0f, swing) * 1.2f);
        r[SHIN_R] = Rx(std::max(0.0f, -swing) * 1.2f);
    };
    std::vector<ClipSpec> clips;
    clips.push_back(SampleClip("idle", true, 3.0f, bones, PELVIS, [&](float t, R& r, glm::vec3& o) {
        const float s = std::sin(t / 3.0f * PI2);
        tail(r, s);
        r[NECK] = Rx(4.0f * s);
        r[HEAD] = Ry(10.0f * std::sin(t / 3.0f * PI2 * 0.5f));
        o.y = 0.03f * s;
    }));
    clips.push_back(SampleClip("walk", true, 1.4f, bones, PELVIS, [&](float t, R& r, glm::vec3& o) {
        const float s = std::sin(t / 1.4f * PI2);
        legs(r, 25.0f * s);
        tail(r, s);
        r[NECK] = Rx(-5.0f * s);
        o.y = 0.08f * std::abs(std::cos(t / 1.4f * PI2));
    }));
    clips.push_back(SampleClip("run", true, 0.8f, bones, PELVIS, [&](float t, R& r, glm::vec3& o) {
        const float s = std::sin(t / 0.8f * PI2);
        legs(r, 40.0f * s);
        tail(r, 0.6f * s);
        r[BODY] = Rx(8.0f);
        r[NECK] = Rx(10.0f - 6.0f * s);
        o.y = 0.15f * std::abs(std::cos(t / 0.8f * PI2)) - 0.1f;
    }));
    auto bite = [&](const char* name, float duration, float dip) {
        return SampleClip(name, false, duration, bones, PELVIS, [=](float t, R& r, glm::vec3&) {
            const float u = t / duration;
            const float lunge = std::sin(std::min(1.0f, u) * glm::pi<float>());
            r[NECK] = Rx(dip * lunge);
            r[HEAD] = Rx(10.0f * lunge);
            r[JAW] = Rx(35.0f * std::max(0.0f, std::sin(u * glm::pi<float>() * 3.0f)));
            r[BODY] = Rx(8.0f * lunge);
        });
    };
    clips.push_back(bite("attack", 1.2f, 25.0f));
    clips.push_back(bite("eat", 2.0f, 45.0f));
    clips.push_back(SampleClip("roar", false, 2.0f, bones, PELVIS, [&](float t, R& r, glm::vec3&) {
        const float up = std::min(1.0f, std::min(t / 0.3f, (2.0f - t) / 0.3f));
        r[NECK] = Rx(-30.0f * up);
        r[HEAD] = Rx(-15.0f * up) * Ry(6.0f * std::sin(t * 20.0f) * up);
        r[JAW] = Rx(45.0f * up);
        r[ARM_L] = r[ARM_R] = Rx(-40.0f * up);
    }));
    clips.push_back(SampleClip("stun", false, 2.0f, bones, PELVIS, [&](float t, R& r, glm::vec3& o) {
        const float w = std::sin(t * 8.0f);
        r[NECK] = Rx(25.0f) * Rz(10.0f * w);
        r[HEAD] = Rz(12.0f * w);
        tail(r, 0.3f * w);
        o.y = -0.2f;
    }));
    clips.push_back(SampleClip("death", false, 1.5f, bones, PELVIS, [&](float t, R& r, glm::vec3& o) {
        const float u = std::min(1.0f, t / 1.2f);
        r[PELVIS] = Rz(85.0f * u * u);
        legs(r, 15.0f * u);
        r[JAW] = Rx(30.0f * u);
        o.y = -1.3f * u * u;
    }));
    clips.push_back(SampleClip("standup", false, 1.5f, bones, PELVIS, [&](float t, R& r, glm::vec3& o) {
        const float u = 1.0f - std::min(1.0f, t / 1.2f);
        r[PELVIS] = Rz(85.0f * u * u);
        o.y = -1.3f * u * u;
    }));
    // The idle it plays now and then: it sniffs the air, head high, and swings its tail.
    clips.push_back(SampleClip("idle_look", false, 3.0f, bones, PELVIS, [&](float t, R& r, glm::vec3&) {
        const float u = std::sin(std::min(1.0f, t / 3.0f) * glm::pi<float>());
        tail(r, 1.5f * std::sin(t * 3.0f));
        r[NECK] = Rx(-25.0f * u);
        r[HEAD] = Ry(35.0f * std::sin(t / 3.0f * PI2)) * Rx(-10.0f * u);
        r[JAW] = Rx(12.0f * u * std::max(0.0f, std::sin(t * 6.0f)));
    }));
    return clips;
}
} // namespace

GlbContent TrexModel() {
    GlbContent out;
    out.bones = TrexBones();
    out.clips = TrexClips(out.bones);
    out.meshes.push_back(TrexMesh());
    return out;
}

// A positive angle takes +y towards +z, so an upright neck tips forward and a hanging leg swings
// back.
glm::quat Rx(float d) {
    return glm::angleAxis(glm::radians(d), glm::vec3(1, 0, 0));
}
glm::quat Ry(float d) {
    return glm::angleAxis(glm::radians(d), glm::vec3(0, 1, 0));
}
glm::quat Rz(float d) {
    return glm::angleAxis(glm::radians(d), glm::vec3(0, 0, 1));
}

} // namespace moorwake::tools
