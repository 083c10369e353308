// The T-Rex's cage on the island: its bars stand while the match holds the T-Rex (from RPCActiveJail
// until OnDisableJail, ten seconds) and are gone otherwise. A human fits between the bars; the T-Rex does
// not.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace moorwake::game {

class GameHandler;
class MapPhysics;

class DinoCage : public engine::Component {
  public:
    engine::Ref<GameHandler> rules; // set in the scene
    engine::Ref<MapPhysics> map;    // set in the scene

    // Whether the bars stand now.
    bool IsClosed() const { return closed; }

    // The bars go with the map's colliders when the scene ends.
    void FixedUpdate() override;

  private:
    bool closed = false;
};

} // namespace moorwake::game
