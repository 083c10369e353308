// Interleaved vertex buffers (position, normal, colour, joints, weights; 36 bytes) and their vertex arrays.
#include "engine/render/GpuMeshes.h"

#include <algorithm>
#include <cstddef>

namespace moorwake::engine::render {

namespace {
// Packs mesh data into one interleaved buffer per mesh and records its layout in a vertex array,
// so a draw needs only that array bound. Add uploads and returns an index into a list that only
// grows, so handles stay valid for the life of the object; Find and Mesh lead from a name to a
// handle and on to the buffers. Every vertex array also points at one shared instance buffer,
// whose contents the drawing code replaces between draws.
struct PackedVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::u8vec4 colour;
    glm::u8vec4 joints;
    glm::u8vec4 weights;
};

// Maps 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5 + 0.5 = 128. Clamping first keeps
// values outside the range from wrapping in the byte.
glm::u8vec4 Bytes(glm::vec4 v) {
    return glm::u8vec4(glm::clamp(v, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f);
}

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}
} // namespace

GpuMeshes::GpuMeshes(const RenderGl& g) : gl(g) {
    gl.GenBuffers(1, &instanceBuffer);
    // One matrix so that a plain draw, whose shader ignores the instance attributes, never reads an empty
    // buffer.
    const glm::mat4 identity(1.0f);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_DYNAMIC_DRAW);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    meshes.emplace_back(); // handle 0 is no mesh
}

GpuMeshes::~GpuMeshes() {
    for (const GpuMesh& m : meshes) {
        if (m.vao == 0) continue;
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(1, &m.vertexBuffer);
        gl.DeleteBuffers(1, &m.indexBuffer);
    }
    gl.DeleteBuffers(1, &instanceBuffer);
}

// Needs a current context. Positions set the vertex count; shorter attribute lists are filled with
// defaults: normal up, white, and full weight on joint 0.
MeshHandle GpuMeshes::Add(const anim::MeshData& data) {
    std::vector<PackedVertex> packed(data.positions.size());
    // Starts inverted so that the first vertex replaces both corners.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < packed.size(); ++i) {
        PackedVertex& v = packed[i];
        v.position = data.positions[i];
        v.normal = i < data.normals.size() ? data.normals[i] : glm::vec3(0, 1, 0);
        v.colour = Bytes(i < data.colours.size() ? data.colours[i] : glm::vec4(1.0f));
        v.joints = i < data.joints.size() ? data.joints[i] : glm::u8vec4(0);
        v.weights = Bytes(i < data.weights.size() ? data.weights[i] : glm::vec4(1, 0, 0, 0));
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    GpuMesh mesh;
    mesh.skinned = data.Skinned();
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    mesh.centre = packed.empty() ? glm::vec3(0.0f) : (lo + hi) * 0.5f;
    // The sphere is centred on the bounding box and reaches the farthest vertex, which can be less
    // than the box's corner.
    for (const PackedVertex& v : packed)
        mesh.radius = std::max(mesh.radius, glm::length(v.position - mesh.centre));
    if (mesh.skinned) mesh.radius += 1.0f; // a pose may reach past the bind pose
    gl.GenVertexArrays(1, &mesh.vao);
    gl.BindVertexArray(mesh.vao);
    gl.GenBuffers(1, &mesh.vertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                  packed.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(PackedVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PackedVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PackedVertex, normal)));
    gl.EnableVertexAttribArray(2);
    // GL_TRUE turns bytes back into 0..1; the joints below stay unscaled, so index 7 reads as 7.0.
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(PackedVertex, colour)));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, Offset(offsetof(PackedVertex, joints)));
    gl.EnableVertexAttribArray(4);
    gl.VertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(PackedVertex, weights)));
    // The vertex array remembers this buffer's name, not its contents, so refilling it later
    // serves every mesh.
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A matrix attribute takes four slots, one per column, here 5 to 8. Divisor 1 advances them
    // per instance instead of per vertex.
    for (GLuint c = 0; c < 4; ++c) {
        gl.EnableVertexAttribArray(5 + c);
        gl.VertexAttribPointer(5 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                               Offset(sizeof(glm::vec4) * c));
        gl.VertexAttribDivisor(5 + c, 1);
    }
    gl.GenBuffers(1, &mesh.indexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                  data.indices.data(), GL_STATIC_DRAW);
    // Unbound because the index buffer binding belongs to the vertex array: a later bind would
    // change this mesh.
    gl.BindVertexArray(0);
    meshes.push_back(mesh);
    const MeshHandle handle = static_cast<MeshHandle>(meshes.size() - 1);
    byName.emplace(data.name, handle);
    return handle;
}

MeshHandle GpuMeshes::Find(std::string_view name) const {
    auto it = byName.find(std::string(name));
    return it == byName.end() ? 0 : it->second;
}

// The pointer leads into the vector, so a later Add may invalidate it.
const GpuMesh* GpuMeshes::Mesh(MeshHandle handle) const {
    if (handle == 0 || handle >= meshes.size()) return nullptr;
    return &meshes[handle];
}

} // namespace moorwake::engine::render
