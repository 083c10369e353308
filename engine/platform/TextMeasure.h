// Measuring labels with the real fonts, for drawing and for layout checks that run without a window.
#pragma once

#include "engine/platform/FontScript.h"
#include "engine/platform/FontSet.h"
#include "engine/ui/TextFit.h"

#include <memory>
#include <string_view>
#include <vector>

namespace moorwake::engine {

// A piece of a line drawn with one font.
struct TextRun {
    std::string_view text;
    FontScript script;
};

// Splits a line into runs by the font that has each character: the label's own script first, then the
// Latin font, then the CJK collection (a Thai label's digits and brackets come from the Latin font).
std::vector<TextRun> SplitRuns(FontSet& fonts, std::string_view text, FontScript script, FontScript hanScript,
                               TextFace face);

// The width of a line in pixels at a pixel size, over its runs (0 when no font is there).
int MeasureLine(FontSet& fonts, std::string_view text, FontScript script, TextFace face, int pixelSize,
                FontScript hanScript = FontScript::Japanese);

// The font script a label is drawn with: the icon face ignores scripts, every other label takes the
// script of its whole text, so all its lines share one font.
FontScript LabelScript(const Text& label, FontScript hanScript);

// A width function for FitText in canvas units, measuring at the pixel size the label gets at the given
// canvas scale (pixels per canvas unit), so a check at scale 1 sees the fonts as the reference screen does.
TextWidth LabelWidth(FontSet& fonts, const Text& label, FontScript hanScript, float scale);

// The font library and the game's fonts without a window (tests, tools). Throws std::runtime_error when
// the font library does not start.
class HeadlessFonts {
  public:
    explicit HeadlessFonts(FontPaths paths = {});
    ~HeadlessFonts();
    HeadlessFonts(const HeadlessFonts&) = delete;
    HeadlessFonts& operator=(const HeadlessFonts&) = delete;
    FontSet& Fonts() { return *fonts; }

  private:
    std::unique_ptr<FontSet> fonts;
};

} // namespace moorwake::engine
