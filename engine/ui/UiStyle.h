// Colours of the parts of controls that scenes do not build themselves (handles, ticks, carets, lists).
#pragma once

#include "engine/ui/Text.h"

#include <optional>

namespace moorwake::engine {

class World;

// Which regional shapes draw the characters the CJK languages share; the current language decides.
enum class HanShapes { Japanese, Korean, SimplifiedChinese, TraditionalChinese };

// A World service: the game's theme fills it once; the drawing reads it every frame.
struct UiStyle {
    Color accent{0.98f, 0.66f, 0.18f, 1.0f};    // slider fill, a toggle that is on, the caret
    Color track{0.16f, 0.20f, 0.27f, 1.0f};     // slider and switch tracks, an empty check box
    Color knob{0.97f, 0.96f, 0.92f, 1.0f};      // slider handle, switch knob
    Color listBack{0.12f, 0.15f, 0.20f, 1.0f};  // an open dropdown's entries
    Color listHover{0.22f, 0.28f, 0.36f, 1.0f}; // the chosen entry
    Color listText{0.95f, 0.95f, 0.92f, 1.0f};
    Color disabledTint{0.55f, 0.55f, 0.58f, 1.0f}; // multiplied into a control that takes no presses
    float radius = 16.0f;                          // corner radius of generated parts, canvas units
    float listFontSize = 34.0f;
    // Unset: the window's own choice.
    std::optional<HanShapes> hanShapes;

    static UiStyle& Of(World& world);
};

} // namespace moorwake::engine
