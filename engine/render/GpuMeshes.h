// Meshes uploaded to the GPU, each with its bounding sphere for culling, found by handle or by name.
#pragma once

#include "engine/anim/MeshData.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshStore.h"
#include "engine/render/RenderGl.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace moorwake::engine::render {

struct GpuMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    bool skinned = false;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

class GpuMeshes final : public MeshStore {
  public:
    explicit GpuMeshes(const RenderGl& gl);
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    // Uploads a mesh under its name (a later mesh of the same name replaces the look-up, not the first mesh).
    MeshHandle Add(const anim::MeshData& mesh) override;
    // 0 when no mesh has that name.
    MeshHandle Find(std::string_view name) const override;
    // Null for 0 or an unknown handle.
    const GpuMesh* Mesh(MeshHandle handle) const;
    // The buffer every mesh's instance attributes read from; filled before each instanced draw.
    GLuint InstanceBuffer() const { return instanceBuffer; }

  private:
    const RenderGl& gl;
    GLuint instanceBuffer = 0;
    std::vector<GpuMesh> meshes;
    std::unordered_map<std::string, MeshHandle> byName;
};

} // namespace moorwake::engine::render
