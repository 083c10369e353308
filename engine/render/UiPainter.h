// Draws a UI tree: panels, controls and labels, in the tree's order, with the World's control style.
#pragma once

#include "engine/platform/FontScript.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextFit.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace moorwake::engine {

class FontSet;
class TextCache;
class UiTree;
struct UiElement;
struct UiStyle;

class UiPainter {
  public:
    UiPainter(UiRenderer& renderer, TextCache& texts, FontSet& fonts);

    // The textures that raw images name (pictures rendered elsewhere); a name without one draws nothing.
    void SetPicture(const std::string& source, GLuint texture, int width, int height);

    // buttonColor colours a button that has no image of its own (a bare button still shows where it is).
    void Paint(const UiTree& tree, const CanvasSpace& space, const UiStyle& style, FontScript hanScript,
               Color buttonColor, uint64_t frame);

  private:
    struct Fit {
        std::string text;
        float fontSize = 0;
        float boxWidth = 0, boxHeight = 0, scale = 0;
        int face = 0;
        FittedText fitted;
    };
    void DrawElement(const UiElement& e);
    void DrawImage(const UiElement& e, const PixelRect& area, bool enabled);
    void DrawToggle(const UiElement& e, const PixelRect& area, bool enabled);
    void DrawSlider(const UiElement& e, const PixelRect& area, bool enabled);
    void DrawDropdown(const UiElement& e, const PixelRect& area);
    void DrawEntry(const UiElement& e, const PixelRect& area);
    void DrawSpinner(const UiElement& e, const PixelRect& area);
    void DrawPicture(const UiElement& e, const PixelRect& area);
    // Draws a label's fitted lines; returns the right end of its last line in pixels (for a caret).
    float DrawLabel(const Text& label, const PixelRect& area, float elementScale, float alpha);
    const FittedText& FitFor(const Text& label, float boxWidth, float boxHeight, float scale);
    PixelRect ToPixels(const UiRect& r) const;

    UiRenderer& renderer;
    TextCache& texts;
    FontSet& fonts;
    // Per frame.
    CanvasSpace space;
    const UiStyle* style = nullptr;
    FontScript han = FontScript::Japanese;
    Color bareButton;
    uint64_t frame = 0;
    bool clipping = false;
    UiRect clip;
    // Fitting measures every line; labels rarely change, so the result is kept by text and box.
    std::unordered_map<uint64_t, Fit> fits;
    struct Picture {
        GLuint texture = 0;
        int width = 0, height = 0;
    };
    std::unordered_map<std::string, Picture> pictures;
    std::vector<const struct TextImage*> runImages; // reused per line
};

} // namespace moorwake::engine
