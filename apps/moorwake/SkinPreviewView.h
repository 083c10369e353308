// The skin shop's 3-D previews in the windowed client: while the skin popup is open (in the lobby or over a
// match), each preview character of the list is rendered in its skin, turned and emoting as the shop's state
// says, into one shared texture that the cards show their parts of. Made only with a window, never headless.
#pragma once

#include "engine/anim/CharacterAnimator.h"
#include "engine/platform/Window.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderGl.h"
#include "engine/render/Renderer.h"

#include <array>
#include <memory>
#include <string>

namespace moorwake::engine {
class World;
} // namespace moorwake::engine

namespace moorwake::apps {

class SkinPreviewView {
  public:
    // Four rows of three, as the list's pooled rows show them.
    static constexpr int CHARACTERS = 12;
    static constexpr int COLUMNS = 3;
    static constexpr int ROWS = 4;

    // The window's GL context must be current. Compiles the shaders and loads the art at once, so bad files
    // stop the client at start: throws ShaderError or anim::ModelFileError naming the file and the reason.
    SkinPreviewView(engine::World& world, engine::Window& window, const std::string& artDirectory,
                    const std::string& shaderDirectory = MOORWAKE_SHADER_DIR);
    ~SkinPreviewView();
    SkinPreviewView(const SkinPreviewView&) = delete;
    SkinPreviewView& operator=(const SkinPreviewView&) = delete;

    uint64_t FramesRendered() const { return framesRendered; }
    // The shared picture as last rendered (rows from the top), for tests.
    engine::render::Image ReadPicture() const;

  private:
    void Draw();
    bool ShopShown() const;
    // One cell's size in pixels: that of a list card's picture on screen, within bounds.
    void CellSize(int& width, int& height) const;

    engine::World& world;
    engine::Window& window;
    engine::render::RenderGl gl;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::unique_ptr<engine::render::ArtLibrary> art;
    std::array<std::unique_ptr<engine::anim::CharacterAnimator>, CHARACTERS> animators;
    std::array<int32_t, CHARACTERS> emotesSeen{};
    engine::render::DrawList list;
    uint64_t framesRendered = 0;
};

} // namespace moorwake::apps
