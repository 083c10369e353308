// Where the minimap camera looks: the character's x and z inside the bounds, the map's middle when open.
#include "game/ui/match/MinimapCam.h"

#include <gtest/gtest.h>

using namespace moorwake;
using game::MinimapFocus;

TEST(MinimapFocusTest, TheCameraStaysInsideItsBoundsAndTheLargeMapShowsTheMiddle) {
    const game::MinimapBounds bounds{-189.7f, 40.5f, -143.0f, 11.5f};
    const engine::Vec2 middle{-74.6f, -65.75f};
    struct Case {
        engine::Vec2 character;
        bool wide;
        engine::Vec2 expected;
    };
    const Case cases[] = {
        {{100.0f, -50.0f}, false, {40.5f, -50.0f}},
        {{-200.0f, -50.0f}, false, {-189.7f, -50.0f}},
        {{-10.0f, 30.0f}, false, {-10.0f, 11.5f}},
        {{-10.0f, -300.0f}, false, {-10.0f, -143.0f}},
        {{-10.0f, -20.0f}, false, {-10.0f, -20.0f}},
        {{100.0f, 30.0f}, true, middle},
        {{-10.0f, -20.0f}, true, middle},
    };
    for (const Case& c : cases) {
        const engine::Vec2 got = MinimapFocus(bounds, middle, c.character, c.wide);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.character.x << "," << c.character.y << " wide " << c.wide;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.character.x << "," << c.character.y << " wide " << c.wide;
    }
}
