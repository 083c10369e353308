// Floating pad: press re-bases it under the thumb, each frame measures the thumb, release puts it back.
#include "game/ui/match/Joystick.h"

#include "engine/input/InputState.h"

#include <glm/geometric.hpp>

namespace moorwake::game {

void Joystick::Start(TouchUI& area, const engine::InputState& source) {
    input = &source;
    padPosition = firstPos;
    subs.push_back(area.OnTouchDown.Subscribe([this](const PointerData& p) { OnDown(p); }));
    subs.push_back(area.OnTouchUp.Subscribe([this](const PointerData& p) { OnUp(p); }));
    subs.push_back(area.OnTouch.Subscribe([this](const PointerData& p) { OnTouch(p); }));
}

// Canvas point to an offset from the canvas centre, the frame the pad's anchored position is written in.
engine::Vec2 Joystick::ToCanvas(engine::Vec2 point) const {
    return point - input->Canvas().canvasSize * 0.5f;
}

void Joystick::OnDown(const PointerData& pointer) {
    basePos = ToCanvas(pointer.position);
    padPosition = basePos;
    imagesShown = true;
}

void Joystick::OnTouch(const PointerData& pointer) {
    position = ToCanvas(pointer.position) - basePos;
    const float length = glm::length(position);
    stickPosition = length > maxRange && length > 0.0f ? position * (maxRange / length) : position;
}

void Joystick::OnUp(const PointerData& /*pointer*/) {
    position = engine::Vec2(0.0f, 0.0f);
    stickPosition = engine::Vec2(0.0f, 0.0f);
    padPosition = firstPos;
}

} // namespace moorwake::game
