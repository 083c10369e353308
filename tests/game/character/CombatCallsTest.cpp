// The fighting calls as they travel: a throw's points survive the wire, and what is out of range (an item
// that is no weapon, negative damage, a point off any island) never reaches a handler.
#include "game/character/CombatCalls.h"

#include <gtest/gtest.h>

#include <limits>

namespace moorwake::game {
namespace {

TEST(CombatCallsTest, AThrowCrossesTheWireWithItsThreePoints) {
    const AttackCall sent{
        ThrowArgs::Of(ItemType::Bullet_Spear, {1.0f, 2.0f, 3.0f}, {-4.0f, 0.5f, 9.0f}, {0.0f, -0.1f, 0.99f})};
    const auto args = WriteCall(sent);
    ASSERT_EQ(args.size(), 10u);
    const auto got = ReadCall<AttackCall>(args);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->skillTypeIdx, static_cast<int32_t>(ItemType::Bullet_Spear));
    EXPECT_EQ(got->CharPos(), engine::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(got->TargetPos(), engine::Vec3(-4.0f, 0.5f, 9.0f));
    EXPECT_EQ(got->Direct(), engine::Vec3(0.0f, -0.1f, 0.99f));
    // The T-Rex's bite is the same call with no item and no points.
    EXPECT_TRUE(ReadCall<AttackCall>(WriteCall(AttackCall{})).has_value());
}

TEST(CombatCallsTest, OutOfRangeArgumentsAreDroppedOnArrival) {
    // A grenade or spear from the skill button; anything else is not thrown.
    FireBulletCall fire{ThrowArgs::Of(ItemType::Bullet_Grenade, {}, {}, {})};
    EXPECT_TRUE(ReadCall<FireBulletCall>(WriteCall(fire)).has_value());
    fire.skillTypeIdx = static_cast<int32_t>(ItemType::Active_GPS);
    EXPECT_FALSE(ReadCall<FireBulletCall>(WriteCall(fire)).has_value());
    fire =
        FireBulletCall{ThrowArgs::Of(ItemType::Bullet_Spear, {0.0f, 0.0f, 2.0f * WORLD_COORD_LIMIT}, {}, {})};
    EXPECT_FALSE(ReadCall<FireBulletCall>(WriteCall(fire)).has_value()) << "a point off any island";

    EXPECT_TRUE(ReadCall<TakeDamageCall>(WriteCall(TakeDamageCall{15.0f, 3.0f})).has_value());
    EXPECT_FALSE(ReadCall<TakeDamageCall>(WriteCall(TakeDamageCall{-15.0f, 3.0f})).has_value())
        << "no healing hits";
    EXPECT_FALSE(ReadCall<TakeDamageCall>(WriteCall(TakeDamageCall{15.0f, 100.0f})).has_value());
    EXPECT_FALSE(ReadCall<TakeDamageCall>({15.0f}).has_value());
    // A NaN compares false with every bound, so a range written as "not below, not above" would let it in.
    EXPECT_FALSE(ReadCall<TakeDamageCall>({std::numeric_limits<float>::quiet_NaN(), 3.0f}).has_value());

    TakeDMGByHumanCall hit{1.0f, 0.0f, 1.0f, static_cast<uint8_t>(ItemType::Bullet_Spear) + 1};
    EXPECT_FALSE(ReadCall<TakeDMGByHumanCall>(WriteCall(hit)).has_value());
    hit.skillTypeIdx = static_cast<uint8_t>(ItemType::None);
    EXPECT_TRUE(ReadCall<TakeDMGByHumanCall>(WriteCall(hit)).has_value()) << "nothing held, nothing dropped";
}

} // namespace
} // namespace moorwake::game
