// Bot-mode switch: objects the scene keeps inactive unless the build runs in bot mode (the bots themselves).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace moorwake::game {

class OnActiveAIMode : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> objs;

    void Awake() override; // in bot mode, activates every object in objs; otherwise leaves them alone
};

// The build's bot-mode flag as the game manager holds it.
bool IsAIMode(engine::World& world);

} // namespace moorwake::game
