// A lying pick-up's look over its life: its growth, its shrink and its spin.
#include "game/match/ItemLook.h"

#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

TEST(ItemLookTest, GrowsInHalfASecondShrinksAwayInThreeAndTurnsHalfATurnEvery0_8) {
    struct Case {
        float age, shrinkAge, scale;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},  {0.25f, 0.0f, 0.5f}, {0.5f, 0.0f, 1.0f},  {30.0f, 0.0f, 1.0f},
        {57.3f, 0.3f, 0.5f}, {60.0f, 3.0f, 0.0f}, {61.0f, 4.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ItemScale(c.age, c.shrinkAge), c.scale, 1e-3f)
            << c.age << " s, " << c.shrinkAge << " shrinking";
    EXPECT_LT(ItemScale(59.0f, 2.0f), 0.01f) << "most of the shrink comes early";

    const engine::Vec3 ahead(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(glm::dot(ItemSpin(0.0f) * ahead, ahead), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(ItemSpin(0.4f) * ahead, engine::Vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-4f)
        << "a quarter turn";
    EXPECT_NEAR(glm::dot(ItemSpin(0.8f) * ahead, ahead), -1.0f, 1e-4f) << "half a turn";
    EXPECT_NEAR(glm::dot(ItemSpin(1.6f) * ahead, ahead), 1.0f, 1e-4f) << "and round again";
    EXPECT_NEAR(glm::dot(ItemSpin(1000.4f) * ahead, engine::Vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-3f);
}

} // namespace
} // namespace moorwake::game
