// Viewport fitting and render sizes.
#include "engine/render/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace moorwake::engine::render {

namespace {
// Fits cameras to the window's shape and turns a quality level into a render size and a shadow map
// size. These are pure functions with no shared state. OrthographicSize writes out its own 1920
// and 1080, so changing these two constants alters only RenderSizeFor.
constexpr int BEST_WIDTH = 1920;
constexpr int BEST_HEIGHT = 1080;
} // namespace

ViewportRect FitSixteenByNine(int w, int h) {
    if (w <= 0 || h <= 0) return {};
    // Below 1 the screen is narrower than 16:9: 1024x768 gives 0.75, so y 0.125 and height 0.75.
    const float a = (static_cast<float>(w) / static_cast<float>(h)) / (16.0f / 9.0f);
    if (a < 1.0f) return ViewportRect{0.0f, (1.0f - a) / 2.0f, 1.0f, a};
    return ViewportRect{(1.0f - 1.0f / a) / 2.0f, 0.0f, 1.0f / a, 1.0f};
}

float OrthographicSize(float size, int w, int h) {
    if (w <= 0 || h <= 0) return size;
    const bool wider = static_cast<float>(w) / static_cast<float>(h) > 16.0f / 9.0f;
    return wider ? size * static_cast<float>(h) / 1080.0f : size * static_cast<float>(w) / 1920.0f;
}

RenderSize RenderSizeFor(QualityLevel level) {
    // Ultra divides by 1, Low by 4, giving 480x270.
    const int divisor = static_cast<int>(level) + 1;
    return RenderSize{BEST_WIDTH / divisor, BEST_HEIGHT / divisor};
}

RenderSize RenderSizeFor(QualityLevel level, int screenWidth, int screenHeight) {
    const RenderSize best = RenderSizeFor(level);
    if (screenWidth <= 0 || screenHeight <= 0) return best;
    const ViewportRect fit = FitSixteenByNine(screenWidth, screenHeight);
    const float shownWidth = fit.width * static_cast<float>(screenWidth);
    const float shownHeight = fit.height * static_cast<float>(screenHeight);
    const float scale = std::min(
        {1.0f, shownWidth / static_cast<float>(best.width), shownHeight / static_cast<float>(best.height)});
    if (scale >= 1.0f) return best;
    return RenderSize{std::max(1, static_cast<int>(std::lround(static_cast<float>(best.width) * scale))),
                      std::max(1, static_cast<int>(std::lround(static_cast<float>(best.height) * scale)))};
}

int ShadowMapSizeFor(QualityLevel level) {
    switch (level) {
    case QualityLevel::Ultra:
        return 2048;
    case QualityLevel::High:
        return 1024;
    case QualityLevel::Medium:
        return 512;
    case QualityLevel::Low:
        return 0;
    }
    return 0;
}

} // namespace moorwake::engine::render
