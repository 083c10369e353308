// The skin shop's previews in the windowed client: before each frame's UI, while the shop is open, the
// preview characters are rendered into the shared texture the cards show. Made only with a window.
#pragma once

#include "engine/platform/Window.h"
#include "engine/render/RenderGl.h"
#include "engine/render/Renderer.h"
#include "game/view/SkinPreviewView.h"

#include <memory>
#include <string>

namespace moorwake::engine {
class World;
} // namespace moorwake::engine

namespace moorwake::apps {

class SkinPreviewPass {
  public:
    // The window's GL context must be current. Compiles the shaders and loads the art at once, so bad files
    // stop the client at start: throws ShaderError or anim::ModelFileError naming the file and the reason.
    SkinPreviewPass(engine::World& world, engine::Window& window, std::string artDirectory,
                    const std::string& shaderDirectory = MOORWAKE_SHADER_DIR);
    ~SkinPreviewPass();
    SkinPreviewPass(const SkinPreviewPass&) = delete;
    SkinPreviewPass& operator=(const SkinPreviewPass&) = delete;

    uint64_t FramesRendered() const { return framesRendered; }
    // The shared picture as last rendered (rows from the top), for tests.
    engine::render::Image ReadPicture() const;

  private:
    void Draw();

    engine::World& world;
    engine::Window& window;
    game::SkinPreviewView view;
    engine::render::RenderGl gl;
    std::unique_ptr<engine::render::Renderer> renderer;
    engine::render::DrawList list;
    uint64_t framesRendered = 0;
};

} // namespace moorwake::apps
