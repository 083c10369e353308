// What the renderer draws in one frame, as plain values built from the World: it never reads game objects.
#pragma once

#include "engine/render/Layers.h"
#include "engine/render/ScreenFit.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace moorwake::engine::render {

// An index into the renderer's meshes; 0 is never a mesh.
using MeshHandle = uint32_t;

enum class CameraTarget {
    Scene,   // the scene texture at the quality's render size, shown fitted to the screen
    Minimap, // the square minimap texture
    Preview, // the preview texture of the size the caller sets (pictures the UI shows, like skin previews)
};

struct Fog {
    bool enabled = false;
    glm::vec3 colour{0.83f};
    float start = 0.0f; // distances from the camera in scene units, linear in between
    float end = 100.0f;
};

struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // looks along its +z, up along +y
    bool orthographic = false;
    float fovY = 60.0f;      // degrees
    float orthoSize = 10.0f; // half the view's height in scene units
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    ViewportRect viewport; // of the target
    uint32_t cullingMask = 0xffffffffU;
    std::array<float, LAYER_COUNT> layerCullDistances{}; // 0: the far plane
    Fog fog;
    bool drawSky = true; // the sky gradient behind everything; off: clear to clearColour
    glm::vec3 clearColour{0.0f};
    CameraTarget target = CameraTarget::Scene;
};

struct DrawItem {
    MeshHandle mesh = 0;
    glm::mat4 model{1.0f};
    int layer = 0;
    glm::vec4 tint{1.0f}; // multiplies the vertex colours; alpha below 1 draws blended after the opaque world
    uint32_t paletteOffset = 0; // first bone matrix in DrawList::palettes, for a skinned mesh
    uint32_t paletteCount = 0;
    bool unlit = false; // icons: flat colour, no light and no fog
    bool castsShadow = true;
    // A coarser mesh drawn instead of `mesh` when the item is farther than `farDistance` from the camera.
    MeshHandle farMesh = 0;
    float farDistance = 0.0f;
};

// Many copies of one mesh (trees, rocks) drawn with one call per camera.
struct InstanceBatch {
    MeshHandle mesh = 0;
    int layer = 0;
    glm::vec4 tint{1.0f};
    std::vector<glm::mat4> models;
};

struct Light {
    glm::vec3 direction{-0.4f, -1.0f, 0.3f}; // the way the light travels
    glm::vec3 colour{0.80f, 0.77f, 0.70f};
    float intensity = 1.0f;
    glm::vec3 ambient{1.0f}; // the ambient sky colour
    float ambientStrength = 0.46f;
    glm::vec3 skyTop{0.38f, 0.62f, 0.92f};
    glm::vec3 skyHorizon{0.80f, 0.88f, 0.95f};
};

// One blended water surface over a rectangle (the sea, a pond).
struct Water {
    bool enabled = false;
    float height = 0.0f;
    glm::vec4 bounds{-500.0f, -500.0f, 500.0f, 500.0f}; // minX, minZ, maxX, maxZ
    glm::vec4 colour{0.22f, 0.52f, 0.72f, 0.72f};
    int layer = 3; // "Water"
    // Drawn with the opaque world, unblended and writing depth: open sea with no floor worth seeing
    // through, which saves a blend over much of the screen.
    bool opaque = false;
};

// A spray of particles from one point; the renderer moves them from `age`, so a burst needs no state.
struct ParticleBurst {
    glm::vec3 origin{0.0f};
    glm::vec4 colour{1.0f, 0.7f, 0.2f, 1.0f};
    float age = 0.0f;      // seconds since the burst began
    float lifetime = 1.5f; // each particle's life
    int count = 100;
    float speed = 4.0f;
    float size = 0.25f; // scene units
    float gravity = -6.0f;
    uint32_t seed = 1;
    int layer = 19; // "Effect"
};

struct DrawList {
    std::vector<CameraView> cameras; // drawn in order; minimap cameras before the scene's
    std::vector<DrawItem> items;
    std::vector<glm::mat4> palettes;
    std::vector<InstanceBatch> batches;
    std::vector<ParticleBurst> particles;
    Light light;
    std::vector<Water> water; // the sea first, then ponds
    // The world point shadows are centred on (usually what the main camera follows) and their reach.
    glm::vec3 shadowFocus{0.0f};
    float shadowRadius = 40.0f;

    void Clear();
};

} // namespace moorwake::engine::render
