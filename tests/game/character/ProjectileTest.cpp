// Thrown weapons on rigid bodies: a spear hurts the T-Rex once and sticks into its nearest body part, and
// stops harmlessly in the ground or a human; a grenade goes off on its first contact once armed and hurts
// whoever each peer owns within its blast, the thrower included.
#include "CharFixture.h"

#include "game/boot/DataPool.h"
#include "game/character/Projectile.h"
#include "game/character/ProjectileRules.h"

#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

using test::Character;

// Reads a weapon's figures from the game's own tables, so expected damage and stun follow the data
// and are not written into the tests. A throw enters through the human's combat component, which
// asks a hook for the pooled projectile; stepping the world then carries it through turn, flight,
// contact and return. Scenes are built from one peer's point of view, with ownership flags
// deciding whose health may change there. The last test needs no world and checks the throwing
// rules as plain functions.
BulletData Loaded(ItemType type) {
    DataPool data(std::filesystem::path(MOORWAKE_ASSET_DIR) / "Data", [] { return LanguageCode::eng; });
    return LoadBulletData(type, data);
}

// Adds the component while the object is active and switches the object off afterwards, the state
// in which it waits for a throw. The world owns the object; the reference is good while the world
// lives.
Projectile& AddProjectile(engine::World& world, ItemType type) {
    auto& o = world.CreateObject(std::string(ToName(type)));
    auto& p = o.AddComponentWith<Projectile>([&](Projectile& b) { b.data = Loaded(type); });
    o.SetActive(false); // in the pool
    return p;
}

// A human about to throw, facing north, with one projectile in its pool.
struct Thrower {
    Character human;
    Projectile* projectile = nullptr;
};
Thrower AddThrower(engine::World& world, ItemType type, bool isMine = true) {
    Thrower t;
    t.human = test::AddCharacter(world, CharType::Human, {0.0f, 0.0f, 0.0f}, 0.0f, isMine);
    t.projectile = &AddProjectile(world, type);
    // The hook copies the pointer, since t is a local that is returned by value. It hands out the
    // same projectile whatever type is asked for, so a second throw needs the first one to be
    // back.
    t.human.combat->sends.takeProjectile = [p = t.projectile](ItemType) { return p; };
    return t;
}

// The type comes from the projectile itself, so the request matches what the hook hands out. The
// direction is fixed to north, and the targets in this file lie straight north of the thrower.
void Throw(Thrower& t, engine::Vec3 target) {
    t.human.combat->ReceiveThrow(t.projectile->data.itemType, t.human.combat->Position(), target,
                                 {0.0f, 0.0f, 1.0f});
}

// A T-Rex facing the thrower six units north, its chest toward the thrower.
Character AddTRex(engine::World& world, engine::Vec3 feet, float heading, bool isMine) {
    Character d = test::AddCharacter(world, CharType::T_Rex, feet, heading, isMine);
    for (const auto& [name, local] : {std::pair{"Chest", engine::Vec3(0.0f, 1.4f, 0.9f)},
                                      std::pair{"Head", engine::Vec3(0.0f, 2.8f, 1.2f)},
                                      std::pair{"Tail", engine::Vec3(0.0f, 1.2f, -2.2f)}}) {
        auto& bone = world.CreateObject(name);
        bone.transform().SetParent(&d.object->transform(), false);
        // Positions are relative to the T-Rex. With its feet at z 6 and a heading of 180°, the
        // chest comes to z 5.1, the head to 4.8 but at height 2.8, and the tail to 8.2 on the far
        // side.
        bone.transform().localPosition = local;
        d.combat->bodyParts.push_back(bone.SelfRef());
    }
    return d;
}

TEST(ProjectileTest, ASpearHurtsTheTRexOnceOnItsOwnersPeerAndSticksIntoTheNearestBodyPart) {
    const BulletData spear = Loaded(ItemType::Bullet_Spear);
    for (const bool dinoIsMine : {true, false}) {
        auto world = test::ManualWorld();
        test::AddFloor(*world);
        Thrower t = AddThrower(*world, ItemType::Bullet_Spear, !dinoIsMine);
        Character dino = AddTRex(*world, {0.0f, 0.0f, 6.0f}, 180.0f, dinoIsMine);
        std::vector<DebuffType> debuffs;
        auto debuffSub =
            dino.combat->onDebuff.Subscribe([&](CharType, DebuffType d) { debuffs.push_back(d); });
        test::StepFor(*world, 0.1f);
        Throw(t, {0.0f, 1.3f, 6.0f});
        EXPECT_TRUE(t.human.combat->State().locks.isStatic) << "the throw locks the thrower";
        test::StepFor(*world, 1.0f);

        const std::string label = dinoIsMine ? "on the T-Rex's peer" : "on the thrower's peer";
        ASSERT_TRUE(t.projectile->Stopped()) << label;
        ASSERT_NE(t.projectile->StuckTo(), nullptr) << label;
        EXPECT_EQ(t.projectile->StuckTo()->name, "Chest") << label;
        EXPECT_FLOAT_EQ(dino.combat->State().vitals.hp, dinoIsMine ? 100.0f - spear.dinoDamageValue : 100.0f)
            << label;
        EXPECT_EQ(debuffs.size(), dinoIsMine && spear.dinoStunValue > 0.0f ? 1u : 0u) << label << ": stunned";
        EXPECT_FALSE(t.human.combat->State().locks.isStatic) << "the lock is over";

        // It rides along with the T-Rex until it goes back to its pool.
        const engine::Vec3 stuckAt = t.projectile->transform().Position();
        dino.movement->Teleport(dino.combat->Position() + engine::Vec3(3.0f, 0.0f, 0.0f));
        world->Step(static_cast<double>(world->GetTime().fixedDeltaTime));
        EXPECT_NEAR(t.projectile->transform().Position().x, stuckAt.x + 3.0f, 1e-3f) << label;
        EXPECT_FLOAT_EQ(dino.combat->State().vitals.hp, dinoIsMine ? 100.0f - spear.dinoDamageValue : 100.0f)
            << label << ": hurt once";
        int returned = 0;
        auto sub = t.projectile->onReturned.Subscribe([&] { ++returned; });
        test::StepFor(*world, spear.autoDestroyTime);
        EXPECT_EQ(returned, 1) << label;
        EXPECT_FALSE(t.projectile->gameObject().ActiveSelf()) << label;
    }
}

TEST(ProjectileTest, ASpearStopsHarmlesslyInTheGroundOrAHuman) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    Thrower t = AddThrower(*world, ItemType::Bullet_Spear);
    Character bystander = test::AddCharacter(*world, CharType::Human, {0.0f, 0.0f, 4.0f});
    t.human.movement->SetHeading(90.0f); // facing east, throwing north
    test::StepFor(*world, 0.1f);
    Throw(t, {0.0f, 1.2f, 4.0f});
    EXPECT_FALSE(t.projectile->gameObject().ActiveSelf()) << "the thrower turns first";
    test::StepFor(*world, THROW_TURN_TIME);
    EXPECT_TRUE(t.projectile->gameObject().ActiveSelf());
    EXPECT_LT(std::abs(t.human.movement->State().heading), 3.0f) << "turned toward the throw";
    test::StepFor(*world, 0.5f);
    EXPECT_TRUE(t.projectile->Stopped());
    EXPECT_EQ(t.projectile->StuckTo(), nullptr);
    EXPECT_LT(t.projectile->transform().Position().z, 4.0f) << "stopped at the human, not through it";
    EXPECT_FLOAT_EQ(bystander.combat->State().vitals.hp, 100.0f);
    EXPECT_FALSE(bystander.combat->State().combat.isStun);

    t.projectile->RemoveItem();
    bystander.movement->Teleport({30.0f, 0.0f, 0.0f});
    test::StepFor(*world, 0.1f);
    Throw(t, {0.0f, 0.0f, 3.0f});
    test::StepFor(*world, 1.0f);
    EXPECT_TRUE(t.projectile->Stopped());
    EXPECT_NEAR(t.projectile->transform().Position().y, 0.0f, 0.2f) << "in the ground";
    EXPECT_LT(t.projectile->transform().Position().z, 3.5f);
}

// The T-Rex leaves the scene (the match is over) with a spear in it: the spear goes back to its pool
// instead of leaving with it.
TEST(ProjectileTest, ASpearStuckInATRexThatLeavesGoesBackToItsPool) {
    auto world = test::ManualWorld();
    test::AddFloor(*world);
    Thrower t = AddThrower(*world, ItemType::Bullet_Spear, true);
    Character dino = AddTRex(*world, {0.0f, 0.0f, 6.0f}, 180.0f, false);
    test::StepFor(*world, 0.1f);
    Throw(t, {0.0f, 1.3f, 6.0f});
    test::StepFor(*world, 1.0f);
    ASSERT_NE(t.projectile->StuckTo(), nullptr);
    int returned = 0;
    auto sub = t.projectile->onReturned.Subscribe([&] { ++returned; });
    world->Destroy(*dino.object);
    test::StepFor(*world, 0.1f);
    EXPECT_FALSE(t.projectile->IsDestroyed());
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(t.projectile->gameObject().ActiveSelf());
}

// Who stands where for a grenade thrown at a wall three units before the thrower.
enum Who { THROWER, NEAR_HUMAN, FAR_HUMAN, DINO };

// One grenade scene as seen by a single peer. The world is declared first and the subscription
// last, so the listener goes before the projectile it listens to.
struct BlastScene {
    std::unique_ptr<engine::World> world = test::ManualWorld();
    Thrower thrower;
    Character near;
    Character far;
    Character dino;
    int explosions = 0;
    engine::Subscription sub;

    // The argument names the one character this peer owns; the three others are created as watched
    // copies.
    explicit BlastScene(Who mine) {
        test::AddFloor(*world);
        // The box is centred at z 3.1 with a half depth of 0.1, so its near face is at z 3.0,
        // where the throws are aimed.
        engine::Physics(*world).AddStatic(engine::CollisionShape::Box({4.0f, 2.0f, 0.1f}),
                                          {{0.0f, 2.0f, 3.1f}, {}}, {engine::layers::DEFAULT, "", {}});
        thrower = AddThrower(*world, ItemType::Bullet_Grenade, mine == THROWER);
        // Seen from the impact near (0, 0, 3), the flat distances are about 3.0 to the thrower,
        // 2.9 to this human, 3.6 to the T-Rex and 8.5 to the far human. The blast's reach must
        // fall between the last two.
        near = test::AddCharacter(*world, CharType::Human, {2.5f, 0.0f, 1.5f}, 0.0f, mine == NEAR_HUMAN);
        far = test::AddCharacter(*world, CharType::Human, {8.0f, 0.0f, 0.0f}, 0.0f, mine == FAR_HUMAN);
        dino = AddTRex(*world, {-3.0f, 0.0f, 1.0f}, 0.0f, mine == DINO);
        // Captures this, so the scene has to stay at the address where it was built.
        sub = thrower.projectile->onExplode.Subscribe([this](engine::Vec3) { ++explosions; });
        test::StepFor(*world, 0.1f);
    }
    CharCombat& Of(Who w) {
        switch (w) {
        case THROWER:
            return *thrower.human.combat;
        case NEAR_HUMAN:
            return *near.combat;
        case FAR_HUMAN:
            return *far.combat;
        case DINO:
            return *dino.combat;
        }
        // Reached when the value is none of the four names; it gives the function a result on that
        // path too.
        return *far.combat;
    }
};

TEST(ProjectileTest, AGrenadeHurtsTheThrowerAndThoseNearOnTheirOwnPeersButNotTheFarOne) {
    const BulletData grenade = Loaded(ItemType::Bullet_Grenade);
    struct Case {
        Who mine;
        const char* label;
        float hp;
        float stun;
    };
    const Case cases[] = {
        {THROWER, "the thrower", 100.0f - grenade.humanDamageValue, grenade.humanStunValue},
        {NEAR_HUMAN, "a human nearby", 100.0f - grenade.humanDamageValue, grenade.humanStunValue},
        {FAR_HUMAN, "a human far away", 100.0f, 0.0f},
        {DINO, "the T-Rex nearby", 100.0f - grenade.dinoDamageValue, grenade.dinoStunValue},
    };
    for (const Case& k : cases) {
        BlastScene s(k.mine);
        Throw(s.thrower, {0.0f, 1.3f, 3.0f});
        test::StepFor(*s.world, 0.6f);
        ASSERT_EQ(s.explosions, 1) << k.label;
        EXPECT_FALSE(s.thrower.projectile->gameObject().ActiveSelf()) << k.label << ": back in the pool";
        for (const Who w : {THROWER, NEAR_HUMAN, FAR_HUMAN, DINO}) {
            // Each peer hurts only the character it owns; the others' owners tell it of theirs.
            const bool owned = w == k.mine;
            EXPECT_FLOAT_EQ(s.Of(w).State().vitals.hp, owned ? k.hp : 100.0f)
                << k.label << ", character " << w;
        }
        EXPECT_NEAR(s.Of(k.mine).State().combat.stunTime, k.stun, 0.5f) << k.label;
    }
}

TEST(ProjectileTest, AGrenadeFromThePoolArmsAfreshEveryThrow) {
    BlastScene s(THROWER);
    Throw(s.thrower, {0.0f, 1.3f, 3.0f});
    test::StepFor(*s.world, 0.6f);
    ASSERT_EQ(s.explosions, 1);
    const float hpAfterFirst = s.Of(THROWER).State().vitals.hp;

    // Thrown again from right before the wall: it touches at once, unarmed, and bounces on.
    s.thrower.human.movement->Teleport({0.0f, 0.0f, 2.3f});
    test::StepFor(*s.world, 2.5f); // the first blast's stun is over
    Throw(s.thrower, {0.0f, 1.3f, 3.0f});
    ASSERT_TRUE(s.world->RunUntil([&] { return s.thrower.projectile->gameObject().ActiveSelf(); }, 60,
                                  static_cast<double>(s.world->GetTime().fixedDeltaTime)));
    EXPECT_FALSE(s.thrower.projectile->Armed());
    test::StepFor(*s.world, 0.06f);
    EXPECT_EQ(s.explosions, 1) << "no blast before it is armed";
    EXPECT_FLOAT_EQ(s.Of(THROWER).State().vitals.hp, hpAfterFirst);
}

TEST(ProjectileTest, ThrowsAreCappedAtSightAndAimPastTheNearestNineUnits) {
    const engine::Vec3 anchor(0.0f, 1.0f, 0.0f);
    const engine::Vec3 nearForce = ThrowForce(anchor, {0.0f, 1.0f, 4.0f}, 6.0f, 100.0f);
    const engine::Vec3 farForce = ThrowForce(anchor, {0.0f, 1.0f, 500.0f}, 6.0f, 100.0f);
    EXPECT_NEAR(nearForce.y, 100.0f * 4.0f * THROW_RISE_PER_UNIT, 1e-4f);
    EXPECT_NEAR(farForce.y, 100.0f * 6.0f * THROW_RISE_PER_UNIT, 1e-4f) << "500 units away counts as sight";
    EXPECT_NEAR(farForce.z, 100.0f, 1e-3f);

    // Surfaces at 3 and 12 units before the camera: the aim skips the near one.
    const auto wallsAt = [](std::vector<float> walls) {
        return
            [walls](engine::Vec3 origin, engine::Vec3 dir, float maxDistance) -> std::optional<engine::Vec3> {
                for (float w : walls) {
                    const float along = w - origin.z;
                    if (along >= 0.0f && along <= maxDistance) return origin + dir * along;
                }
                return std::nullopt;
            };
    };
    EXPECT_EQ(AimPoint({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, wallsAt({3.0f, 12.0f})),
              engine::Vec3(0.0f, 0.0f, 12.0f));
    EXPECT_EQ(AimPoint({5.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, wallsAt({3.0f})),
              engine::Vec3(5.0f, 2.0f, AIM_SKY_DISTANCE))
        << "nothing far enough: along the view, never toward the island's origin";
}

} // namespace
} // namespace moorwake::game
