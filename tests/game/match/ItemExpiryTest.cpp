// The times of zone items on one peer: when the master sees an item due, and which item its word ends.
#include "../boot/BootFixture.h"

#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/match/Item.h"
#include "game/match/ItemZones.h"
#include "game/match/ObjectPooler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace moorwake::game {
namespace {

struct ZoneItemTimes : ::testing::Test {
    ZoneItemTimes() : dir(testkit::FreshDir("zone-item-times")), g(dir) {
        g.world->LoadScene("Game");
        g.world->Step(0.02);
        rules = GameHandler::GetInstance(*g.world);
        zones = GameNetworkMgr::GetInstance(*g.world)->Zones();
        pooler = ObjectPooler::GetInstance(*g.world);
    }
    ~ZoneItemTimes() override {
        g.world.reset();
        std::filesystem::remove_all(dir);
    }
    Item* InZone(uint8_t zone) { return zones.foodZoneList.at(zone)->GetComponentInChildren<Item>(); }
    bool Taken(uint8_t zone) { return rules->State().isHaveFoodItem.at(zone); }

    std::filesystem::path dir;
    testkit::GameWorld g;
    GameHandler* rules = nullptr;
    ItemZones zones; // the scene's zones, with times of its own
    ObjectPooler* pooler = nullptr;
};

TEST_F(ZoneItemTimes, AnItemIsDueOnceAtItsLifetimeAndALateWordSparesTheItemThatFollowedIt) {
    const CreateItemToZoneCall apple{4, static_cast<uint8_t>(ItemGroup::Food),
                                     static_cast<uint8_t>(ItemType::Food_Apple)};
    ASSERT_EQ(zones.Place(*rules, pooler, apple, 1000), 4);
    ASSERT_NE(InZone(4), nullptr);
    const int64_t lifetime = std::llround(InZone(4)->itemData.autoDestroyTime * 1000.0);
    ASSERT_GT(lifetime, 0);

    EXPECT_TRUE(zones.DueExpiries(1000 + lifetime - 1).empty());
    const auto due = zones.DueExpiries(1000 + lifetime);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].zone, 4);
    EXPECT_EQ(due[0].itemGroupIdx, static_cast<uint8_t>(ItemGroup::Food));
    EXPECT_EQ(due[0].placedAtMs, 1000);
    EXPECT_TRUE(zones.DueExpiries(1000 + 10 * lifetime).empty()) << "announced once";

    // Taken before the word came back, and the zone filled again: the word for the first apple ends nothing.
    zones.Release(*rules, pooler, 4, ItemGroup::Food);
    EXPECT_FALSE(Taken(4));
    ASSERT_EQ(zones.Place(*rules, pooler, apple, 2000), 4);
    zones.Expire(*rules, pooler, due[0]);
    EXPECT_TRUE(Taken(4));
    EXPECT_NE(InZone(4), nullptr);

    // The word for the apple lying there frees the zone; a repeat of it is ignored.
    zones.Expire(*rules, pooler, {4, static_cast<uint8_t>(ItemGroup::Food), 2000});
    EXPECT_FALSE(Taken(4));
    EXPECT_EQ(InZone(4), nullptr);
    zones.Expire(*rules, pooler, {4, static_cast<uint8_t>(ItemGroup::Food), 2000});
    EXPECT_FALSE(Taken(4));
    EXPECT_TRUE(zones.DueExpiries(1000 + 10 * lifetime).empty());
}

} // namespace
} // namespace moorwake::game
