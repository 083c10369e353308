// What one pass (a camera or the light) needs while drawing: its matrices, culling and lighting uniforms.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/GpuMeshes.h"
#include "engine/render/Renderer.h"

#include <array>

namespace moorwake::engine::render {

struct PassLighting {
    glm::vec3 toLight;
    glm::vec3 lightColour; // times intensity
    glm::vec3 ambient;     // times strength
    glm::vec3 fog;         // start, end, 1 when on
    glm::vec3 fogColour;
};

struct Renderer::Pass {
    Pass(const glm::mat4& viewProj, glm::vec3 eye, uint32_t mask, const PassLighting* lighting,
         const std::array<float, LAYER_COUNT>* distances = nullptr);

    // The layer is in the mask, the object is within its layer's distance, and its sphere meets the frustum.
    bool Visible(int layer, const GpuMesh& mesh, const glm::mat4& model, FrameStats& stats) const;
    // Copies the batch's visible models into `out`; their count.
    GLsizei CullInstances(const InstanceBatch& batch, const GpuMesh& mesh, std::vector<glm::mat4>& out,
                          FrameStats& stats) const;
    bool LayerOn(int layer) const { return layer >= 0 && layer < LAYER_COUNT && (mask >> layer & 1U) != 0; }

    glm::mat4 viewProj;
    glm::vec3 eye;
    uint32_t mask;
    const PassLighting* lighting;
    const std::array<float, LAYER_COUNT>* distances;
    std::array<glm::vec4, 6> planes;
    int current = -1; // the program in use
};

bool PaletteFits(const DrawList& list, const DrawItem& item, int maxBones);
void UploadInstances(const RenderGl& gl, GLuint buffer, const std::vector<glm::mat4>& models);
glm::mat4 ViewMatrix(const CameraView& camera);
glm::mat4 ProjectionMatrix(const CameraView& camera, float aspect);

} // namespace moorwake::engine::render
