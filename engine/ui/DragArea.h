// A place a finger turns something by dragging sideways (a character on show). A finger that goes down on it
// and moves sideways first drags it; one that moves up or down first scrolls the list around it, as before.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace moorwake::engine {

class DragArea : public Component {
  public:
    // Canvas points.
    Event<Vec2> onPointerDown;
    Event<Vec2> onDrag;
};

} // namespace moorwake::engine
