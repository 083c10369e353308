// The windowed match's minimap: the camera the HUD's minimap camera describes, one flat icon per character
// on its character's icon layer (the camera's culling decides who shows), and where on the screen the
// picture goes (inside the HUD's minimap panel, the corner one or the large map).
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/DrawList.h"
#include "game/ui/match/MinimapIcon.h"

#include <optional>
#include <vector>

namespace moorwake::engine {
class World;
}
namespace moorwake::game {
class GameHandler;
class MinimapCam;
} // namespace moorwake::game

namespace moorwake::game {

class MatchMinimap {
  public:
    // The minimap camera: the HUD's when the match screen has one, else above `focus`.
    engine::render::CameraView Camera(const engine::World& world, glm::vec3 focus, bool ghost);
    // The characters' icons, from the match's characters this frame.
    void AddIcons(const engine::World& world, const engine::render::ArtLibrary& art,
                  engine::render::DrawList& out);
    // The picture's place in fractions of a screen of this size; empty while no panel shows it.
    std::optional<engine::render::ViewportRect> ScreenRect(const engine::World& world, int pixelWidth,
                                                           int pixelHeight);
    const std::vector<game::MinimapIcon>& Icons() const { return icons; }

  private:
    game::MinimapCam* Cam(const engine::World& world);
    game::GameHandler* Rules(const engine::World& world);

    engine::Ref<game::MinimapCam> cam;
    engine::Ref<game::GameHandler> rules;
    std::vector<game::MinimapIcon> icons; // reused every frame
};

} // namespace moorwake::game
