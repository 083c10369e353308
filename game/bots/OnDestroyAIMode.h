// Bot-mode switch: what a scene drops when the bots take the stage (a player's controls, say).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <vector>

namespace moorwake::game {

class OnDestroyAIMode : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> destroyObjs;
    std::vector<engine::Ref<engine::GameObject>> disableObjs;
    std::vector<engine::Ref<engine::Component>> disableComps;

    void Start() override; // in bot mode destroys, deactivates and disables what the lists name
};

} // namespace moorwake::game
