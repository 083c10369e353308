// The control style from the palette, and the CJK shapes per language.
#include "game/ui/kit/Theme.h"

#include "engine/ui/UiStyle.h"

namespace moorwake::game::theme {

// Writes the game's look into the World's shared UiStyle. Apply sets the colours, corner radius
// and list text size, while FollowLanguage sets only the Han shapes, so neither undoes the other's
// work.
void Apply(engine::World& world) {
    auto& style = engine::UiStyle::Of(world);
    style.accent = CORN;
    style.track = WELL;
    style.knob = INK;
    style.listBack = Rgb(22, 35, 45);
    style.listHover = SLATE;
    style.listText = INK;
    style.radius = RADIUS_CONTROL;
    style.listFontSize = BODY.size;
}

void FollowLanguage(engine::World& world, LanguageCode language) {
    auto& style = engine::UiStyle::Of(world);
    switch (language) {
    case LanguageCode::kor:
        style.hanShapes = engine::HanShapes::Korean;
        break;
    case LanguageCode::cn_cn:
        style.hanShapes = engine::HanShapes::SimplifiedChinese;
        break;
    case LanguageCode::cn_tw:
        style.hanShapes = engine::HanShapes::TraditionalChinese;
        break;
    default:
        // Catches each language without a case above, so shapes set for an earlier language do not
        // linger.
        style.hanShapes = engine::HanShapes::Japanese;
        break;
    }
}

} // namespace moorwake::game::theme
