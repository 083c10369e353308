// The 3-D renderer: shadows, every camera of a draw list into its texture, and the scene fitted to the
// screen.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/GpuMeshes.h"
#include "engine/render/ShaderProgram.h"

#include <array>
#include <memory>
#include <string>

namespace moorwake::engine::render {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows from the top
};

struct FrameStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int culled = 0;
    int rejected = 0; // items with no mesh or a bone palette outside the list
};

class Renderer {
  public:
    static constexpr int MINIMAP_SIZE = 256;
    static constexpr int MAX_BONES = 32;

    // Needs a current GL ES 3 context whose functions `gl` holds; compiles every shader variant from
    // `shaderDirectory` at once, so a broken shader stops the client at start (ShaderError).
    Renderer(const RenderGl& gl, const std::string& shaderDirectory,
             QualityLevel quality = QualityLevel::Medium);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    GpuMeshes& Meshes() { return meshes; }
    // The scene texture's size and the shadow map follow the quality.
    void SetQuality(QualityLevel level);
    QualityLevel Quality() const { return quality; }
    // Shadows follow the quality unless turned off here (for measuring what they cost).
    void SetShadowsEnabled(bool on) { shadowsEnabled = on; }
    // Redraw the shadow map and the minimap only every `frames` frames (at least 1), starting with the next
    // frame; between redraws both keep their last picture. The quality sets 1 for Ultra and 2 below it.
    void SetRefreshInterval(int frames) {
        refreshInterval = frames < 1 ? 1 : frames;
        frameCount = 0;
    }
    RenderSize SceneSize() const { return RenderSizeFor(quality, screen.width, screen.height); }
    // The screen the scene is shown on: the scene is never rendered larger than it shows there. Present sets
    // it too, for the frames after; a change resizes the scene texture.
    void SetScreenSize(int width, int height);
    // The minimap's ground ("MinimapOnly") is drawn once into a picture of the whole island and copied
    // under the icons; it is drawn again only when that ground changes (its meshes, places or tints, or the
    // camera's clear colour). Off: every minimap frame draws the ground anew.
    void SetMinimapGroundCache(bool on) {
        minimapGroundCache = on;
        groundReady = false;
    }
    // Times the minimap's ground picture was drawn.
    uint64_t MinimapGroundDraws() const { return groundDraws; }
    // The preview texture that cameras with the Preview target draw into; reallocated only when the size
    // changes. It holds nothing until the first SetPreviewSize.
    void SetPreviewSize(int width, int height) { preview.Resize(width, height); }

    // Draws the shadow map and every camera into its target. `time` drives the waves.
    void Render(const DrawList& list, float time);
    // Clears the screen black and shows the scene texture in the 16:9 viewport of a screen of this size.
    void Present(int screenWidth, int screenHeight);
    // Shows the minimap texture on the screen inside `rect` (fractions of the screen) with a dark frame.
    void PresentMinimap(ViewportRect rect, int screenWidth, int screenHeight);

    Image ReadScene() const;
    Image ReadMinimap() const;
    Image ReadPreview() const { return Image{preview.Width(), preview.Height(), preview.Read()}; }
    GLuint PreviewTexture() const { return preview.Texture(); }
    GLuint SceneTexture() const { return scene.Texture(); }
    GLuint MinimapTexture() const { return minimap.Texture(); }
    const FrameStats& Stats() const { return stats; }

  private:
    enum Program {
        LIT,
        LIT_SKINNED,
        LIT_INSTANCED,
        SHADOWED,
        SHADOWED_SKINNED,
        SHADOWED_INSTANCED,
        UNLIT,
        DEPTH,
        DEPTH_SKINNED,
        DEPTH_INSTANCED,
        WATER,
        PARTICLE,
        SKY,
        PROGRAM_COUNT
    };
    struct Pass;

    void ShadowPass(const DrawList& list);
    // `target` null: the camera's own target.
    void CameraPass(const DrawList& list, const CameraView& camera, float time,
                    FrameTarget* target = nullptr);
    void MinimapPass(const DrawList& list, const CameraView& camera, float time);
    // Copies the part of the ground picture under `camera` into the bound minimap viewport.
    void BlitGround(const CameraView& camera, int x, int y, int w, int h);
    void DrawWater(const DrawList& list, Pass& pass, float time, bool opaque);
    void DrawParticles(const DrawList& list, Pass& pass);
    const ShaderProgram& Use(Program program, Pass& pass);
    void DrawMesh(const GpuMesh& mesh, GLsizei instances);
    // Whether a sphere may fall on the shadow map: what lies wholly past it is drawn without the shadow
    // test, which on a software driver costs every one of its pixels a texture lookup for nothing.
    bool InShadowReach(glm::vec3 centre, float radius) const;
    void BuildWaterGrid(const std::vector<Water>& water);

    const RenderGl& gl;
    QualityLevel quality;
    RenderSize screen; // 0 × 0: not known yet, the quality's own size
    std::array<std::unique_ptr<ShaderProgram>, PROGRAM_COUNT> programs;
    GpuMeshes meshes;
    FrameTarget scene;
    FrameTarget minimap;
    FrameTarget preview;
    FrameTarget shadow;
    bool shadowsReady = false;
    bool shadowsEnabled = true;
    int refreshInterval = 1;
    uint64_t frameCount = 0;
    bool minimapDrawn = false;
    bool minimapGroundCache = true;
    bool groundReady = false;
    bool blitGroundNext = false; // the next camera pass lays the ground picture under what it draws
    uint64_t groundKey = 0;
    uint64_t groundDraws = 0;
    glm::mat4 groundViewProj{1.0f};
    FrameTarget minimapGround;
    glm::mat4 shadowMatrix{1.0f};
    float shadowTexelsPerUnit = 0.0f; // shadow-map texture units per scene unit
    GLuint emptyVao = 0;
    GLuint waterVao = 0, waterBuffer = 0;
    // One grid per surface in one buffer, rebuilt when the surfaces' places change.
    std::vector<GLsizei> waterFirst, waterCount;
    std::vector<glm::vec4> waterKeys; // bounds and height of each surface the grid was built for
    std::vector<glm::mat4> instanceScratch;
    std::vector<glm::mat4> instanceUnshadowed; // the instances of a batch past the shadow map
    std::vector<const DrawItem*> blendedScratch;
    struct OpaqueDraw {
        float distance; // from the camera to the nearest point of the bounding sphere
        const DrawItem* item;
        const GpuMesh* mesh; // the near or the far mesh
    };
    std::vector<OpaqueDraw> opaqueScratch;
    FrameStats stats;
};

} // namespace moorwake::engine::render
