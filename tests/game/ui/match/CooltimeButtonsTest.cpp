// Attack and skill buttons: presses during a cool-down, the stepped overlay, and the match's phases.
#include "ControlsFixture.h"

using namespace moorwake;
using namespace moorwake::game;
using namespace moorwake::game::testing;

namespace {
// Frames until the button is prepared again, as seconds of game time.
float SecondsUntilPrepared(ControlsRig& rig, CooltimeBtn& button, float limit) {
    float elapsed = 0.0f;
    while (!button.IsPrepared() && elapsed < limit) {
        rig.Frame();
        elapsed += FRAME;
    }
    return elapsed;
}
} // namespace

TEST_F(ControlsFixture, AHumansAttackWaitsOneCooltimeDuringWhichPressesDoNothing) {
    int clicks = 0;
    auto s = attack.OnClick.Subscribe([&](bool) { ++clicks; });
    attack.SetCharType(CharType::Human, 2.0f);
    EXPECT_EQ(attack.iconImg, attack.humanAttackSprite);
    EXPECT_FALSE(attack.IsPrepared());
    Frame(60); // one second in
    EXPECT_NEAR(attack.NowCooltime(), 1.0f, 0.11f);
    EXPECT_NEAR(attack.DisableImg(), 0.5f, 0.06f);
    attackOnScreen.Press(); // a tap on the button
    hands.KeyDown(engine::Key::Space);
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Command().attack);
    const float rest = SecondsUntilPrepared(*this, attack, 5.0f);
    EXPECT_GT(rest, 0.85f);
    EXPECT_LT(rest, 1.2f);
    EXPECT_EQ(attack.DisableImg(), 0.0f);

    attackOnScreen.Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(attack.IsPrepared()); // cooling again
    Frame();
    EXPECT_TRUE(Command().attack);
    Frame();
    EXPECT_FALSE(Command().attack); // one frame only
}

TEST_F(ControlsFixture, DisablingStopsACooldownAndEveryWriteOfThePreparedFlagIsReported) {
    std::vector<bool> prepared;
    auto s = skill.OnPrepared.Subscribe([&](bool v) { prepared.push_back(v); });
    skill.SetSkill(ItemType::Bullet_Grenade, CharType::Human);
    Frame(3);
    skill.SetDisableButton();
    EXPECT_EQ(skill.DisableImg(), 1.0f);
    Frame(180);
    EXPECT_FALSE(skill.IsPrepared());
    skill.SetActiveButton();
    skill.SetActiveButton();
    EXPECT_EQ(prepared, (std::vector<bool>{false, false, true, true}));
}

TEST_F(ControlsFixture, SkillButtonTakesItemsWithTheirCooldownsAndIgnoresWhatIsNoSkill) {
    skill.SetSkill(ItemType::TrexSkill, CharType::Human);
    skill.SetSkill(ItemType::Food_Apple, CharType::Human);
    EXPECT_EQ(skill.iconImg, SpriteType::Icon_Item_None);
    EXPECT_EQ(skill.Cooltime(), 0.0f);
    EXPECT_FALSE(skill.IsPrepared());

    skill.SetSkill(ItemType::Bullet_Spear, CharType::Human);
    EXPECT_EQ(skill.iconImg, SpriteType::Icon_Item_Bullet_Spear);
    const float wait = SecondsUntilPrepared(*this, skill, 5.0f);
    EXPECT_GT(wait, 0.95f);
    EXPECT_LT(wait, 1.2f); // ten steps of 0.1 s, or eleven when rounding leaves a little over
    hands.KeyDown(engine::Key::E);
    Frame();
    EXPECT_TRUE(Command().skill);

    skill.SetSkill(ItemType::TrexSkill, CharType::T_Rex);
    EXPECT_EQ(skill.iconImg, SpriteType::Icon_Item_Skill_Dino_Roar);
    EXPECT_EQ(skill.Cooltime(), 30.0f);
    engine::Event<> gameEnd;
    skill.Listen(gameEnd);
    gameEnd.Invoke();
    EXPECT_EQ(skill.iconImg, SpriteType::Icon_Item_None);
    EXPECT_EQ(skill.Cooltime(), 0.0f);
    EXPECT_FALSE(skill.IsPrepared());
    Frame(2000);
    EXPECT_FALSE(skill.IsPrepared());
}

TEST_F(ControlsFixture, AttackButtonFollowsTheMatchPhasesOfTheLocalCharacter) {
    engine::Event<> reset, dinoTimer, dinoCancel, jail, gameEnd;
    engine::Event<bool> dinoComplete;
    std::optional<LocalCharInfo> me;
    attack.Listen({reset, dinoTimer, dinoComplete, dinoCancel, jail, gameEnd}, [&] { return me; });

    // Nobody to play (a spectator): the roles being dealt and the cage opening change nothing.
    attack.SetActiveButton();
    dinoComplete.Invoke(true);
    jail.Invoke();
    EXPECT_TRUE(attack.IsPrepared());

    // The T-Rex: blocked from its countdown until its cage opens, with no cool-down of its own meanwhile.
    me = LocalCharInfo{CharType::T_Rex, 10.0f};
    dinoTimer.Invoke();
    dinoComplete.Invoke(true);
    EXPECT_EQ(attack.iconImg, attack.t_RexAttackSprite);
    EXPECT_EQ(attack.Cooltime(), 10.0f);
    Frame(900);
    EXPECT_FALSE(attack.IsPrepared());
    jail.Invoke();
    EXPECT_TRUE(attack.IsPrepared());
    gameEnd.Invoke();
    EXPECT_FALSE(attack.IsPrepared());
    dinoCancel.Invoke();
    EXPECT_TRUE(attack.IsPrepared());

    // A human: the open cage does not free it; after a reset its cool-down is over at once.
    me = LocalCharInfo{CharType::Human, 10.0f};
    dinoComplete.Invoke(true);
    jail.Invoke();
    EXPECT_FALSE(attack.IsPrepared());
    reset.Invoke();
    EXPECT_EQ(attack.Cooltime(), 0.0f);
    Frame(700); // the running cool-down goes on to its end
    ASSERT_TRUE(attack.IsPrepared());
    attackOnScreen.Press();
    EXPECT_TRUE(attack.IsPrepared());
}
