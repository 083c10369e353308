// The game's one look: palette, type sizes, corner radii and icons, shared by every screen.
#pragma once

#include "engine/ui/Text.h"
#include "game/boot/Enums.h"

namespace moorwake::engine {
class World;
}

namespace moorwake::game::theme {

using engine::Color;

constexpr Color Rgb(int r, int g, int b, float a = 1.0f) {
    return Color{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                 static_cast<float>(b) / 255.0f, a};
}

// Dusk over the moor: deep teal-blue grounds, warm corn gold for what the player acts on.
inline constexpr Color SKY_TOP = Rgb(24, 52, 64);
inline constexpr Color SKY_BOTTOM = Rgb(10, 20, 28);
inline constexpr Color CARD = Rgb(27, 42, 53, 0.96f);
inline constexpr Color CARD_BORDER = Rgb(52, 76, 92);
inline constexpr Color POPUP = Rgb(31, 47, 59);
inline constexpr Color POPUP_BOTTOM = Rgb(25, 39, 49); // popups are opaque: nothing shows through them
inline constexpr Color SCRIM = Rgb(4, 8, 12, 0.62f);
inline constexpr Color WELL = Rgb(16, 27, 35); // insets: fields, bar tracks
inline constexpr Color CORN = Rgb(255, 194, 61);
inline constexpr Color CORN_DEEP = Rgb(236, 142, 28);
inline constexpr Color TEAL = Rgb(58, 168, 143);
inline constexpr Color TEAL_DEEP = Rgb(36, 120, 102);
inline constexpr Color SLATE = Rgb(50, 69, 84);
inline constexpr Color SLATE_DEEP = Rgb(37, 52, 64);
inline constexpr Color EMBER = Rgb(229, 83, 61);
inline constexpr Color EMBER_DEEP = Rgb(186, 52, 36);
inline constexpr Color XP = Rgb(111, 211, 255);
inline constexpr Color XP_DEEP = Rgb(58, 150, 220);
inline constexpr Color INK = Rgb(243, 241, 232);   // text on dark grounds
inline constexpr Color MUTED = Rgb(159, 179, 191); // captions
inline constexpr Color INK_DARK = Rgb(48, 30, 6);  // text on corn
inline constexpr Color OUTLINE = Rgb(8, 14, 20, 0.9f);

inline constexpr float RADIUS_CARD = 28.0f;
inline constexpr float RADIUS_POPUP = 36.0f;
inline constexpr float RADIUS_CONTROL = 20.0f;
inline constexpr float SHADOW_CARD = 28.0f;
inline constexpr float SHADOW_POPUP = 56.0f;

// Type sizes in canvas units, with the smallest each may shrink to when a language runs long. The floor
// keeps text readable: at worst about 24 pixels on a phone.
struct Type {
    float size;
    float min;
    engine::TextFace face;
};
inline constexpr Type DISPLAY{104.0f, 64.0f, engine::TextFace::Bold};
inline constexpr Type TITLE{56.0f, 36.0f, engine::TextFace::Bold};
inline constexpr Type HEADING{44.0f, 30.0f, engine::TextFace::Bold};
inline constexpr Type BUTTON{40.0f, 26.0f, engine::TextFace::Bold};
inline constexpr Type BODY{36.0f, 26.0f, engine::TextFace::Regular};
inline constexpr Type CAPTION{28.0f, 24.0f, engine::TextFace::Regular};
inline constexpr Type NUMBER{46.0f, 30.0f, engine::TextFace::Bold};

// Icon font code points.
namespace icon {
inline constexpr const char* CORN = "\xEF\x86\x8C";       // a sprouting stalk
inline constexpr const char* STAR = "\xEF\x80\x85";       // experience
inline constexpr const char* RANDOM = "\xEF\x81\xB4";     // random match
inline constexpr const char* PLUS = "\xEF\x81\xA7";       // create a room
inline constexpr const char* KEY = "\xEF\x82\x84";        // join by code
inline constexpr const char* TARGET = "\xEF\x85\x80";     // practice
inline constexpr const char* COG = "\xEF\x80\x93";        // options
inline constexpr const char* PENCIL = "\xEF\x81\x80";     // nickname
inline constexpr const char* GLOBE = "\xEF\x82\xAC";      // region, language
inline constexpr const char* VOLUME = "\xEF\x80\xA8";     // volume
inline constexpr const char* CROSSHAIRS = "\xEF\x81\x9B"; // sight sensitivity
inline constexpr const char* DESKTOP = "\xEF\x84\x88";    // graphics
inline constexpr const char* POWER = "\xEF\x80\x91";      // quit
inline constexpr const char* CLOSE = "\xEF\x80\x8D";      // close a popup
inline constexpr const char* CHECK = "\xEF\x80\x8C";
inline constexpr const char* WARNING = "\xEF\x81\xB1";  // a notice
inline constexpr const char* DOWNLOAD = "\xEF\x80\x99"; // update
inline constexpr const char* CLOUD_UP = "\xEF\x83\xAE";
inline constexpr const char* CLOUD_DOWN = "\xEF\x83\xAD";
inline constexpr const char* LANGUAGE = "\xEF\x86\xAB";
inline constexpr const char* SKIN = "\xEF\x86\x83";      // the skin collection
inline constexpr const char* CART = "\xEF\x81\xBA";      // buy
inline constexpr const char* CLOCK = "\xEF\x80\x97";     // a wait
inline constexpr const char* THUMBS_UP = "\xEF\x85\xA4"; // rate the game
} // namespace icon

// Writes the control style the drawing uses for handles, ticks and lists.
void Apply(engine::World& world);
// The CJK shapes for the current language, set on every language change.
void FollowLanguage(engine::World& world, LanguageCode language);

} // namespace moorwake::game::theme
