// A screen area that takes fingers: it reports a finger going down, moving and coming up, and, every frame
// while held, where the finger is now.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>

namespace moorwake::game {

// One finger as an area sees it. Positions are canvas points (origin bottom-left, y up).
struct PointerData {
    int64_t finger = 0;
    engine::Vec2 position{0.0f, 0.0f};
};

class TouchUI {
  public:
    TouchUI() = default;
    TouchUI(const TouchUI&) = delete;
    TouchUI& operator=(const TouchUI&) = delete;
    ~TouchUI() { ClearHandlers(); }

    engine::Event<const PointerData&> OnTouchDown;
    engine::Event<const PointerData&> OnTouchUp;
    engine::Event<const PointerData&> OnTouchDrag;
    engine::Event<const PointerData&> OnTouch;

    // The latest notification: while a finger is held this is where it is now.
    PointerData eventData;
    bool isTouch = false;

    // Notifications from whoever routes fingers to areas.
    void Down(const PointerData& pointer);
    void Up(const PointerData& pointer);
    void Drag(const PointerData& pointer);
    // Once per frame, after the frame's notifications.
    void Tick();

    void ClearHandlers();
};

} // namespace moorwake::game
