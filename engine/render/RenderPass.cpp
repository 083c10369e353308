// Culling by layer mask, per-layer distance and frustum; camera matrices.
#include "engine/render/RenderPass.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace moorwake::engine::render {

// A pass takes its six frustum planes from the view-projection matrix once, then tests bounding
// spheres against them for single items and for instance batches alike. The pointers to lighting
// and distances are kept, not copied, so both must outlive the pass. The free functions supply the
// camera matrices, palette checks and instance uploads used around it.
Renderer::Pass::Pass(const glm::mat4& vp, glm::vec3 e, uint32_t m, const PassLighting* l,
                     const std::array<float, LAYER_COUNT>* d)
    : viewProj(vp), eye(e), mask(m), lighting(l), distances(d) {
    // glm indexes columns, so after transposing, t[i] is row i as the plane sums need.
    const glm::mat4 t = glm::transpose(vp);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Unit normals make the plane test a true distance, comparable with the radius.
    for (glm::vec4& p : planes)
        p /= glm::length(glm::vec3(p));
}

namespace {
// The longest axis keeps the sphere around the mesh under uneven scale: scales 1, 3, 2 give 3.
float MaxScale(const glm::mat4& m) {
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}
} // namespace

bool Renderer::Pass::Visible(int layer, const GpuMesh& mesh, const glm::mat4& model,
                             FrameStats& stats) const {
    if (!LayerOn(layer)) return false;
    if (distances != nullptr) {
        const float limit = (*distances)[static_cast<size_t>(layer)];
        // Measured to the object's origin, not to its sphere's edge.
        if (limit > 0.0f && glm::length(glm::vec3(model[3]) - eye) > limit) {
            ++stats.culled;
            return false;
        }
    }
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.centre, 1.0f));
    const float radius = mesh.radius * MaxScale(model);
    for (const glm::vec4& p : planes) {
        // Culled only when wholly outside one plane; a sphere near a frustum corner may still
        // pass.
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) {
            ++stats.culled;
            return false;
        }
    }
    return true;
}

GLsizei Renderer::Pass::CullInstances(const InstanceBatch& batch, const GpuMesh& mesh,
                                      std::vector<glm::mat4>& out, FrameStats& stats) const {
    out.clear();
    if (!LayerOn(batch.layer)) return 0;
    for (const glm::mat4& model : batch.models) {
        if (Visible(batch.layer, mesh, model, stats)) out.push_back(model);
    }
    return static_cast<GLsizei>(out.size());
}

bool PaletteFits(const DrawList& list, const DrawItem& item, int maxBones) {
    // Widened before adding, so a large offset can't wrap around and seem to fit.
    return item.paletteCount <= static_cast<uint32_t>(maxBones) &&
           static_cast<size_t>(item.paletteOffset) + item.paletteCount <= list.palettes.size();
}

void UploadInstances(const RenderGl& gl, GLuint buffer, const std::vector<glm::mat4>& models) {
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)), models.data(),
                  GL_STREAM_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

glm::mat4 ViewMatrix(const CameraView& c) {
    // Cameras look along their local +Z, whereas GL view space looks along -Z; lookAt makes the
    // turn.
    const glm::vec3 forward = c.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = c.rotation * glm::vec3(0, 1, 0);
    return glm::lookAt(c.position, c.position + forward, up);
}

glm::mat4 ProjectionMatrix(const CameraView& c, float aspect) {
    if (c.orthographic) {
        const float h = c.orthoSize, w = c.orthoSize * aspect;
        return glm::ortho(-w, w, -h, h, c.nearPlane, c.farPlane);
    }
    return glm::perspective(glm::radians(c.fovY), aspect, c.nearPlane, c.farPlane);
}

} // namespace moorwake::engine::render
