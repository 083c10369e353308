// Turns SDL's input events into the World's input (fingers, mouse, keys, wheel, text, back).
#pragma once

#include "engine/ui/CanvasSpace.h"

union SDL_Event;

namespace moorwake::engine {

class InputState;

// Call from the event pump with every polled event; events that are not input are left alone. pointerCanvas
// maps window points (SDL's pointer coordinates) to the canvas. Mouse events that SDL makes up from
// touches, and touches made up from the mouse, are dropped: each device arrives once, as itself.
void ForwardSdlInput(const SDL_Event& event, InputState& input, const CanvasSpace& pointerCanvas);

// Hides the pointer and keeps reporting its motion at the window's edges (mouse look without a button held).
// False when the platform cannot capture it.
bool CapturePointer(bool captured);

} // namespace moorwake::engine
