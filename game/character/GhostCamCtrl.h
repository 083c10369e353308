// The free spectator camera of a player in the match without a character of its own (a late joiner, a
// watcher): it flies in its own frame with the move pad and turns with the sight pad. It steps aside as
// soon as the player's own character takes the camera, and comes back when that character is gone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/character/CameraRig.h"
#include "game/character/CharCommand.h"

#include <functional>
#include <vector>

namespace moorwake::game {

// Where the spectator camera takes its input each frame: the touch controls in a windowed client, a script
// in a simulation. Only the move and the sight turn are read; without one the camera stays.
struct SpectatorCommandSource {
    std::function<CharCommand()> next;
};

class GhostCamCtrl : public engine::Component {
  public:
    float speed = 10.0f; // metres per second at a full push

    // What the drawing reads while the component is enabled: the camera's pose (also on its transform).
    const FreeCamera& Camera() const { return cam; }
    engine::Vec3 FirstPos() const { return firstPos; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Vec3 firstPos{0.0f};
    FreeCamera cam;
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game
