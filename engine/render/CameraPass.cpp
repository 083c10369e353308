// One camera: clear its viewport, then opaque meshes, instanced props, opaque water, sky, blended water and
// meshes, particles.
#include "engine/render/RenderPass.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace moorwake::engine::render {

void Renderer::CameraPass(const DrawList& list, const CameraView& camera, float time, FrameTarget* into) {
    FrameTarget& target = into != nullptr                          ? *into
                          : camera.target == CameraTarget::Minimap ? minimap
                          : camera.target == CameraTarget::Preview ? preview
                                                                   : scene;
    target.Bind();
    const int x = static_cast<int>(camera.viewport.x * static_cast<float>(target.Width()) + 0.5f);
    const int y = static_cast<int>(camera.viewport.y * static_cast<float>(target.Height()) + 0.5f);
    const int w =
        std::max(1, static_cast<int>(camera.viewport.width * static_cast<float>(target.Width()) + 0.5f));
    const int h =
        std::max(1, static_cast<int>(camera.viewport.height * static_cast<float>(target.Height()) + 0.5f));
    gl.Viewport(x, y, w, h);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(x, y, w, h);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(camera.clearColour.x, camera.clearColour.y, camera.clearColour.z, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (blitGroundNext) {
        blitGroundNext = false;
        BlitGround(camera, x, y, w, h);
        target.Bind();
    }

    const glm::mat4 viewProj =
        ProjectionMatrix(camera, static_cast<float>(w) / static_cast<float>(h)) * ViewMatrix(camera);
    PassLighting lighting;
    lighting.toLight = -glm::normalize(list.light.direction);
    lighting.lightColour = list.light.colour * list.light.intensity;
    lighting.ambient = list.light.ambient * list.light.ambientStrength;
    lighting.fog = glm::vec3(camera.fog.start, camera.fog.end, camera.fog.enabled ? 1.0f : 0.0f);
    lighting.fogColour = camera.fog.colour;
    Pass pass(viewProj, camera.position, camera.cullingMask, &lighting, &camera.layerCullDistances);
    const bool shadows = shadowsReady && camera.target == CameraTarget::Scene;
    if (shadows) {
        gl.ActiveTexture(GL_TEXTURE0);
        gl.BindTexture(GL_TEXTURE_2D, shadow.Texture());
    }

    std::vector<const DrawItem*>& blended = blendedScratch;
    blended.clear();
    opaqueScratch.clear();
    auto drawItem = [&](const DrawItem& item, const GpuMesh& mesh) {
        const bool skinned = mesh.skinned && item.paletteCount > 0;
        Program program = item.unlit ? UNLIT : (skinned ? LIT_SKINNED : LIT);
        if (!item.unlit && shadows) {
            const glm::vec3 centre = glm::vec3(item.model * glm::vec4(mesh.centre, 1.0f));
            const float scale = glm::length(glm::vec3(item.model[0]));
            if (InShadowReach(centre, mesh.radius * scale)) program = skinned ? SHADOWED_SKINNED : SHADOWED;
        }
        const ShaderProgram& p = Use(program, pass);
        gl.UniformMatrix4fv(p.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        gl.Uniform4f(p.Uniform("uTint"), item.tint.r, item.tint.g, item.tint.b, item.tint.a);
        if (skinned)
            gl.UniformMatrix4fv(p.Uniform("uBones"), static_cast<GLsizei>(item.paletteCount), GL_FALSE,
                                glm::value_ptr(list.palettes[item.paletteOffset]));
        DrawMesh(mesh, 0);
    };
    for (const DrawItem& item : list.items) {
        const GpuMesh* mesh = meshes.Mesh(item.mesh);
        if (mesh == nullptr ||
            (mesh->skinned && item.paletteCount > 0 && !PaletteFits(list, item, MAX_BONES))) {
            ++stats.rejected;
            continue;
        }
        if (!pass.Visible(item.layer, *mesh, item.model, stats)) continue;
        if (item.farMesh != 0 && !camera.orthographic) {
            const glm::vec3 centre = glm::vec3(item.model * glm::vec4(mesh->centre, 1.0f));
            const GpuMesh* far = meshes.Mesh(item.farMesh);
            if (far != nullptr && glm::length(centre - camera.position) - mesh->radius > item.farDistance)
                mesh = far;
        }
        if (item.tint.a < 1.0f) {
            blended.push_back(&item);
        } else {
            const glm::vec3 centre = glm::vec3(item.model * glm::vec4(mesh->centre, 1.0f));
            opaqueScratch.push_back({glm::length(centre - camera.position) - mesh->radius, &item, mesh});
        }
    }
    for (const InstanceBatch& batch : list.batches) {
        const GpuMesh* mesh = meshes.Mesh(batch.mesh);
        if (mesh == nullptr) {
            ++stats.rejected;
            continue;
        }
        const GLsizei n = pass.CullInstances(batch, *mesh, instanceScratch, stats);
        if (n == 0) continue;
        // Props past the shadow map take the plain program: the same colour without the lookup.
        instanceUnshadowed.clear();
        if (shadows) {
            std::erase_if(instanceScratch, [&](const glm::mat4& model) {
                const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->centre, 1.0f));
                if (InShadowReach(centre, mesh->radius * glm::length(glm::vec3(model[0])))) return false;
                instanceUnshadowed.push_back(model);
                return true;
            });
        }
        const std::pair<std::vector<glm::mat4>*, Program> parts[] = {
            {&instanceScratch, shadows ? SHADOWED_INSTANCED : LIT_INSTANCED},
            {&instanceUnshadowed, LIT_INSTANCED}};
        for (const auto& [models, program] : parts) {
            if (models->empty()) continue;
            const ShaderProgram& p = Use(program, pass);
            gl.Uniform4f(p.Uniform("uTint"), batch.tint.r, batch.tint.g, batch.tint.b, batch.tint.a);
            UploadInstances(gl, meshes.InstanceBuffer(), *models);
            DrawMesh(*mesh, static_cast<GLsizei>(models->size()));
        }
    }

    // Nearest first, after the props: the depth test then spares the shading of what lies behind (on a
    // software driver the depth test runs before the shading).
    std::sort(opaqueScratch.begin(), opaqueScratch.end(),
              [](const OpaqueDraw& a, const OpaqueDraw& b) { return a.distance < b.distance; });
    for (const OpaqueDraw& d : opaqueScratch)
        drawItem(*d.item, *d.mesh);

    DrawWater(list, pass, time, true);

    // The sky after everything opaque, at the far plane: only the pixels nothing covers pay for it.
    if (camera.drawSky && !camera.orthographic) {
        const ShaderProgram& sky = Use(SKY, pass);
        const glm::mat4 inverse = glm::inverse(viewProj);
        gl.UniformMatrix4fv(sky.Uniform("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
        const glm::vec3 horizon = camera.fog.enabled ? camera.fog.colour : list.light.skyHorizon;
        gl.Uniform3f(sky.Uniform("uTop"), list.light.skyTop.x, list.light.skyTop.y, list.light.skyTop.z);
        gl.Uniform3f(sky.Uniform("uHorizon"), horizon.x, horizon.y, horizon.z);
        gl.DepthMask(GL_FALSE);
        gl.BindVertexArray(emptyVao);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        gl.DepthMask(GL_TRUE);
        ++stats.drawCalls;
    }

    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.DepthMask(GL_FALSE);
    DrawWater(list, pass, time, false);
    std::sort(blended.begin(), blended.end(), [&](const DrawItem* a, const DrawItem* b) {
        return glm::length(glm::vec3(a->model[3]) - camera.position) >
               glm::length(glm::vec3(b->model[3]) - camera.position);
    });
    for (const DrawItem* item : blended)
        drawItem(*item, *meshes.Mesh(item->mesh));
    DrawParticles(list, pass);
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_SCISSOR_TEST);
}

// Writes all surfaces into one buffer as plain triangles, with waterFirst and waterCount giving
// each surface's range at the same index as in the list. Disabled surfaces are included, which
// keeps the indices aligned and lets one be switched on without a rebuild.
void Renderer::BuildWaterGrid(const std::vector<Water>& surfaces) {
    std::vector<glm::vec3> vertices;
    waterFirst.clear();
    waterCount.clear();
    waterKeys.clear();
    for (const Water& water : surfaces) {
        const glm::vec4 b = water.bounds;
        // The waves need vertices a few metres apart; a pond gets as few cells as its size allows.
        // The open sea's ring lies under the fog, so its waves can be coarser.
        const float cell = water.opaque ? 20.0f : 8.0f;
        // Bounds hold the lowest x and z, then the highest. At 8 units a cell, a width of 100
        // gives 12 cells and a width of 10 is raised to 2; a sea 1000 wide at 20 is held to 48.
        const int cellsX = std::clamp(static_cast<int>((b.z - b.x) / cell), 2, 48);
        const int cellsZ = std::clamp(static_cast<int>((b.w - b.y) / cell), 2, 48);
        const float dx = (b.z - b.x) / static_cast<float>(cellsX),
                    dz = (b.w - b.y) / static_cast<float>(cellsZ);
        waterFirst.push_back(static_cast<GLsizei>(vertices.size()));
        for (int j = 0; j < cellsZ; ++j) {
            for (int i = 0; i < cellsX; ++i) {
                const float x0 = b.x + dx * static_cast<float>(i), z0 = b.y + dz * static_cast<float>(j);
                const glm::vec3 a(x0, water.height, z0), c(x0 + dx, water.height, z0 + dz);
                const glm::vec3 bb(x0 + dx, water.height, z0), d(x0, water.height, z0 + dz);
                // Two triangles per cell, both wound to face up; 2 by 2 cells make 24 vertices.
                for (const glm::vec3& p : {a, d, c, a, c, bb})
                    vertices.push_back(p);
            }
        }
        waterCount.push_back(static_cast<GLsizei>(vertices.size()) - waterFirst.back());
        // Two keys per surface, bounds then height, which DrawWater reads back at i * 2 and i * 2
        // + 1.
        waterKeys.push_back(b);
        waterKeys.emplace_back(water.height);
    }
    if (waterVao == 0) {
        gl.GenVertexArrays(1, &waterVao);
        gl.GenBuffers(1, &waterBuffer);
    }
    gl.BindVertexArray(waterVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, waterBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(glm::vec3)),
                  vertices.data(), GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    gl.BindVertexArray(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Called once for opaque and once for blended water. The grid check runs both times but rebuilds
// only when the stored keys differ from the list.
void Renderer::DrawWater(const DrawList& list, Pass& pass, float time, bool opaque) {
    bool same = waterVao != 0 && waterKeys.size() == list.water.size() * 2;
    // The loop is entered only when the sizes agree, so the key indices stay in range, and it
    // stops at the first difference.
    for (size_t i = 0; same && i < list.water.size(); ++i)
        same = waterKeys[i * 2] == list.water[i].bounds && waterKeys[i * 2 + 1].x == list.water[i].height;
    if (!same) BuildWaterGrid(list.water);
    for (size_t i = 0; i < list.water.size(); ++i) {
        const Water& water = list.water[i];
        if (!water.enabled || water.opaque != opaque || !pass.LayerOn(water.layer)) continue;
        const ShaderProgram& p = Use(WATER, pass);
        gl.Uniform1f(p.Uniform("uTime"), time);
        gl.Uniform4f(p.Uniform("uColour"), water.colour.r, water.colour.g, water.colour.b, water.colour.a);
        gl.BindVertexArray(waterVao);
        gl.DrawArrays(GL_TRIANGLES, waterFirst[i], waterCount[i]);
        stats.triangles += waterCount[i] / 3;
        ++stats.drawCalls;
    }
}

// No particle is stored on the CPU side: each burst is a few uniforms and a point count, and the
// shader has only these and the vertex number to work from.
void Renderer::DrawParticles(const DrawList& list, Pass& pass) {
    for (const ParticleBurst& burst : list.particles) {
        // Drawing goes on past the lifetime by 30 percent: a burst with lifetime 2 is drawn until
        // age 2.6.
        if (!pass.LayerOn(burst.layer) || burst.age < 0.0f || burst.age > burst.lifetime * 1.3f) continue;
        const ShaderProgram& p = Use(PARTICLE, pass);
        gl.Uniform3f(p.Uniform("uOrigin"), burst.origin.x, burst.origin.y, burst.origin.z);
        gl.Uniform4f(p.Uniform("uColour"), burst.colour.r, burst.colour.g, burst.colour.b, burst.colour.a);
        gl.Uniform4f(p.Uniform("uMotion"), burst.age, burst.lifetime, burst.speed, burst.gravity);
        // Pixels per scene unit at distance 1: half the viewport's height over tan(half the field of view).
        const float pixelsPerUnit = static_cast<float>(scene.Height()) * 0.5f / 0.577f;
        // 0.577 is the tangent of 30 degrees, so a scene 1080 pixels high gives 540 / 0.577, about
        // 936 pixels per unit.
        gl.Uniform2f(p.Uniform("uSize"), burst.size, pixelsPerUnit);
        // The remainder is small enough for a float to hold exactly; a seed of 5000 becomes 904.
        gl.Uniform1f(p.Uniform("uSeed"), static_cast<float>(burst.seed % 1024U));
        gl.BindVertexArray(emptyVao);
        gl.DrawArrays(GL_POINTS, 0, burst.count);
        ++stats.drawCalls;
    }
}

} // namespace moorwake::engine::render
