// The aiming mark in the middle of the match screen: shown while the attack button is ready, so a human
// sees where a spear would fly. A T-Rex bites what is in front of it, so on the T-Rex's peer the mark stops
// following the button once the roles are set, for as long as this screen lives.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

namespace moorwake::engine {
class GameObject;
}

namespace moorwake::game {

class AttackButton;
class GameHandler;

class AimingMark : public engine::Component {
  public:
    // Set by the scene.
    engine::Ref<GameHandler> gameHandler;
    engine::Ref<engine::GameObject> aimingImg;

    // Follows this attack button's ready state. The screen's first frame takes the scene's attack button;
    // controls made later are handed in here.
    void Listen(AttackButton& attackBtn);
    bool Following() const { return preparedSub.Active(); }

    void Start() override;
    void OnDestroy() override;

  private:
    void OnPrepared(bool prepared);

    bool detached = false; // the T-Rex's roles were set: never again
    engine::Subscription preparedSub;
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game
