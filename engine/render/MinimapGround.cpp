// The minimap camera: its ground comes from a picture of the whole island drawn once, its icons anew.
#include "engine/render/RenderPass.h"

#include <algorithm>
#include <cstring>

namespace moorwake::engine::render {

namespace {
constexpr int GROUND_SIZE = 1024; // pixels of the whole island's picture: finer than the minimap shows it

uint64_t Mix(uint64_t hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ULL;
    return hash;
}

// What the ground picture depends on; a change of any of it draws the picture again.
uint64_t GroundKey(const DrawList& list, const CameraView& camera, int groundLayer) {
    uint64_t hash = 1469598103934665603ULL;
    hash = Mix(hash, &camera.clearColour, sizeof(camera.clearColour));
    hash = Mix(hash, &camera.rotation, sizeof(camera.rotation));
    for (const DrawItem& item : list.items) {
        if (item.layer != groundLayer) continue;
        hash = Mix(hash, &item.mesh, sizeof(item.mesh));
        hash = Mix(hash, &item.tint, sizeof(item.tint));
        hash = Mix(hash, &item.model, sizeof(item.model));
    }
    return hash;
}
} // namespace

void Renderer::MinimapPass(const DrawList& list, const CameraView& camera, float time) {
    const int groundLayer = LayerIndex("MinimapOnly");
    const uint32_t groundBit = 1U << static_cast<uint32_t>(groundLayer);
    if (!minimapGroundCache || (camera.cullingMask & groundBit) == 0 || !camera.orthographic) {
        CameraPass(list, camera, time);
        return;
    }
    const uint64_t key = GroundKey(list, camera, groundLayer);
    if (!groundReady || key != groundKey) {
        // The ground's extent on the ground plane, from its meshes' bounding spheres.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (const DrawItem& item : list.items) {
            const GpuMesh* mesh = item.layer == groundLayer ? meshes.Mesh(item.mesh) : nullptr;
            if (mesh == nullptr) continue;
            const glm::vec3 c = glm::vec3(item.model * glm::vec4(mesh->centre, 1.0f));
            lo = glm::min(lo, glm::vec2(c.x, c.z) - mesh->radius);
            hi = glm::max(hi, glm::vec2(c.x, c.z) + mesh->radius);
        }
        if (lo.x > hi.x) { // no ground to draw
            CameraPass(list, camera, time);
            return;
        }
        CameraView whole = camera;
        const glm::vec2 middle = (lo + hi) * 0.5f;
        whole.position = glm::vec3(middle.x, camera.position.y, middle.y);
        whole.orthoSize = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f;
        whole.viewport = ViewportRect{};
        whole.cullingMask = groundBit;
        if (minimapGround.Width() != GROUND_SIZE) minimapGround.Resize(GROUND_SIZE, GROUND_SIZE);
        CameraPass(list, whole, time, &minimapGround);
        groundViewProj = ProjectionMatrix(whole, 1.0f) * ViewMatrix(whole);
        groundKey = key;
        groundReady = true;
        ++groundDraws;
    }
    CameraView icons = camera;
    icons.cullingMask &= ~groundBit;
    blitGroundNext = true;
    CameraPass(list, icons, time);
}

// The minimap viewport's corners are found in the ground picture through both cameras' matrices, so
// the copy follows the minimap camera's place, size and turn; what lies past the island keeps the clear.
void Renderer::BlitGround(const CameraView& camera, int x, int y, int w, int h) {
    const glm::mat4 toWorld = glm::inverse(
        ProjectionMatrix(camera, static_cast<float>(w) / static_cast<float>(h)) * ViewMatrix(camera));
    auto groundPixel = [&](float ndcX, float ndcY) {
        const glm::vec4 world = toWorld * glm::vec4(ndcX, ndcY, 0.0f, 1.0f);
        const glm::vec4 clip = groundViewProj * (world / world.w);
        return (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * static_cast<float>(GROUND_SIZE);
    };
    const glm::vec2 s0 = groundPixel(-1.0f, -1.0f), s1 = groundPixel(1.0f, 1.0f);
    const glm::vec2 d0(static_cast<float>(x), static_cast<float>(y));
    const glm::vec2 d1(static_cast<float>(x + w), static_cast<float>(y + h));
    // The share of the viewport, per axis, whose source lies inside the picture.
    glm::vec2 t0(0.0f), t1(1.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float span = s1[axis] - s0[axis];
        if (std::abs(span) < 1e-6f) return;
        const float a = (0.0f - s0[axis]) / span, b = (static_cast<float>(GROUND_SIZE) - s0[axis]) / span;
        t0[axis] = std::max(0.0f, std::min(a, b));
        t1[axis] = std::min(1.0f, std::max(a, b));
        if (t0[axis] >= t1[axis]) return;
    }
    const glm::vec2 src0 = s0 + (s1 - s0) * t0, src1 = s0 + (s1 - s0) * t1;
    const glm::vec2 dst0 = d0 + (d1 - d0) * t0, dst1 = d0 + (d1 - d0) * t1;
    auto px = [](float v) { return static_cast<GLint>(std::lround(v)); };
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, minimapGround.Framebuffer());
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, minimap.Framebuffer());
    gl.BlitFramebuffer(px(src0.x), px(src0.y), px(src1.x), px(src1.y), px(dst0.x), px(dst0.y), px(dst1.x),
                       px(dst1.y), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    ++stats.drawCalls;
}

} // namespace moorwake::engine::render
