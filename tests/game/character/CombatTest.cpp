// Fighting on a small floor: the attack area's choice of target, the T-Rex's bite, damage and stun,
// knock-backs with the held item dropped, and the T-Rex–human collision push with its protection.
#include "CharFixture.h"

#include "game/character/CharAttackArea.h"
#include "game/character/CharAttackOffset.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace moorwake::game {
namespace {

using test::Character;

float Dt(engine::World& world) {
    return world.GetTime().fixedDeltaTime;
}

// Each row places both humans by teleport, takes one fixed step and calls Search directly, so its
// outcome does not wait for the timer. The timer is tested separately after the table.
TEST(CombatTest, TheAttackAreaPicksTheNearestCharacterInsideItsRadiusAndCone) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    // Looking north (+z) with a 90° cone of radius 6; its own capsule is on a searched layer.
    Character dino = test::AddCharacter(*world, CharType::T_Rex, {0.0f, 0.0f, 0.0f});
    auto& area = dino.object->AddComponentWith<CharAttackArea>([](CharAttackArea& a) {
        a.radius = 6.0f;
        // The angle is the full width of the cone, 45° to either side of the heading: a human at
        // 40° is found and one at -50° is not.
        a.angle = 90.0f;
        // With the dinosaur layer in the mask, the search must leave out the searcher itself, or
        // the rows that expect nullptr would yield the T-Rex.
        a.targetMask =
            engine::LayerBit(engine::layers::HUMAN_CHAR) | engine::LayerBit(engine::layers::DINO_CHAR);
    });
    Character a = test::AddCharacter(*world, CharType::Human, {50.0f, 0.0f, 50.0f});
    Character b = test::AddCharacter(*world, CharType::Human, {-50.0f, 0.0f, 50.0f});
    // Turns a compass bearing and a distance into a point, measured clockwise from north: at(40,
    // 4) gives about (2.57, 0, 3.06), and a negative angle lies to the west.
    const auto at = [](float degrees, float distance) {
        return engine::Vec3(distance * std::sin(glm::radians(degrees)), 0.0f,
                            distance * std::cos(glm::radians(degrees)));
    };
    // About 70.7 units from the T-Rex, so a human parked here is out of play in any row.
    const engine::Vec3 away(50.0f, 0.0f, -50.0f);
    struct Case {
        const char* label;
        engine::Vec3 a;
        engine::Vec3 b;
        engine::GameObject* expected;
    };
    // The distances straddle the radius of 6. A centre at 6.3 still counts because part of the
    // capsule lies within 6, while one at 7 is wholly outside. In the last row the human at 2
    // units loses because 80° is beyond the 45° half-angle.
    const Case cases[] = {
        {"straight ahead", at(0.0f, 4.0f), away, a.object},
        {"inside the cone's edge", at(40.0f, 4.0f), away, a.object},
        {"outside the cone's edge", at(-50.0f, 4.0f), away, nullptr},
        {"behind", at(180.0f, 2.5f), away, nullptr},
        {"beyond the radius", at(0.0f, 7.0f), away, nullptr},
        {"the capsule reaches into the radius", at(0.0f, 6.3f), away, a.object},
        {"the nearer of two wins", at(10.0f, 5.0f), at(-20.0f, 3.0f), b.object},
        {"the one in the cone beats a nearer one outside", at(30.0f, 5.0f), at(80.0f, 2.0f), a.object},
    };
    std::vector<engine::GameObject*> changes;
    auto sub = area.onTargetChanged.Subscribe([&](engine::GameObject* t) { changes.push_back(t); });
    for (const Case& k : cases) {
        a.movement->Teleport(k.a);
        b.movement->Teleport(k.b);
        world->Step(static_cast<double>(Dt(*world)));
        area.Search();
        EXPECT_EQ(area.NowTarget(), k.expected) << k.label;
    }
    // The timer searches by itself, and a target that leaves is let go.
    a.movement->Teleport(at(0.0f, 3.0f));
    // A quarter of a second has to cover at least one search by the timer, so a longer search
    // interval would need a longer wait here.
    test::StepFor(*world, 0.25f);
    EXPECT_EQ(area.NowTarget(), a.object);
    // Drops what the table rows recorded, so the list below holds nothing but the loss of the
    // target.
    changes.clear();
    a.movement->Teleport(away);
    test::StepFor(*world, 0.25f);
    EXPECT_EQ(area.NowTarget(), nullptr);
    // One single null entry: losing the target is announced once, and further searches that find
    // nobody add no entry.
    EXPECT_EQ(changes, std::vector<engine::GameObject*>{nullptr});
}

// A T-Rex with its jaws before it and two humans standing in them.
struct BiteScene {
    // Declared first and so destroyed last: the subscription and the raw pointers below go before
    // the world that owns what they refer to.
    std::unique_ptr<engine::World> world = test::ManualWorld();
    Character dino;
    Character left;
    Character right;
    std::vector<CharCombat*> killed;
    engine::Subscription killSub;

    BiteScene() {
        test::AddFloor(*world);
        dino = test::AddCharacter(*world, CharType::T_Rex, {0.0f, 0.0f, 0.0f});
        auto& jaws = world->CreateObject("AttackOffset");
        jaws.transform().SetParent(&dino.object->transform(), false);
        jaws.transform().localPosition = {0.0f, 1.0f, 1.6f};
        jaws.AddComponent<CharAttackOffset>();
        left = test::AddCharacter(*world, CharType::Human, {-0.5f, 0.0f, 2.0f});
        right = test::AddCharacter(*world, CharType::Human, {0.5f, 0.0f, 2.0f});
        killSub = dino.combat->onKill.Subscribe([this](CharCombat& v) { killed.push_back(&v); });
    }
    int Dead() const {
        return int(left.combat->State().combat.isDeath) + int(right.combat->State().combat.isDeath);
    }
};

TEST(CombatTest, ABiteKillsOneHumanOutrightAndEndsAfterItsTime) {
    BiteScene s;
    test::StepFor(*s.world, 0.5f);
    EXPECT_EQ(s.Dead(), 0) << "jaws touching without a bite hurt no one";

    s.dino.combat->ReceiveBite();
    EXPECT_TRUE(s.dino.combat->State().combat.isAttack);
    test::StepFor(*s.world, 0.1f);
    EXPECT_EQ(s.Dead(), 1) << "one victim per bite, though both stand in the jaws";
    ASSERT_EQ(s.killed.size(), 1u);
    EXPECT_TRUE(s.killed[0]->State().combat.isDeath);
    EXPECT_FALSE(s.dino.combat->State().combat.isAttack);

    // The next bite takes the other one; a bite during a bite is refused.
    s.dino.combat->ReceiveBite();
    s.dino.combat->ReceiveBite();
    test::StepFor(*s.world, 0.1f);
    EXPECT_EQ(s.Dead(), 2);
    EXPECT_EQ(s.killed.size(), 2u);

    // With no one in reach the jaws stay open for the bite's time, then close.
    s.dino.combat->ReceiveBite();
    test::StepFor(*s.world, ATTACK_DELAY - 0.1f);
    EXPECT_TRUE(s.dino.combat->State().combat.isAttack);
    test::StepFor(*s.world, 0.2f);
    EXPECT_FALSE(s.dino.combat->State().combat.isAttack);
}

TEST(CombatTest, ABitingTRexTurnsTowardItsTarget) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    Character dino = test::AddCharacter(*world, CharType::T_Rex, {0.0f, 0.0f, 0.0f});
    // A width of 180° reaches 90° to either side, so the human at 45° is within the cone. The
    // radius keeps its default, which must span the 5.66 units to (4, 0, 4).
    dino.object->AddComponentWith<CharAttackArea>([](CharAttackArea& a) { a.angle = 180.0f; });
    test::AddCharacter(*world, CharType::Human, {4.0f, 0.0f, 4.0f}); // north-east
    // Gives the area's timer time to find the human first, so the unchanged heading shows that
    // having a target is not enough to turn.
    test::StepFor(*world, 0.3f);
    EXPECT_NEAR(dino.movement->State().heading, 0.0f, 1e-3f) << "no turn without a bite";
    dino.combat->ReceiveBite();
    test::StepFor(*world, 1.0f);
    // The human is as far east as north, so its bearing is atan2(4, 4), or 45°.
    EXPECT_NEAR(dino.movement->State().heading, 45.0f, 1.0f);
}

TEST(CombatTest, AStunEndsTheBiteAndOnlyTheOwnersCopyBites) {
    BiteScene s;
    s.dino.combat->ReceiveBite();
    s.dino.combat->SetStun(1.0f, DebuffType::Take_Damage);
    EXPECT_FALSE(s.dino.combat->State().combat.isAttack);
    test::StepFor(*s.world, 0.2f);
    EXPECT_EQ(s.Dead(), 0);

    BiteScene other;
    other.dino.combat->isMine = false; // a copy that only watches this T-Rex
    other.dino.combat->ReceiveBite();
    test::StepFor(*other.world, 0.2f);
    EXPECT_EQ(other.Dead(), 0) << "the bite is decided on the T-Rex owner's peer";
}

TEST(CombatTest, StunRestartsWithoutANewAnnouncementAndZeroDoesNothing) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    Character h = test::AddCharacter(*world, CharType::Human, {});
    std::vector<DebuffType> debuffs;
    int standUps = 0;
    auto s1 = h.combat->onDebuff.Subscribe([&](CharType, DebuffType t) { debuffs.push_back(t); });
    auto s2 = h.combat->onStandUp.Subscribe([&] { ++standUps; });

    h.combat->SetStun(0.0f, DebuffType::Take_Damage);
    EXPECT_FALSE(h.combat->State().combat.isStun);
    h.combat->SetStun(2.2f, DebuffType::Take_Damage);
    test::StepFor(*world, 0.5f);
    h.combat->SetStun(1.0f, DebuffType::Stun_Explosive);
    EXPECT_EQ(debuffs, std::vector<DebuffType>{DebuffType::Take_Damage}) << "one announcement per stun";
    // Stunned: the command to walk is not obeyed.
    const engine::Vec3 from = h.movement->State().position;
    for (int i = 0; i < 10; ++i) {
        h.command->move = {0.0f, 1.0f};
        world->Step(static_cast<double>(Dt(*world)));
    }
    EXPECT_LT(test::FlatDistance(h.movement->State().position, from), 1e-3f);
    test::StepFor(*world, 0.75f);
    EXPECT_TRUE(h.combat->State().combat.isStun);
    EXPECT_EQ(standUps, 0);
    test::StepFor(*world, 0.1f);
    EXPECT_FALSE(h.combat->State().combat.isStun) << "1 s after the second stun, not 2.2 s after the first";
    EXPECT_EQ(standUps, 1);
}

TEST(CombatTest, DamageHurtsThenKillsOnceAndOnlyTheOwnerDecidesTheDeath) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    Character mine = test::AddCharacter(*world, CharType::Human, {0.0f, 0.0f, 0.0f});
    Character theirs = test::AddCharacter(*world, CharType::Human, {5.0f, 0.0f, 0.0f}, 0.0f, false);
    int deathsSent = 0;
    int hurts = 0;
    mine.combat->sends.death = [&](DeathType t) {
        EXPECT_EQ(t, DeathType::Be_Hunted);
        ++deathsSent;
    };
    theirs.combat->sends.death = [&](DeathType) { ++deathsSent; };
    auto sub = mine.combat->onTakeDamage.Subscribe([&] { ++hurts; });

    mine.combat->ReceiveTakeDamage(60.0f, 0.5f);
    EXPECT_FLOAT_EQ(mine.combat->State().vitals.hp, 40.0f);
    EXPECT_EQ(hurts, 1);
    EXPECT_TRUE(mine.combat->State().combat.isStun);
    mine.combat->ReceiveTakeDamage(40.0f, 0.5f);
    mine.combat->ReceiveTakeDamage(40.0f, 0.5f); // a second blast before the death call came back
    EXPECT_EQ(deathsSent, 1);
    EXPECT_EQ(hurts, 1) << "a killing hit is no mere hurt";
    // The second blast reaches every other copy before the death call: it counts here too.
    EXPECT_FLOAT_EQ(mine.combat->State().vitals.hp, -40.0f);
    mine.combat->ApplyDeath(); // the death call arrives
    mine.combat->ReceiveTakeDamage(40.0f, 0.5f);
    EXPECT_FLOAT_EQ(mine.combat->State().vitals.hp, -40.0f) << "the dead take no damage";
    EXPECT_EQ(deathsSent, 1);

    theirs.combat->ReceiveTakeDamage(100.0f, 0.5f);
    EXPECT_EQ(deathsSent, 1) << "another peer's character waits for its owner's death call";
    EXPECT_FALSE(theirs.combat->State().combat.isDeath);
    theirs.combat->ReceiveTakeDamage(std::nanf(""), 0.5f);
    EXPECT_FLOAT_EQ(theirs.combat->State().vitals.hp, 0.0f) << "a NaN from the wire changes nothing";
}

TEST(CombatTest, AHitByAHumanDropsTheHeldItemAndKnocksBackAwayFromTheAttacker) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    Character attacker = test::AddCharacter(*world, CharType::Human, {0.0f, 0.0f, -3.0f});
    Character victim = test::AddCharacter(*world, CharType::Human, {0.0f, 0.0f, 0.0f});
    Character watched = test::AddCharacter(*world, CharType::Human, {10.0f, 0.0f, 0.0f}, 0.0f, false);
    victim.combat->SetSkillType(ItemType::Bullet_Grenade);
    watched.sim->Change().combat.held = ItemType::Active_GPS;
    std::vector<std::tuple<ItemType, engine::Vec3, engine::Vec3>> drops;
    auto sub = victim.combat->onDropItem.Subscribe(
        [&](ItemType t, engine::Vec3 at, engine::Vec3 from) { drops.emplace_back(t, at, from); });
    test::StepFor(*world, 0.1f);

    victim.combat->ReceiveCommand(static_cast<uint8_t>(RPCCmd::TakeDamageByDino), attacker.combat);
    EXPECT_FALSE(victim.combat->State().combat.isStun) << "a hit by the T-Rex's command does nothing";
    EXPECT_THROW(victim.combat->ReceiveCommand(7, attacker.combat), std::out_of_range);
    EXPECT_EQ(victim.combat->State().combat.held, ItemType::Bullet_Grenade);

    const engine::Vec3 from = victim.movement->State().position;
    victim.combat->ReceiveCommand(static_cast<uint8_t>(RPCCmd::TakeDamageByHuman), attacker.combat);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(std::get<0>(drops[0]), ItemType::Bullet_Grenade);
    EXPECT_EQ(std::get<2>(drops[0]), attacker.combat->Position());
    EXPECT_EQ(victim.combat->State().combat.held, ItemType::None) << "the owner's hand is empty";
    EXPECT_TRUE(victim.combat->State().combat.isStun);
    EXPECT_NEAR(victim.combat->State().combat.stunTime, HUMAN_HIT_STUN, 1e-4f);
    EXPECT_NEAR(victim.movement->State().heading, 180.0f, 1e-3f) << "it faces the attacker as it reels";
    test::StepFor(*world, 1.0f);
    const engine::Vec3 to = victim.movement->State().position;
    // The push swells to 1.8 and dies away: about half a second of travel at force 2.5.
    EXPECT_GT(to.z - from.z, 1.0f);
    EXPECT_LT(to.z - from.z, 1.7f);
    EXPECT_NEAR(to.x, from.x, 1e-3f) << "straight away from the attacker";
    EXPECT_FALSE(victim.combat->IsPushed());

    // A watching copy shows the drop but does not decide the hand.
    watched.combat->ReceiveTakeDmgByHuman(attacker.combat->Position(), ItemType::Active_GPS);
    EXPECT_EQ(watched.combat->State().combat.held, ItemType::Active_GPS);

    // While stunned, a second knock-back is ignored.
    const engine::Vec3 still = victim.movement->State().position;
    victim.combat->ReceiveCollisionByDino(still - engine::Vec3(0.0f, 0.0f, 1.0f));
    test::StepFor(*world, 0.5f);
    EXPECT_LT(test::FlatDistance(victim.movement->State().position, still), 1e-3f);
}

TEST(CombatTest, TheTRexRunningIntoAHumanPushesItOnceThenProtectsItForThreeSeconds) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    Character dino = test::AddCharacter(*world, CharType::T_Rex, {0.0f, 0.0f, 0.0f});
    Character human = test::AddCharacter(*world, CharType::Human, {0.0f, 0.0f, 3.0f});
    std::vector<float> pushes;
    auto sub = human.combat->onDebuff.Subscribe([&](CharType, DebuffType t) {
        EXPECT_EQ(t, DebuffType::Stun_Collision);
        pushes.push_back(static_cast<float>(world->GetTime().time));
    });
    // The T-Rex keeps walking at the human.
    const float dt = Dt(*world);
    float protectedUntil = 0.0f;
    bool sawProtection = false;
    for (float t = 0.0f; t < 9.0f; t += dt) {
        const engine::Vec3 to = human.combat->Position() - dino.combat->Position();
        dino.sim->Change().rig.yaw = glm::degrees(std::atan2(to.x, to.z));
        dino.command->move = {0.0f, 1.0f};
        world->Step(static_cast<double>(dt));
        if (pushes.size() == 1 && !sawProtection) {
            EXPECT_TRUE(human.combat->State().combat.isCollisionDelay);
            EXPECT_NEAR(human.combat->State().combat.stunTime, DINO_COLLISION_STUN, dt);
            protectedUntil = pushes[0] + COLLISION_PROTECTION_TIME;
            sawProtection = true;
        }
        if (sawProtection && static_cast<float>(world->GetTime().time) > protectedUntil + dt &&
            pushes.size() == 1) {
            EXPECT_FALSE(human.combat->State().combat.isCollisionDelay)
                << "protection ends after three seconds";
        }
    }
    ASSERT_GE(pushes.size(), 2u) << "the chase goes on after the protection";
    EXPECT_GE(pushes[1] - pushes[0], COLLISION_PROTECTION_TIME - dt) << "no push while protected";
    EXPECT_GT(human.combat->Position().z, 3.0f + 1.0f) << "pushed away, north";
}

TEST(CombatTest, AHumanRunningIntoTheTRexIsPushedBackFromIt) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    Character dino = test::AddCharacter(*world, CharType::T_Rex, {0.0f, 0.0f, 3.0f});
    Character human = test::AddCharacter(*world, CharType::Human, {0.0f, 0.0f, 0.0f});
    int pushes = 0;
    auto sub = human.combat->onDebuff.Subscribe([&](CharType, DebuffType) { ++pushes; });
    float closest = 100.0f;
    for (int i = 0; i < 50 && pushes == 0; ++i) {
        human.command->move = {0.0f, 1.0f};
        world->Step(static_cast<double>(Dt(*world)));
        closest = std::min(closest, 3.0f - human.combat->Position().z);
    }
    ASSERT_EQ(pushes, 1);
    test::StepFor(*world, 1.0f);
    EXPECT_GT(3.0f - human.combat->Position().z, closest + 1.0f) << "pushed south, away from the T-Rex";
    EXPECT_NEAR(human.combat->Position().x, 0.0f, 1e-3f);
    EXPECT_TRUE(human.combat->State().combat.isCollisionDelay);
    EXPECT_FALSE(dino.combat->State().combat.isStun) << "the T-Rex is not pushed";
}

} // namespace
} // namespace moorwake::game
