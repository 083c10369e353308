// Using the slot, as rules: what each item does on its user's peer and on the others, whom a roar reaches,
// the roar's cool-down, the locator's timed view and its arrow.
#include "game/character/ItemSkillRules.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

TEST(ItemSkillRulesTest, EachItemOnItsUsersPeerAndOnTheOthers) {
    struct Case {
        ItemType type;
        CharType user;
        bool isMine;
        bool hasDino;
        bool roar, speedUp, rootSelf, fillStamina;
        float hpCost;
        bool locator;
        std::string_view notice;
    };
    const Case cases[] = {
        {ItemType::TrexSkill, CharType::T_Rex, true, true, true, false, true, false, 0, false,
         NOTICE_ROAR_MINE},
        {ItemType::TrexSkill, CharType::T_Rex, false, true, true, false, false, false, 0, false, ""},
        {ItemType::Active_Potion_Stamina, CharType::Human, true, true, false, false, false, true, 0, false,
         "MD_NOTICE_TXT_ITEM_ACTIVE_POTION_STAMINA"},
        {ItemType::Active_Potion_Stamina, CharType::Human, false, true, false, false, false, false, 0, false,
         ""},
        // The boost shows on every peer; its HP cost is paid on the user's.
        {ItemType::Active_Potion_SteamPack, CharType::Human, true, true, false, true, false, false, 20, false,
         "MD_NOTICE_TXT_ITEM_ACTIVE_POTION_STEAMPACK"},
        {ItemType::Active_Potion_SteamPack, CharType::Human, false, true, false, true, false, false, 0, false,
         ""},
        {ItemType::Active_GPS, CharType::Human, true, true, false, false, false, false, 0, true,
         "MD_NOTICE_TXT_ITEM_ACTIVE_GPS"},
        // No T-Rex in the match: the locator is used up and says so.
        {ItemType::Active_GPS, CharType::Human, true, false, false, false, false, false, 0, false,
         NOTICE_NO_DINO},
        {ItemType::Active_GPS, CharType::Human, false, true, false, false, false, false, 0, false, ""},
        {ItemType::Bullet_Grenade, CharType::Human, true, true, false, false, false, false, 0, false,
         "MD_NOTICE_TXT_ITEM_ACTIVE_GRENADE"},
        {ItemType::Bullet_Spear, CharType::Human, true, true, false, false, false, false, 0, false,
         "MD_NOTICE_TXT_ITEM_ACTIVE_SPEAR"},
        {ItemType::Food_Ham, CharType::Human, true, true, false, false, false, false, 0, false, ""},
    };
    for (const Case& c : cases) {
        const SkillUse u = UseOf(c.type, c.user, c.isMine, c.hasDino);
        const std::string label = std::string(ToName(c.type)) + (c.isMine ? " mine" : " other") +
                                  (c.hasDino ? "" : " without a T-Rex");
        EXPECT_EQ(u.roar, c.roar) << label;
        EXPECT_EQ(u.speedUp, c.speedUp) << label;
        EXPECT_EQ(u.rootSelf, c.rootSelf) << label;
        EXPECT_EQ(u.fillStamina, c.fillStamina) << label;
        EXPECT_EQ(u.hpCost, c.hpCost) << label;
        EXPECT_EQ(u.locator, c.locator) << label;
        EXPECT_EQ(u.notice, c.notice) << label;
        // A timed effect of the same type ends on the user's peer only.
        EXPECT_EQ(u.cancelTimed, c.isMine && c.user == CharType::Human) << label;
    }
}

TEST(ItemSkillRulesTest, ARoarSlowsEachLivingHumanOnceAndNothingElse) {
    int a = 0, b = 0, rex = 0, ghost = 0;
    const RoarReach reached[] = {
        {&a, CharType::Human, false}, {nullptr, CharType::None, false}, {&rex, CharType::T_Rex, false},
        {&a, CharType::Human, false}, {&ghost, CharType::Human, true},  {&b, CharType::Human, false},
    };
    EXPECT_EQ(RoarVictims(reached), (std::vector<size_t>{0, 5}));
    EXPECT_TRUE(RoarVictims({}).empty());
}

TEST(ItemSkillRulesTest, TheRoarWaitsThirtySecondsFromTheLastOne) {
    EXPECT_TRUE(RoarReady(std::nullopt));
    EXPECT_FALSE(RoarReady(0.0f));
    EXPECT_FALSE(RoarReady(29.0f));
    EXPECT_FLOAT_EQ(RoarCoolLeft(12.0f), 18.0f);
    // Fixed-step rounding of the button's own 30 s never refuses its press.
    EXPECT_TRUE(RoarReady(ROAR_COOL_TIME - 0.02f));
    EXPECT_TRUE(RoarReady(45.0f));
    // On arrival a roar is refused only when clearly too soon: the link's jitter is allowed for.
    EXPECT_TRUE(RoarAccepted(std::nullopt));
    EXPECT_TRUE(RoarAccepted(ROAR_COOL_TIME - 0.3f));
    EXPECT_FALSE(RoarAccepted(10.0f));
}

TEST(ItemSkillRulesTest, ALocatorUsedAgainRestartsItsViewAndTheFirstEndNeverComes) {
    TimedEffects t;
    StartTimed(t, ItemType::Active_GPS, GPS_TIME);
    EXPECT_TRUE(StepTimed(t, 6.0f, false).empty());
    // The second use ends the first without its end and starts ten new seconds.
    CancelTimed(t, ItemType::Active_GPS);
    StartTimed(t, ItemType::Active_GPS, GPS_TIME);
    EXPECT_TRUE(StepTimed(t, 6.0f, false).empty()) << "the first view's end came";
    EXPECT_EQ(StepTimed(t, 4.1f, false), std::vector<ItemType>{ItemType::Active_GPS});
    EXPECT_TRUE(t.timeLeft.empty());
    // A death ends it at once.
    StartTimed(t, ItemType::Active_GPS, GPS_TIME);
    EXPECT_EQ(StepTimed(t, 0.02f, true), std::vector<ItemType>{ItemType::Active_GPS});
}

TEST(ItemSkillRulesTest, TheArrowLooksAboveItsTargetForItsTimeThenHides) {
    const ArrowState none;
    EXPECT_FALSE(ShowArrow(none, 0.0f).shown) << "a zero time shows nothing";
    ArrowState a = ShowArrow(none, GPS_TIME);
    ASSERT_TRUE(a.shown);
    const engine::Vec3 from(0.0f, 2.5f, 0.0f);
    a = StepArrow(a, from, engine::Vec3(10.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_TRUE(a.shown);
    EXPECT_FLOAT_EQ(a.time, GPS_TIME - 1.0f);
    // From 2.5 up, toward 2.5 above the target's feet: level, along +x.
    EXPECT_NEAR(glm::length(a.direction - engine::Vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    a = StepArrow(a, from, engine::Vec3(0.0f, 0.0f, -4.0f), 8.99f);
    EXPECT_TRUE(a.shown);
    EXPECT_NEAR(a.direction.z, -1.0f, 1e-5f);
    a = StepArrow(a, from, engine::Vec3(0.0f, 0.0f, -4.0f), 0.02f);
    EXPECT_FALSE(a.shown);
    EXPECT_EQ(a.time, 0.0f);
    // Its target gone, it hides at once.
    EXPECT_FALSE(StepArrow(ShowArrow(none, 5.0f), from, std::nullopt, 0.02f).shown);
}

} // namespace
} // namespace moorwake::game
