// Renders the preview characters into the shared picture before each frame's UI, which then shows it.
#include "SkinPreviewPass.h"

#include "engine/core/World.h"
#include "game/ui/lobby/SkinPreviewCard.h"

#include <SDL.h>

#include <stdexcept>

namespace moorwake::apps {

using namespace engine::render;

SkinPreviewPass::SkinPreviewPass(engine::World& w, engine::Window& win, std::string artDirectory,
                                 const std::string& shaderDirectory)
    : world(w), window(win), view(w, win.Tree(), std::move(artDirectory)) {
    if (const char* missing = gl.Load(SDL_GL_GetProcAddress))
        throw std::runtime_error(std::string("GL ES 3 function missing: ") + missing);
    renderer = std::make_unique<Renderer>(gl, shaderDirectory, QualityLevel::Low);
    view.LoadArt(renderer->Meshes());
    window.SetPicturePass([this] { Draw(); });
}

SkinPreviewPass::~SkinPreviewPass() {
    window.SetPicturePass({});
    window.SetPicture(game::SKIN_PREVIEW_PICTURE, 0);
}

void SkinPreviewPass::Draw() {
    if (!view.ShopShown()) return;
    int cellWidth = 0, cellHeight = 0;
    view.CellSize(window.PixelWidth(), window.PixelHeight(), cellWidth, cellHeight);
    const int width = cellWidth * game::SkinPreviewView::COLUMNS,
              height = cellHeight * game::SkinPreviewView::ROWS;
    renderer->SetPreviewSize(width, height);
    list.Clear();
    view.Build(renderer->Meshes(), world.GetTime().unscaledDeltaTime, list);
    renderer->Render(list, static_cast<float>(world.GetTime().unscaledTime));
    window.SetPicture(game::SKIN_PREVIEW_PICTURE, renderer->PreviewTexture(), width, height);
    ++framesRendered;
}

Image SkinPreviewPass::ReadPicture() const {
    return renderer ? renderer->ReadPreview() : Image{};
}

} // namespace moorwake::apps
