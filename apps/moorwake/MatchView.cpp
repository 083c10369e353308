// Builds and draws the match frame from the window's world pass.
#include "MatchView.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/services/EnviromentSetting.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace moorwake::apps {

MatchView::MatchView(engine::World& world, engine::Window& window, std::string artDirectory,
                     std::string mapFile)
    : world(world), window(window), artDirectory(std::move(artDirectory)), mapFile(std::move(mapFile)) {
    if (const char* missing = gl.Load(SDL_GL_GetProcAddress))
        throw std::runtime_error(std::string("GL ES 3 function missing: ") + missing);
    window.SetWorldPass([this](int w, int h) { Draw(w, h); });
}

MatchView::~MatchView() {
    window.SetWorldPass({});
}

void MatchView::Draw(int pixelWidth, int pixelHeight) {
    if (world.ActiveSceneName() != "Game") return;
    if (!renderer) {
        renderer = std::make_unique<engine::render::Renderer>(gl, MOORWAKE_SHADER_DIR,
                                                              engine::render::QualityLevel::Medium);
        frame = std::make_unique<MatchWorldFrame>(renderer->Meshes(), artDirectory, mapFile);
    }
    // The render size follows the graphics quality of the options, which the player may change mid-match.
    if (world.FindService<game::GameServices>() != nullptr) {
        const auto level =
            static_cast<engine::render::QualityLevel>(game::Services(world).Statics().PerformLv());
        if (level != renderer->Quality()) renderer->SetQuality(level);
    }
    const auto& time = world.GetTime();
    // Day or night as the match clock has it.
    const game::EnviromentSetting* environment = game::EnviromentSetting::GetInstance(world);
    frame->Build(world, time.deltaTime, environment != nullptr && environment->IsNight(), list);
    FollowCamera();
    renderer->Render(list, time.time);
    renderer->Present(pixelWidth, pixelHeight);
    // The minimap inside the match screen's panel that shows it (the corner one or the large map).
    if (auto rect = frame->Minimap().ScreenRect(world, pixelWidth, pixelHeight))
        renderer->PresentMinimap(*rect, pixelWidth, pixelHeight);
    ++framesRendered;
}

// The scene's ears ride with the player's camera, so a sound to the left of the view is heard on the left.
void MatchView::FollowCamera() {
    const engine::render::CameraView* camera = nullptr;
    for (const auto& c : list.cameras) {
        if (c.target == engine::render::CameraTarget::Scene) camera = &c;
    }
    if (camera == nullptr) return;
    if (!listener) {
        auto& object = world.CreateObject("MatchAudioListener");
        object.AddComponent<engine::AudioListener>();
        listener = object.SelfRef();
    }
    listener->transform().SetPosition(engine::Vec3(camera->position));
    listener->transform().SetRotation(camera->rotation);
}

} // namespace moorwake::apps
