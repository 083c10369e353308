// The windowed client's 3-D match: in the "Game" scene the window's world pass renders the World through
// the renderer at the options' graphics quality, by day or by night as the match clock has it, with the
// audio listener on the player's camera; other scenes show only their UI. Made only by a client with
// a window, never headless.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderGl.h"
#include "engine/render/Renderer.h"
#include "game/view/MatchWorldFrame.h"

#include <memory>
#include <string>

namespace moorwake::apps {

class MatchView {
  public:
    // The window's GL context must be current. Compiles the shaders and loads the art and the map at once,
    // so bad files stop the client at start: throws ShaderError, anim::ModelFileError or game::MapError
    // naming the file and the reason.
    MatchView(engine::World& world, engine::Window& window, const std::string& artDirectory,
              const std::string& mapFile, const std::string& shaderDirectory = MOORWAKE_SHADER_DIR);
    ~MatchView();
    MatchView(const MatchView&) = delete;
    MatchView& operator=(const MatchView&) = delete;

    uint64_t FramesRendered() const { return framesRendered; }
    // The quality the last frame was rendered at.
    engine::render::QualityLevel RenderQuality() const {
        return renderer ? renderer->Quality() : engine::render::QualityLevel::Medium;
    }
    // The draw list of the last frame drawn.
    const engine::render::DrawList& LastFrame() const { return list; }
    // What builds each frame from the World; null before a match scene opens.
    const game::MatchWorldFrame* Frame() const { return frame.get(); }

  private:
    void Draw(int pixelWidth, int pixelHeight);
    void FollowCamera();
    void PublishProjection(int pixelWidth, int pixelHeight);

    engine::World& world;
    engine::Window& window;
    engine::render::RenderGl gl;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::unique_ptr<game::MatchWorldFrame> frame;
    engine::render::DrawList list;
    uint64_t framesRendered = 0;
    engine::Ref<engine::GameObject> listener; // the audio listener on the player's camera
};

} // namespace moorwake::apps
