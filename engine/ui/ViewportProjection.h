// Where a point of the 3-D world shows on the screen, published each frame by whoever draws the world (the
// windowed client's camera). Screen-space labels over characters read it; a World without a drawn view has
// none, and those labels stay hidden.
#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <optional>

namespace moorwake::engine {

struct ViewportProjection {
    // The point's place on the screen as fractions of its width and height from the bottom-left, or empty
    // when it lies behind the camera.
    std::function<std::optional<Vec2>(Vec3)> toViewport;
};

} // namespace moorwake::engine
