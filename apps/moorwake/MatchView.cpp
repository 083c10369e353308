// Builds and draws the match frame from the window's world pass.
#include "MatchView.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderPass.h"
#include "engine/render/ScreenFit.h"
#include "engine/ui/ViewportProjection.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/services/EnviromentSetting.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace moorwake::apps {

MatchView::MatchView(engine::World& world, engine::Window& window, const std::string& artDirectory,
                     const std::string& mapFile, const std::string& shaderDirectory)
    : world(world), window(window) {
    if (const char* missing = gl.Load(SDL_GL_GetProcAddress))
        throw std::runtime_error(std::string("GL ES 3 function missing: ") + missing);
    renderer =
        std::make_unique<engine::render::Renderer>(gl, shaderDirectory, engine::render::QualityLevel::Medium);
    frame = std::make_unique<game::MatchWorldFrame>(renderer->Meshes(), artDirectory, mapFile);
    window.SetWorldPass([this](int w, int h) { Draw(w, h); });
}

MatchView::~MatchView() {
    window.SetWorldPass({});
}

void MatchView::Draw(int pixelWidth, int pixelHeight) {
    if (world.ActiveSceneName() != "Game") return;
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
    PublishProjection(pixelWidth, pixelHeight);
    renderer->SetScreenSize(pixelWidth, pixelHeight);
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

// The labels over the characters are placed by the game's screen from where this frame's camera shows a
// point: the scene is drawn at 16:9 and fitted into the window, bars and all.
void MatchView::PublishProjection(int pixelWidth, int pixelHeight) {
    const engine::render::CameraView* camera = nullptr;
    for (const auto& c : list.cameras) {
        if (c.target == engine::render::CameraTarget::Scene) camera = &c;
    }
    auto& projection = world.Service<engine::ViewportProjection>();
    if (camera == nullptr) {
        projection.toViewport = nullptr;
        return;
    }
    const glm::mat4 viewProj =
        engine::render::ProjectionMatrix(*camera, 16.0f / 9.0f) * engine::render::ViewMatrix(*camera);
    const engine::render::ViewportRect fit = engine::render::FitSixteenByNine(pixelWidth, pixelHeight);
    projection.toViewport = [viewProj, fit](engine::Vec3 point) -> std::optional<engine::Vec2> {
        const glm::vec4 clip = viewProj * glm::vec4(point, 1.0f);
        if (clip.w <= 1e-4f) return std::nullopt;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return engine::Vec2(fit.x + (ndc.x * 0.5f + 0.5f) * fit.width,
                            fit.y + (ndc.y * 0.5f + 0.5f) * fit.height);
    };
}

} // namespace moorwake::apps
