// How the reference canvas maps onto a screen of any size and shape.
#pragma once

#include "engine/core/Math.h"

namespace moorwake::engine {

constexpr float REFERENCE_CANVAS_WIDTH = 1920.0f;
constexpr float REFERENCE_CANVAS_HEIGHT = 1080.0f;

// The canvas keeps its units square: it is scaled by the smaller of the two screen ratios, so the
// reference area always fits, and the longer screen side gets extra canvas for stretched anchors. A screen
// held upright turns the reference area upright too (1080 wide, 1920 tall): fitting 1920 units across a
// phone's short side would shrink every label to half its size.
struct CanvasSpace {
    float scale = 1.0f;                                               // screen pixels per canvas unit
    Vec2 canvasSize{REFERENCE_CANVAS_WIDTH, REFERENCE_CANVAS_HEIGHT}; // canvas units covering the screen
    float screenHeight = REFERENCE_CANVAS_HEIGHT;                     // pixels

    static CanvasSpace ForScreen(int widthPixels, int heightPixels) {
        CanvasSpace s;
        const float w = widthPixels > 0 ? static_cast<float>(widthPixels) : 1.0f;
        const float h = heightPixels > 0 ? static_cast<float>(heightPixels) : 1.0f;
        const bool upright = h > w;
        const float referenceWidth = upright ? REFERENCE_CANVAS_HEIGHT : REFERENCE_CANVAS_WIDTH;
        const float referenceHeight = upright ? REFERENCE_CANVAS_WIDTH : REFERENCE_CANVAS_HEIGHT;
        const float sx = w / referenceWidth;
        const float sy = h / referenceHeight;
        s.scale = sx < sy ? sx : sy;
        s.canvasSize = Vec2(w / s.scale, h / s.scale);
        s.screenHeight = h;
        return s;
    }
    bool Portrait() const { return canvasSize.y > canvasSize.x; }
    // Screen pixels have their origin at the top-left with y down; the canvas at the bottom-left with y up.
    Vec2 ScreenToCanvas(Vec2 pixel) const { return Vec2(pixel.x / scale, (screenHeight - pixel.y) / scale); }
};

} // namespace moorwake::engine
