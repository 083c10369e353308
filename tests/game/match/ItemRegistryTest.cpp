// The match scene on one peer: dropped-item keys, removals by group, zone placement, the waiting countdown.
#include "../boot/BootFixture.h"

#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/match/Item.h"
#include "game/match/ItemPush.h"
#include "game/match/MatchStateRules.h"
#include "game/net/NetworkService.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace moorwake::game {
namespace {

// Runs the Game scene in a world of its own and drives its item and countdown rules directly. The
// constructor loads the scene, steps it once and then looks up the two scene objects; these
// pointers are valid only while the world exists. Tests change the shared MatchState through
// GameHandler or its Apply, let GameNetworkMgr place items in zones, and compare the state with
// the Item objects in the scene. At the end the world goes before the folder it was built on.
struct MatchScene : ::testing::Test {
    MatchScene() : dir(testkit::FreshDir("match-scene")), g(dir) {
        g.world->LoadScene("Game");
        g.world->Step(0.02);
        rules = GameHandler::GetInstance(*g.world);
        mgr = GameNetworkMgr::GetInstance(*g.world);
    }
    ~MatchScene() override {
        g.world.reset();
        std::filesystem::remove_all(dir);
    }
    Item* Drop(ItemType type) {
        return rules->CreateItem(static_cast<uint8_t>(type), engine::Vec3(1.0f, 0.0f, 2.0f),
                                 engine::Vec3(0.0f, 90.0f, 0.0f));
    }
    std::filesystem::path dir;
    testkit::GameWorld g;
    GameHandler* rules = nullptr;
    GameNetworkMgr* mgr = nullptr;
};

TEST_F(MatchScene, TheMapHasItsPointsAndZones) {
    ASSERT_NE(rules, nullptr);
    ASSERT_NE(mgr, nullptr);
    EXPECT_GE(mgr->Points().spawnZoneList.size(), 6u);
    EXPECT_GE(mgr->Points().teleportZoneList.size(), 6u);
    EXPECT_EQ(mgr->FoodZoneLength(), 12u);
    EXPECT_EQ(mgr->PotionZoneLength(), 6u);
    EXPECT_EQ(mgr->GetGameState(), GameState::None);
}

TEST_F(MatchScene, DroppedItemKeysStartAtOneAndWrapAfter255) {
    Item* first = Drop(ItemType::Active_GPS);
    ASSERT_NE(first, nullptr);
    // For a dropped item this field holds its registry key; for a zone item it holds the zone
    // index. isZoneItem tells the two apart.
    EXPECT_EQ(first->spawnZoneIdx, 1);
    EXPECT_FALSE(first->isZoneItem);
    EXPECT_EQ(first->transform().Position(), engine::Vec3(1.0f, 0.0f, 2.0f));
    // The registry hands out keys 1 to 255, then 0.
    for (int i = 1; i < 255; ++i)
        rules->Apply(
            [](MatchState& st) { UnregisterDroppedItem(st, RegisterDroppedItem(st, ItemType::Active_GPS)); });
    // The first drop took key 1, and 254 pairs of register and unregister moved the counter on to
    // 255. Only key 1 is still in use.
    ASSERT_EQ(rules->State().potionIdx, 255);
    Item* wrapped = Drop(ItemType::Bullet_Grenade);
    ASSERT_NE(wrapped, nullptr);
    // One past 255 wraps to 0 in a byte, and 0 is a usable key like the others.
    EXPECT_EQ(wrapped->spawnZoneIdx, 0);
    EXPECT_EQ(rules->State().droppedItems.count(0), 1u);
    // A type the pools do not hold gives nothing and registers nothing.
    EXPECT_EQ(Drop(ItemType::TrexSkill), nullptr);
    // Keys 1 and 0; the refused type must not leave an entry behind.
    EXPECT_EQ(rules->State().droppedItems.size(), 2u);
}

TEST_F(MatchScene, RemovalByKeyOnlyForActiveItems) {
    Item* item = Drop(ItemType::Active_Potion_SteamPack);
    ASSERT_NE(item, nullptr);
    const uint8_t key = item->spawnZoneIdx;
    // The key exists, but a call for the Food group must leave both the entry and the object
    // alone, because food is removed by zone.
    rules->RemoveItem(key, ItemGroup::Food);
    EXPECT_EQ(rules->State().droppedItems.count(key), 1u);
    EXPECT_TRUE(item->gameObject().ActiveSelf());
    rules->RemoveItem(key, ItemGroup::Active);
    EXPECT_EQ(rules->State().droppedItems.count(key), 0u);
    EXPECT_FALSE(item->gameObject().ActiveSelf());
    rules->RemoveItem(77, ItemGroup::Active); // unknown: ignored
    // A group outside the known ones throws, unlike an unknown key, which is ignored.
    EXPECT_THROW(rules->RemoveItem(key, static_cast<ItemGroup>(5)), std::out_of_range);
}

TEST_F(MatchScene, AnOccupiedZoneSendsTheItemToTheLowestFreeOneAndFullZonesTakeNothing) {
    rules->Apply([](MatchState& st) {
        PlaceInZone(st, ItemGroup::Food, 1);
        PlaceInZone(st, ItemGroup::Food, 3);
    });
    // Asks for zone 3, which is taken. With 1 and 3 occupied the lowest free zone is 0, so the
    // meat ends up there.
    mgr->GenerateItemToZone(
        {3, static_cast<uint8_t>(ItemGroup::Food), static_cast<uint8_t>(ItemType::Food_Meat)});
    EXPECT_TRUE(rules->State().isHaveFoodItem[0]);
    // The placed item hangs below its zone's object, so it is looked up among the zone's children.
    Item* placed = mgr->Zones().foodZoneList[0]->GetComponentInChildren<Item>();
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->isZoneItem);
    EXPECT_EQ(placed->spawnZoneIdx, 0);
    EXPECT_EQ(placed->GetItemType(), ItemType::Food_Meat);
    // Taking it frees the zone; a second removal of a free zone is ignored.
    rules->RemoveItemByZone(0, ItemGroup::Food);
    EXPECT_FALSE(rules->State().isHaveFoodItem[0]);
    EXPECT_FALSE(placed->gameObject().ActiveSelf());
    rules->RemoveItemByZone(0, ItemGroup::Food);
    rules->Apply([&](MatchState& st) {
        for (size_t z = 0; z < mgr->PotionZoneLength(); ++z)
            PlaceInZone(st, ItemGroup::Active, static_cast<uint8_t>(z));
    });
    // All zones of the group are marked as taken, so there is nowhere to move the request for zone
    // 2.
    mgr->GenerateItemToZone(
        {2, static_cast<uint8_t>(ItemGroup::Active), static_cast<uint8_t>(ItemType::Active_GPS)});
    // PlaceInZone only marks the state and creates no object, so an Item found here could only
    // come from the refused request.
    for (const auto& zone : mgr->Zones().potionZoneList)
        EXPECT_EQ(zone->GetComponentInChildren<Item>(), nullptr);
}

// A dropped item flies off the way its push points; a zone item stays in its zone.
TEST_F(MatchScene, ADroppedItemIsPushedAwayAndAZoneItemIsNot) {
    Item* pushed = Drop(ItemType::Active_GPS);
    mgr->GenerateItemToZone(
        {0, static_cast<uint8_t>(ItemGroup::Food), static_cast<uint8_t>(ItemType::Food_Apple)});
    Item* zoned = mgr->Zones().foodZoneList[0]->GetComponentInChildren<Item>();
    ASSERT_NE(pushed, nullptr);
    ASSERT_NE(zoned, nullptr);
    const engine::Vec3 from = pushed->transform().Position();
    const engine::Vec3 zoneAt = zoned->transform().Position();
    pushed->RandBound(engine::Vec3(3.0f, 0.0f, -4.0f)); // pushed toward -x and -z
    zoned->RandBound(engine::Vec3(3.0f, 0.0f, -4.0f));
    for (int i = 0; i < 25; ++i)
        g.world->Step(0.02);
    const engine::Vec3 moved = pushed->transform().Position() - from;
    EXPECT_LT(moved.x, -0.3f);
    EXPECT_LT(moved.z, -0.3f);
    EXPECT_EQ(zoned->transform().Position(), zoneAt);
}

// The master's start check can run in the very frame the countdown starts (a creation arriving with it):
// the countdown must count as running then, or the match would start without it.
TEST_F(MatchScene, TheWaitingCountdownRunsFromItsFirstFrameUntilItsFinish) {
    // Keeps the flag's value at each finish event, so the check after the loop covers both how
    // often it fired and what it said.
    std::vector<bool> onAtFinish;
    auto sub =
        rules->OnWaitingTimerFinish.Subscribe([&] { onAtFinish.push_back(rules->IsWaitingTimerOn()); });
    rules->StartWaitingTimer(2);
    EXPECT_TRUE(rules->IsWaitingTimerOn());
    // At most 200 steps of 0.02, or 4 s, for a countdown of 2 s. If the finish never comes, the
    // loop ends and the list stays empty, which fails below.
    for (int i = 0; i < 200 && onAtFinish.empty(); ++i) {
        g.world->Step(0.02);
        // The step may just have fired the finish, and then the countdown is rightly off.
        if (onAtFinish.empty()) {
            EXPECT_TRUE(rules->IsWaitingTimerOn()) << "step " << i;
        }
    }
    // Exactly one finish, and the countdown already reads as off while its subscribers run.
    EXPECT_EQ(onAtFinish, std::vector<bool>{false});
    // A given length, then a stop: off at once.
    rules->StartWaitingTimer(12);
    EXPECT_TRUE(rules->IsWaitingTimerOn());
    EXPECT_EQ(rules->WaitingTime(), 12);
    rules->StopTimer();
    // No step in between: the stop takes effect within the call.
    EXPECT_FALSE(rules->IsWaitingTimerOn());
}

} // namespace
} // namespace moorwake::game

namespace moorwake::game {
namespace {

// The push depends on the attacker's position only: each axis's remainder by 11, its sign following the
// coordinate, turned over where the coordinate's remainder by 2 is exactly 1; times 40.
TEST(DropPush, FollowsTheAttackersCoordinates) {
    struct Case {
        engine::Vec3 attacker;
        engine::Vec3 push;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{3.0f, 0.0f, -4.0f}, {-120.0f, 0.0f, -160.0f}},   // 3 is odd by one: turned over
        {{25.5f, 1.0f, -13.0f}, {140.0f, -40.0f, -80.0f}}, // -13's remainder by 2 is -1: kept
        {{12.0f, 2.25f, -0.5f}, {40.0f, 90.0f, -20.0f}},   // past 11 wraps; fractions stay
        {{23.0f, -22.0f, 33.0f}, {-40.0f, 0.0f, 0.0f}},    // 23 wraps to 1 and is turned over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attacker.x << "," << c.attacker.y << "," << c.attacker.z);
        const engine::Vec3 p = DropPush(c.attacker);
        EXPECT_FLOAT_EQ(p.x, c.push.x);
        EXPECT_FLOAT_EQ(p.y, c.push.y);
        EXPECT_FLOAT_EQ(p.z, c.push.z);
    }
}

TEST(MatchServices, AWorldWithoutTheGameHasNoNetworkServiceAndDoesNotMakeOne) {
    engine::WorldOptions o;
    o.clock = std::make_unique<engine::ManualClock>();
    o.seed = 1;
    engine::World bare(std::move(o));
    EXPECT_THROW(Net(bare), std::logic_error);
    EXPECT_EQ(bare.FindService<NetworkService>(), nullptr);
}

} // namespace
} // namespace moorwake::game
