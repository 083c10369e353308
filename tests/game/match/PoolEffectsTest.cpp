// The match scene's pools on one peer: effects hand themselves back once, a late or repeated hand-back
// never reaches the effect's next holder, effects follow what they sit on without being taken along when it
// leaves, a grenade's blast shows its explosion, pools grow by one and keep what they grew, and markers
// go back a second after they let go.
#include "../boot/BootFixture.h"

#include "engine/core/Transform.h"
#include "engine/physics/WorldPhysics.h"
#include "game/character/Projectile.h"
#include "game/character/Target.h"
#include "game/match/GameHandler.h"
#include "game/match/ObjectPooler.h"
#include "game/match/ResourcePool.h"

#include <gtest/gtest.h>

namespace moorwake::game {
namespace {

struct Pools : ::testing::Test {
    Pools() : dir(testkit::FreshDir("pool-effects")), g(dir) {
        g.world->LoadScene("Game");
        Step(0.02f);
        pooler = ObjectPooler::GetInstance(*g.world);
    }
    ~Pools() override {
        g.world.reset();
        std::filesystem::remove_all(dir);
    }
    void Step(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f)
            g.world->Step(0.02);
    }
    std::filesystem::path dir;
    testkit::GameWorld g;
    ObjectPooler* pooler = nullptr;
};

TEST_F(Pools, AnEffectReturnsOnceByItsTimerOrEarlyAndAStaleHandBackMissesItsNextHolder) {
    ASSERT_NE(pooler, nullptr);
    const size_t full = pooler->QueuedCFX(CFXType::Slow);
    const float timer = ObjectPooler::CFXTimer(CFXType::Slow);
    GameCFX* cfx = pooler->GetCFX(CFXType::Slow, engine::Vec3(1.0f, 0.0f, 2.0f));
    ASSERT_NE(cfx, nullptr);
    const CFXHandle first{cfx->SelfRef<GameCFX>(), cfx->HandOut()};
    EXPECT_TRUE(first.Live());
    EXPECT_EQ(cfx->transform().Position(), engine::Vec3(1.0f, 0.0f, 2.0f));
    Step(1.0f);
    EXPECT_NEAR(cfx->elapsed, 1.0f, 0.03f);

    // Ended early, twice: it stops at once, fades for its timer, then the pool's 2 s, and queues once.
    first.Remove();
    first.Remove();
    EXPECT_FALSE(cfx->emitting);
    EXPECT_FALSE(first.Live());
    Step(timer + 2.0f - 0.1f);
    EXPECT_TRUE(cfx->gameObject().ActiveSelf()) << "still fading";
    Step(0.2f);
    EXPECT_FALSE(cfx->gameObject().ActiveSelf());
    EXPECT_EQ(pooler->QueuedCFX(CFXType::Slow), full);

    // The same copy goes to someone else; the first holder's hand-backs, and its own old timer, miss it.
    GameCFX* again = nullptr;
    for (size_t i = 0; i < full && again != cfx; ++i)
        again = pooler->GetCFX(CFXType::Slow, engine::Vec3(0.0f));
    ASSERT_EQ(again, cfx);
    const CFXHandle second{cfx->SelfRef<GameCFX>(), cfx->HandOut()};
    first.Remove();
    pooler->RemoveCFX(*cfx, first.handOut);
    Step(2.5f);
    EXPECT_TRUE(second.Live());
    EXPECT_TRUE(cfx->emitting);
    // Handed straight back to the pool, twice: it queues once, 2 s later.
    pooler->RemoveCFX(*cfx, second.handOut);
    pooler->RemoveCFX(*cfx, second.handOut);
    EXPECT_FALSE(cfx->emitting);
    Step(1.9f);
    EXPECT_TRUE(cfx->gameObject().ActiveSelf());
    Step(0.2f);
    EXPECT_FALSE(cfx->gameObject().ActiveSelf());
    // The copies handed out alongside it are back by their own timers; it sits in the queue once.
    Step(timer);
    EXPECT_EQ(pooler->QueuedCFX(CFXType::Slow), full);
}

TEST_F(Pools, AnEffectHandsItselfBackAfterItsTimer) {
    ASSERT_NE(pooler, nullptr);
    const float timer = ObjectPooler::CFXTimer(CFXType::Explosion);
    GameCFX* cfx = pooler->GetCFX(CFXType::Explosion, engine::Vec3(0.0f));
    ASSERT_NE(cfx, nullptr);
    Step(timer - 0.1f);
    EXPECT_TRUE(cfx->emitting);
    Step(0.2f);
    EXPECT_FALSE(cfx->emitting);
    Step(1.8f);
    EXPECT_TRUE(cfx->gameObject().ActiveSelf()) << "fading";
    Step(0.2f);
    EXPECT_FALSE(cfx->gameObject().ActiveSelf());
}

TEST_F(Pools, AnEffectFollowsItsCharacterAndComesBackWhenTheCharacterLeaves) {
    ASSERT_NE(pooler, nullptr);
    auto& body = g.world->CreateObject("Body");
    body.transform().SetPosition({5.0f, 0.0f, 5.0f});
    GameCFX* cfx = pooler->GetCFX(CFXType::SpeedUp, &body.transform(), engine::Vec3(0.0f, 0.7f, 0.0f));
    ASSERT_NE(cfx, nullptr);
    body.transform().SetPosition({8.0f, 0.0f, 5.0f});
    Step(0.04f);
    EXPECT_EQ(cfx->transform().Position(), engine::Vec3(8.0f, 0.7f, 5.0f));
    const size_t queued = pooler->QueuedCFX(CFXType::SpeedUp);
    g.world->Destroy(body);
    Step(0.04f);
    EXPECT_FALSE(cfx->IsDestroyed());
    EXPECT_FALSE(cfx->emitting);
    Step(ObjectPooler::CFXTimer(CFXType::SpeedUp) + 2.1f);
    EXPECT_EQ(pooler->QueuedCFX(CFXType::SpeedUp), queued + 1);
}

TEST_F(Pools, AtTheMatchEndEveryEffectStopsAndIsBackAfterItsTimerAndTwoSeconds) {
    ASSERT_NE(pooler, nullptr);
    std::vector<GameCFX*> out;
    for (CFXType t : {CFXType::SpeedUp, CFXType::Slow, CFXType::Explosion})
        out.push_back(pooler->GetCFX(t, engine::Vec3(0.0f)));
    Step(0.5f);
    GameHandler::GetInstance(*g.world)->OnGameEnd.Invoke();
    for (GameCFX* c : out)
        EXPECT_FALSE(c->emitting) << ToName(c->cfxType);
    // Each is back at its own timer plus the pool's 2 s: the explosion first, the speed-up last.
    Step(ObjectPooler::CFXTimer(CFXType::Explosion) + 2.1f);
    EXPECT_FALSE(out[2]->gameObject().ActiveSelf());
    EXPECT_TRUE(out[0]->gameObject().ActiveSelf());
    Step(ObjectPooler::CFXTimer(CFXType::SpeedUp) - ObjectPooler::CFXTimer(CFXType::Explosion));
    for (GameCFX* c : out)
        EXPECT_FALSE(c->gameObject().ActiveSelf()) << ToName(c->cfxType);
}

TEST_F(Pools, AFifteenthAppleIsAFreshCopyAndThePoolKeepsAllFifteen) {
    ASSERT_NE(pooler, nullptr);
    ASSERT_EQ(pooler->QueuedItems(ItemType::Food_Apple), 14u);
    std::vector<Item*> out;
    for (int i = 0; i < 15; ++i)
        out.push_back(pooler->GetItem(static_cast<int32_t>(ItemType::Food_Apple)));
    EXPECT_EQ(pooler->MadeBeyondStart(), 1);
    for (Item* item : out) {
        pooler->RemoveItem(*item);
        pooler->RemoveItem(*item); // already queued: nothing
    }
    EXPECT_EQ(pooler->QueuedItems(ItemType::Food_Apple), 15u);
    // A type without a pool gives nothing.
    EXPECT_EQ(pooler->GetItem(static_cast<int32_t>(ItemType::Bullet_Spear)), nullptr);
    EXPECT_EQ(pooler->GetCFX(CFXType::Resque, engine::Vec3(0.0f)), nullptr);
}

TEST_F(Pools, AGrenadesBlastShowsAnExplosionWhereItWentOff) {
    ASSERT_NE(pooler, nullptr);
    engine::Physics(*g.world).AddStatic(engine::CollisionShape::Box({5.0f, 0.5f, 5.0f}),
                                        {{300.0f, -0.5f, 300.0f}, {}}, {engine::layers::TERRAIN, "", {}});
    Projectile* grenade = pooler->GetProjectile(ItemType::Bullet_Grenade);
    ASSERT_NE(grenade, nullptr);
    grenade->Launch({300.0f, 2.0f, 300.0f}, {0.0f, 0.0f, 1.0f}, engine::Vec3(0.0f));
    GameCFX* blast = nullptr;
    for (int i = 0; i < 150 && blast == nullptr; ++i) {
        Step(0.02f);
        for (engine::GameObject* o : g.world->Objects()) {
            auto* c = o->GetComponent<GameCFX>();
            if (c != nullptr && o->ActiveSelf() && c->cfxType == CFXType::Explosion) blast = c;
        }
    }
    ASSERT_NE(blast, nullptr) << "the grenade never went off";
    EXPECT_TRUE(blast->emitting);
    EXPECT_NEAR(blast->transform().Position().x, 300.0f, 0.5f);
    EXPECT_LT(blast->transform().Position().y, 0.5f);
}

TEST_F(Pools, AMarkerLetGoReturnsASecondLaterUnlessFocusedAgain) {
    ASSERT_NE(pooler, nullptr);
    auto& prey = g.world->CreateObject("Prey");
    prey.transform().SetPosition({3.0f, 0.0f, 4.0f});
    Target* marker = pooler->GetTarget();
    ASSERT_NE(marker, nullptr);
    marker->OnFocus(prey);
    Step(0.04f);
    EXPECT_EQ(marker->transform().Position(), engine::Vec3(3.0f, Target::HEIGHT, 4.0f));
    const size_t queued = pooler->QueuedTargets();

    marker->OffFocus();
    Step(0.5f);
    marker->OnFocus(prey); // taken up again before its second ran out
    Step(1.0f);
    EXPECT_TRUE(marker->gameObject().ActiveSelf());
    EXPECT_EQ(marker->TargetObject(), &prey);

    marker->OffFocus();
    marker->OffFocus();
    Step(0.9f);
    EXPECT_TRUE(marker->gameObject().ActiveSelf()) << "still closing";
    Step(0.2f);
    EXPECT_FALSE(marker->gameObject().ActiveSelf());
    EXPECT_EQ(marker->TargetObject(), nullptr);
    EXPECT_EQ(pooler->QueuedTargets(), queued + 1);
}

TEST(ResourcePoolTest, ItemIconsByTypeAndOnePoolPerWorldAcrossScenes) {
    const std::pair<ItemType, std::optional<SpriteType>> cases[] = {
        {ItemType::None, SpriteType::Icon_Item_None},
        {ItemType::TrexSkill, SpriteType::Icon_Item_Skill_Dino_Roar},
        {ItemType::Active_Potion_Stamina, SpriteType::Icon_Item_Stamina_Potion},
        {ItemType::Active_Potion_SteamPack, SpriteType::Icon_Item_Steampack},
        {ItemType::Active_GPS, SpriteType::Icon_Item_Active_GPS},
        {ItemType::Bullet_Grenade, SpriteType::Icon_Item_Bullet_Grenade},
        {ItemType::Bullet_Spear, SpriteType::Icon_Item_Bullet_Spear},
        {ItemType::Food_Apple, std::nullopt},
        {ItemType::Food_Ham, std::nullopt},
    };
    for (const auto& [item, sprite] : cases)
        EXPECT_EQ(ResourcePool::GetItemSprite(item), sprite) << ToName(item);

    const auto dir = testkit::FreshDir("resource-pool");
    {
        AppConfig cfg;
        cfg.autoConfirmLanguage = "eng";
        testkit::GameWorld g(dir, cfg);
        ASSERT_TRUE(g.BootToLobby());
        ResourcePool* pool = ResourcePool::GetInstance(*g.world);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->GetSprite(SpriteType::Icon_Minimap_RIP), "Icon_Minimap_RIP");
        // A second one (the boot scene built again) leaves; the first stays through the next scene.
        g.world->CreateObject("ResourcePool").AddComponent<ResourcePool>();
        g.world->LoadScene("Game");
        g.world->Step(0.02);
        g.world->Step(0.02);
        EXPECT_EQ(ResourcePool::GetInstance(*g.world), pool);
        int pools = 0;
        for (engine::GameObject* o : g.world->Objects())
            pools += o->GetComponent<ResourcePool>() != nullptr ? 1 : 0;
        EXPECT_EQ(pools, 1);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace moorwake::game
