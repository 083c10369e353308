// Fitting cameras to the screen's shape and the render size each graphics quality asks for.
#pragma once

namespace moorwake::engine::render {

// A viewport in fractions of the screen, origin bottom left.
struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

// A perspective camera kept at 16:9: bars above and below on a narrower screen, left and right on a wider
// one.
ViewportRect FitSixteenByNine(int screenWidth, int screenHeight);
// An orthographic camera's size scaled from the 1920×1080 reference to this screen.
float OrthographicSize(float size, int screenWidth, int screenHeight);

// The graphics quality levels, in the options' dropdown order.
enum class QualityLevel : int { Ultra = 0, High = 1, Medium = 2, Low = 3 };

struct RenderSize {
    int width = 0, height = 0;
};
// 1920×1080 divided by (level + 1), whole-number division.
RenderSize RenderSizeFor(QualityLevel level);
// The same, never larger than the part of a screen of that size the scene is shown in (its 16:9 fit):
// scaled down whole, keeping the shape, when it would be. A better level then brings more effects, not
// pixels the screen cannot show. A size of 0 or less is no limit.
RenderSize RenderSizeFor(QualityLevel level, int screenWidth, int screenHeight);
// Shadow map edge in texels; 0 turns shadows off.
int ShadowMapSizeFor(QualityLevel level);

} // namespace moorwake::engine::render
