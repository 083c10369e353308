// Frame order: shadow map, then each camera into its texture (sky, opaque, instanced, water, blended,
// particles).
#include "engine/render/Renderer.h"

#include "engine/render/RenderPass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>

namespace moorwake::engine::render {

namespace {
// Each frame goes from a draw list to offscreen textures and from there to the screen. Render
// refreshes the shadow map when due, then runs the cameras; Present and PresentMinimap blit the
// results, in that order, because Present clears the whole screen. Passes switch shaders through
// Use, which remembers the current program in the pass, and draw through DrawMesh, which also
// keeps the statistics. The shadow map and the minimap may be older than the frame, so flags
// record whether each holds a picture.
struct ProgramSpec {
    const char* vertex;
    const char* fragment;
    std::vector<std::string> defines;
};

// The order must match the Program enum, since the constructor stores entry i in programs[i] and
// Use indexes that array by enum value. A variant added to one needs the same place in the other.
std::vector<ProgramSpec> Specs() {
    return {
        {"scene.vert", "scene.frag", {}},
        {"scene.vert", "scene.frag", {"SKINNED"}},
        {"scene.vert", "scene.frag", {"INSTANCED"}},
        {"scene.vert", "scene.frag", {"SHADOWS"}},
        {"scene.vert", "scene.frag", {"SHADOWS", "SKINNED"}},
        {"scene.vert", "scene.frag", {"SHADOWS", "INSTANCED"}},
        {"scene.vert", "scene.frag", {"UNLIT"}},
        {"scene.vert", "scene.frag", {"DEPTH_ONLY"}},
        {"scene.vert", "scene.frag", {"DEPTH_ONLY", "SKINNED"}},
        {"scene.vert", "scene.frag", {"DEPTH_ONLY", "INSTANCED"}},
        {"water.vert", "water.frag", {}},
        {"particle.vert", "particle.frag", {}},
        {"sky.vert", "sky.frag", {}},
    };
}
} // namespace

Renderer::Renderer(const RenderGl& g, const std::string& shaderDirectory, QualityLevel level)
    : gl(g), quality(level), meshes(g), scene(g, FrameTarget::Kind::ColourAndDepth),
      minimap(g, FrameTarget::Kind::ColourAndDepth), preview(g, FrameTarget::Kind::ColourAndDepth),
      shadow(g, FrameTarget::Kind::ShadowDepth), minimapGround(g, FrameTarget::Kind::ColourAndDepth) {
    const auto specs = Specs();
    for (size_t i = 0; i < specs.size(); ++i)
        programs[i] = std::make_unique<ShaderProgram>(gl, shaderDirectory, specs[i].vertex, specs[i].fragment,
                                                      specs[i].defines);
    gl.GenVertexArrays(1, &emptyVao);
    minimap.Resize(MINIMAP_SIZE, MINIMAP_SIZE);
    SetQuality(level);
}

Renderer::~Renderer() {
    // Deleting needs the context still current, and `gl` is a reference, so the function table
    // must outlive the renderer.
    gl.DeleteVertexArrays(1, &emptyVao);
    if (waterVao != 0) gl.DeleteVertexArrays(1, &waterVao);
    if (waterBuffer != 0) gl.DeleteBuffers(1, &waterBuffer);
}

void Renderer::SetQuality(QualityLevel level) {
    quality = level;
    const RenderSize size = SceneSize();
    scene.Resize(size.width, size.height);
    const int shadowSize = ShadowMapSizeFor(level);
    if (shadowSize > 0) shadow.Resize(shadowSize, shadowSize);
    shadowsReady = false; // a resized map holds nothing yet
    SetRefreshInterval(level == QualityLevel::Ultra ? 1 : 2);
}

void Renderer::SetScreenSize(int width, int height) {
    if (width == screen.width && height == screen.height) return;
    screen = RenderSize{width, height};
    const RenderSize size = SceneSize();
    scene.Resize(size.width, size.height);
}

void Renderer::Render(const DrawList& list, float time) {
    stats = FrameStats{};
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    const bool refresh = frameCount++ % static_cast<uint64_t>(refreshInterval) == 0;
    const bool shadows = shadowsEnabled && ShadowMapSizeFor(quality) > 0;
    if (!shadows) {
        shadowsReady = false;
    } else if (refresh || !shadowsReady) {
        shadowsReady = false;
        ShadowPass(list);
    }
    for (const CameraView& camera : list.cameras) {
        if (camera.target == CameraTarget::Minimap && !refresh && minimapDrawn) continue;
        if (camera.target == CameraTarget::Minimap) {
            MinimapPass(list, camera, time);
            minimapDrawn = true;
        } else {
            CameraPass(list, camera, time);
        }
    }
    // Leave the state 2-D drawing expects: the UI draws next on the same context.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.BindVertexArray(0);
    gl.UseProgram(0);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
}

void Renderer::ShadowPass(const DrawList& list) {
    const CameraView* main = nullptr;
    for (const CameraView& c : list.cameras) {
        if (c.target == CameraTarget::Scene) {
            main = &c;
            break;
        }
    }
    if (main == nullptr) return;
    const glm::vec3 dir = glm::normalize(list.light.direction);
    const float r = list.shadowRadius;
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(list.shadowFocus - dir * r * 2.0f, list.shadowFocus, up);
    const glm::mat4 proj = glm::ortho(-r, r, -r, r, 0.1f, r * 4.0f);
    const glm::mat4 lightViewProj = proj * view;
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadowMatrix = bias * lightViewProj;
    shadowTexelsPerUnit = 1.0f / (2.0f * r);

    shadow.Bind();
    gl.Viewport(0, 0, shadow.Width(), shadow.Height());
    gl.Disable(GL_SCISSOR_TEST);
    gl.DepthMask(GL_TRUE);
    gl.ClearDepthf(1.0f);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(2.0f, 4.0f);
    gl.Disable(GL_CULL_FACE); // thin props and open terrain edges cast from both sides

    Pass pass(lightViewProj, list.shadowFocus - dir * r * 2.0f, main->cullingMask, nullptr);
    for (const DrawItem& item : list.items) {
        const GpuMesh* mesh = meshes.Mesh(item.mesh);
        if (mesh == nullptr || !item.castsShadow || item.unlit || item.tint.a < 1.0f) continue;
        if (!pass.Visible(item.layer, *mesh, item.model, stats)) continue;
        const bool skinned = mesh->skinned && item.paletteCount > 0;
        if (skinned && !PaletteFits(list, item, MAX_BONES)) continue;
        const ShaderProgram& p = Use(skinned ? DEPTH_SKINNED : DEPTH, pass);
        gl.UniformMatrix4fv(p.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        if (skinned)
            gl.UniformMatrix4fv(p.Uniform("uBones"), static_cast<GLsizei>(item.paletteCount), GL_FALSE,
                                glm::value_ptr(list.palettes[item.paletteOffset]));
        DrawMesh(*mesh, 0);
    }
    for (const InstanceBatch& batch : list.batches) {
        const GpuMesh* mesh = meshes.Mesh(batch.mesh);
        if (mesh == nullptr) continue;
        const GLsizei n = pass.CullInstances(batch, *mesh, instanceScratch, stats);
        if (n == 0) continue;
        Use(DEPTH_INSTANCED, pass);
        UploadInstances(gl, meshes.InstanceBuffer(), instanceScratch);
        DrawMesh(*mesh, n);
    }
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.Enable(GL_CULL_FACE);
    shadowsReady = true;
}

// Uploads the pass's shared uniforms only when the program changes. Binding a program without
// going through here would leave pass.current stale and skip a needed switch. A new pass starts at
// -1, so its first call always uploads.
const ShaderProgram& Renderer::Use(Program program, Pass& pass) {
    const ShaderProgram& p = *programs[program];
    if (pass.current == static_cast<int>(program)) return p;
    pass.current = static_cast<int>(program);
    p.Use();
    gl.UniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    gl.Uniform3f(p.Uniform("uCameraPos"), pass.eye.x, pass.eye.y, pass.eye.z);
    if (pass.lighting != nullptr) {
        const PassLighting& l = *pass.lighting;
        gl.Uniform3f(p.Uniform("uLightDir"), l.toLight.x, l.toLight.y, l.toLight.z);
        gl.Uniform3f(p.Uniform("uLightColour"), l.lightColour.x, l.lightColour.y, l.lightColour.z);
        gl.Uniform3f(p.Uniform("uAmbient"), l.ambient.x, l.ambient.y, l.ambient.z);
        gl.Uniform3f(p.Uniform("uFog"), l.fog.x, l.fog.y, l.fog.z);
        gl.Uniform3f(p.Uniform("uFogColour"), l.fogColour.x, l.fogColour.y, l.fogColour.z);
        gl.UniformMatrix4fv(p.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
        gl.Uniform1i(p.Uniform("uShadowMap"), 0);
    }
    // White is restored only on a switch; a tint set afterwards stays for later draws with the
    // same program.
    gl.Uniform4f(p.Uniform("uTint"), 1.0f, 1.0f, 1.0f, 1.0f);
    return p;
}

bool Renderer::InShadowReach(glm::vec3 centre, float radius) const {
    const glm::vec4 at = shadowMatrix * glm::vec4(centre, 1.0f);
    const float margin = radius * shadowTexelsPerUnit;
    return at.x + margin > 0.0f && at.x - margin < 1.0f && at.y + margin > 0.0f && at.y - margin < 1.0f;
}

void Renderer::DrawMesh(const GpuMesh& mesh, GLsizei instances) {
    gl.BindVertexArray(mesh.vao);
    if (instances > 0) {
        // The null pointer is an offset of 0 into the index buffer held by the vertex array.
        gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, instances);
        // Widened before multiplying, so large batches don't overflow an int.
        stats.triangles += static_cast<int64_t>(mesh.indexCount / 3) * instances;
    } else {
        gl.DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        stats.triangles += mesh.indexCount / 3;
    }
    ++stats.drawCalls;
}

void Renderer::Present(int screenWidth, int screenHeight) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, screenWidth, screenHeight);
    const ViewportRect fit = FitSixteenByNine(screenWidth, screenHeight);
    const int x0 = static_cast<int>(fit.x * static_cast<float>(screenWidth) + 0.5f);
    const int y0 = static_cast<int>(fit.y * static_cast<float>(screenHeight) + 0.5f);
    const int x1 = static_cast<int>((fit.x + fit.width) * static_cast<float>(screenWidth) + 0.5f);
    const int y1 = static_cast<int>((fit.y + fit.height) * static_cast<float>(screenHeight) + 0.5f);
    // Only the bars are cleared (black): the picture covers the rest, and nothing drawn after it reads the
    // screen's depth. On a software driver each full-screen clear costs a pass over every pixel.
    gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.Enable(GL_SCISSOR_TEST);
    const std::array<std::array<int, 4>, 4> bars{{{0, 0, x0, screenHeight},
                                                  {x1, 0, screenWidth - x1, screenHeight},
                                                  {x0, 0, x1 - x0, y0},
                                                  {x0, y1, x1 - x0, screenHeight - y1}}};
    for (const auto& [x, y, w, h] : bars) {
        if (w <= 0 || h <= 0) continue;
        gl.Scissor(x, y, w, h);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, scene.Framebuffer());
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At the screen's own size the copy is pixel for pixel, and the nearest texel is the same picture.
    const bool sameSize = scene.Width() == x1 - x0 && scene.Height() == y1 - y0;
    gl.BlitFramebuffer(0, 0, scene.Width(), scene.Height(), x0, y0, x1, y1, GL_COLOR_BUFFER_BIT,
                       sameSize ? GL_NEAREST : GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    SetScreenSize(screenWidth, screenHeight);
}

void Renderer::PresentMinimap(ViewportRect rect, int screenWidth, int screenHeight) {
    const int x0 = static_cast<int>(rect.x * static_cast<float>(screenWidth));
    const int y0 = static_cast<int>(rect.y * static_cast<float>(screenHeight));
    // The picture is square, its side taken from the rectangle's height.
    const int side = static_cast<int>(rect.height * static_cast<float>(screenHeight));
    // The border grows with the picture but is at least 2 pixels: side 240 gives 4, side 90 gives
    // 2.
    const int frame = std::max(2, side / 60);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Enable(GL_SCISSOR_TEST);
    // The scissor limits the clear to the picture plus its border, leaving the scene around it
    // intact.
    gl.Scissor(x0 - frame, y0 - frame, side + 2 * frame, side + 2 * frame);
    gl.ClearColor(0.12f, 0.13f, 0.16f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Disable(GL_SCISSOR_TEST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, minimap.Framebuffer());
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.BlitFramebuffer(0, 0, minimap.Width(), minimap.Height(), x0, y0, x0 + side, y0 + side,
                       GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Binding GL_FRAMEBUFFER resets both the read and the draw target.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image Renderer::ReadScene() const {
    return Image{scene.Width(), scene.Height(), scene.Read()};
}

Image Renderer::ReadMinimap() const {
    return Image{minimap.Width(), minimap.Height(), minimap.Read()};
}

} // namespace moorwake::engine::render
