// A hidden GL ES 3 context with the renderer and the generated art, shared by the image tests of one suite.
#pragma once

#include "engine/render/ArtLibrary.h"
#include "engine/render/GlContext.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace moorwake::engine::render::testing {

class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int SCREEN_W = 320;
    static constexpr int SCREEN_H = 240; // 4:3, so the fitted scene leaves bars above and below

    static void SetUpTestSuite() {
        // Without a display the offscreen driver renders through EGL on software GL.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        try {
            context = std::make_unique<GlContext>(SCREEN_W, SCREEN_H);
        } catch (const std::exception& ex) {
            skipReason = ex.what();
            return;
        }
        renderer = std::make_unique<Renderer>(context->Gl(), MOORWAKE_SHADER_DIR, QualityLevel::Low);
        art = std::make_unique<ArtLibrary>(renderer->Meshes(), MOORWAKE_ART_DIR);
    }
    static void TearDownTestSuite() {
        art.reset();
        renderer.reset();
        context.reset();
    }
    void SetUp() override {
        if (!context) GTEST_SKIP() << "no GL ES 3 context here: " << skipReason;
        renderer->SetQuality(QualityLevel::Low);
        renderer->SetRefreshInterval(1); // every frame draws everything unless a test says otherwise
    }

    // A camera at `eye` looking at `target`, drawing every layer on black with no sky or fog.
    static CameraView LookAt(glm::vec3 eye, glm::vec3 target) {
        CameraView c;
        c.position = eye;
        c.rotation = glm::quatLookAt(-glm::normalize(target - eye), glm::vec3(0, 1, 0));
        c.drawSky = false;
        c.clearColour = glm::vec3(0.0f);
        return c;
    }
    // Where a world point lands in an image of the camera's target, in pixels from the top left.
    static glm::ivec2 Project(const CameraView& camera, glm::vec3 point, int width, int height) {
        const glm::vec4 clip =
            ProjectionMatrix(camera, static_cast<float>(width) / static_cast<float>(height)) *
            ViewMatrix(camera) * glm::vec4(point, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(width)),
                static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(height))};
    }
    static glm::vec3 Pixel(const Image& image, glm::ivec2 p) {
        const size_t i =
            (static_cast<size_t>(p.y) * static_cast<size_t>(image.width) + static_cast<size_t>(p.x)) * 4;
        return glm::vec3(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]) / 255.0f;
    }
    static bool IsBackground(glm::vec3 c) { return c.r + c.g + c.b < 0.03f; }
    // A human of one skin in its rest pose.
    static DrawItem Human(DrawList& list, int skin, glm::vec3 at, float yaw, int layer) {
        anim::AnimPlayer pose(art->HumanRig());
        pose.Play("idle", 0.0f);
        const auto palette = pose.Palette();
        DrawItem d;
        d.mesh = art->Skin(skin);
        d.model = glm::rotate(glm::translate(glm::mat4(1.0f), at), yaw, glm::vec3(0, 1, 0));
        d.layer = layer;
        d.paletteOffset = static_cast<uint32_t>(list.palettes.size());
        d.paletteCount = static_cast<uint32_t>(palette.size());
        list.palettes.insert(list.palettes.end(), palette.begin(), palette.end());
        return d;
    }

    static inline std::unique_ptr<GlContext> context;
    static inline std::unique_ptr<Renderer> renderer;
    static inline std::unique_ptr<ArtLibrary> art;
    static inline std::string skipReason;
};

} // namespace moorwake::engine::render::testing
