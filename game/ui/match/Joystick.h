// A floating pad: it jumps under the thumb where the thumb lands and reports how far the thumb has moved
// from there, in canvas units. Only the stick graphic is held within the pad's radius; the offset is not.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/ui/match/TouchUI.h"

#include <vector>

namespace moorwake::engine {
class InputState;
}

namespace moorwake::game {

class Joystick {
  public:
    // How far the stick graphic may travel from the pad's centre, in canvas units.
    float maxRange = 100.0f;
    // The pad's resting place, as an offset from the canvas centre; it returns there on release.
    engine::Vec2 firstPos{0.0f, 0.0f};

    // Attaches to the area; positions are measured on the screen the input reports, read anew each time.
    void Start(TouchUI& area, const engine::InputState& input);

    // The thumb's offset from where it went down; zero while no finger is down.
    engine::Vec2 Position() const { return position; }
    engine::Vec2 BasePos() const { return basePos; }
    // Where to draw: the pad as an offset from the canvas centre, the stick as an offset from the pad.
    engine::Vec2 PadPosition() const { return padPosition; }
    engine::Vec2 StickPosition() const { return stickPosition; }
    // The pad and stick images are shown from the first press on.
    bool ImagesShown() const { return imagesShown; }

  private:
    engine::Vec2 ToCanvas(engine::Vec2 point) const;
    void OnDown(const PointerData& pointer);
    void OnUp(const PointerData& pointer);
    void OnTouch(const PointerData& pointer);

    const engine::InputState* input = nullptr;
    engine::Vec2 basePos{0.0f, 0.0f};
    engine::Vec2 position{0.0f, 0.0f};
    engine::Vec2 padPosition{0.0f, 0.0f};
    engine::Vec2 stickPosition{0.0f, 0.0f};
    bool imagesShown = false;
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game
