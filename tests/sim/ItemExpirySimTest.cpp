// Zone items ending over a slow link: a spawn that races an item's expiry or its pick-up lands in the same
// zone on every peer, and a new master ends the items its predecessor left lying.
#include "SimConditions.h"

#include "game/match/Item.h"
#include "game/match/MatchCalls.h"
#include "game/net/NetworkIdentity.h"

#include <map>

namespace moorwake::sim {
namespace {

using game::ItemGroup;

// Short lives, so many races fit in one room; still longer than the 3 s of shrinking.
constexpr float LIFETIME_S = 4.0f;
constexpr double FRAME_S = 0.02;

// Three players waiting in a listed room that needs six, with no fillers seated: no match starts, so the only
// spawns are the test's, sent in the master's name as if it had drawn them.
class ItemExpiry : public SimTest {
  protected:
    void SetUp() override {
        SimOptions o = Options();
        o.minPlayerCnt = 6;
        o.fillerWaitTime = 3600; // no fillers either: the room must stay waiting
        harness = std::make_unique<SimHarness>(o);
        peers = JoinRandom(*harness, 3);
        ASSERT_EQ(peers.size(), 3u);
        for (SimPeer* p : peers) {
            ASSERT_TRUE(p->InMatchScene()) << p->tag;
            for (engine::GameObject* obj : p->World().Objects()) {
                if (auto* item = obj->GetComponent<game::Item>()) item->itemData.autoDestroyTime = LIFETIME_S;
            }
            subs.push_back(p->Mgr()->OnItemPlaced.Subscribe(
                [this, p](uint8_t zone, ItemGroup, game::ItemType) { placed[p].push_back(zone); }));
        }
    }
    void TearDown() override {
        subs.clear();
        harness.reset();
    }

    SimPeer& Master() {
        for (SimPeer* p : peers) {
            if (p->Net().IsMasterClient()) return *p;
        }
        throw std::logic_error("no master");
    }
    SimPeer& NotMaster() {
        for (SimPeer* p : peers) {
            if (!p->Net().IsMasterClient()) return *p;
        }
        throw std::logic_error("no other peer");
    }
    void SpawnFood(uint8_t zone) {
        SimPeer& m = Master();
        m.Mgr()->gameObject().GetComponent<game::NetworkIdentity>()->Send(game::CreateItemToZoneCall{
            zone, static_cast<uint8_t>(ItemGroup::Food), static_cast<uint8_t>(game::ItemType::Food_Apple)});
    }
    // Runs until every peer has placed `count` items in all; false when one has not within the time.
    bool AllPlaced(size_t count, double seconds = 2.0) {
        return harness->RunUntil(
            [&] {
                return std::all_of(peers.begin(), peers.end(),
                                   [&](SimPeer* p) { return placed[p].size() >= count; });
            },
            seconds);
    }
    bool AllFoodZonesFree(double seconds) {
        return harness->RunUntil(
            [&] {
                return std::all_of(peers.begin(), peers.end(), [](SimPeer* p) {
                    const auto& f = p->Rules()->State().isHaveFoodItem;
                    return std::none_of(f.begin(), f.end(), [](bool b) { return b; });
                });
            },
            seconds);
    }
    // The zone each peer put its last item in.
    std::string LastZones() {
        std::string out;
        for (SimPeer* p : peers)
            out += p->tag + "=" + (placed[p].empty() ? "-" : std::to_string(placed[p].back())) + " ";
        return out;
    }
    bool LastZonesAgree() {
        const auto& first = placed[peers[0]];
        return std::all_of(peers.begin(), peers.end(), [&](SimPeer* p) {
            return !placed[p].empty() && !first.empty() && placed[p].back() == first.back();
        });
    }

    std::unique_ptr<SimHarness> harness;
    std::vector<SimPeer*> peers;
    std::map<SimPeer*, std::vector<uint8_t>> placed;
    std::vector<engine::Subscription> subs;
};

// An apple lies in zone 0; a second one aimed at zone 0 is sent around the first one's end. Where the first
// is still there it goes to zone 1, else to zone 0, and that must be the same answer on every peer.
TEST_P(ItemExpiry, ASpawnRacingAnExpiryLandsInTheSameZoneEverywhere) {
    for (int offsetFrames = -5; offsetFrames <= 5; ++offsetFrames) {
        SCOPED_TRACE("spawn " + std::to_string(offsetFrames) + " frames after the expiry");
        const size_t before = placed[peers[0]].size();
        const double sentAt = harness->Now();
        SpawnFood(0);
        ASSERT_TRUE(AllPlaced(before + 1));
        ASSERT_EQ(placed[peers[0]].back(), 0);
        harness->RunFor(sentAt + LIFETIME_S + offsetFrames * FRAME_S - harness->Now());
        SpawnFood(0);
        ASSERT_TRUE(AllPlaced(before + 2));
        EXPECT_TRUE(LastZonesAgree()) << LastZones();
        harness->RunFor(0.5);
        EXPECT_AGREE(peers);
        ASSERT_TRUE(AllFoodZonesFree(LIFETIME_S + 2.0));
    }
}

// A non-master player takes the apple in zone 0 while the master's next apple, aimed at zone 0, is on its
// way: the taker's own view must wait for its pick-up to come back in the server's order.
TEST_P(ItemExpiry, ASpawnRacingAPickUpLandsInTheSameZoneEverywhere) {
    SimPeer& taker = NotMaster();
    for (int offsetFrames = -4; offsetFrames <= 2; ++offsetFrames) {
        SCOPED_TRACE("pick-up " + std::to_string(offsetFrames) + " frames after the spawn is sent");
        const size_t before = placed[peers[0]].size();
        SpawnFood(0);
        ASSERT_TRUE(AllPlaced(before + 1));
        harness->RunFor(1.5); // the pick-up window opens
        game::Item* apple = taker.Mgr()->Zones().foodZoneList[0]->GetComponentInChildren<game::Item>();
        ASSERT_NE(apple, nullptr);
        game::CharHandler* human = taker.Rules()->MyChar();
        ASSERT_NE(human, nullptr);
        if (offsetFrames < 0) {
            EXPECT_TRUE(apple->OnCharacterContact(*human));
            harness->RunFor(-offsetFrames * FRAME_S);
            SpawnFood(0);
        } else {
            SpawnFood(0);
            harness->RunFor(offsetFrames * FRAME_S);
            EXPECT_TRUE(apple->OnCharacterContact(*human));
        }
        ASSERT_TRUE(AllPlaced(before + 2));
        EXPECT_TRUE(LastZonesAgree()) << LastZones();
        harness->RunFor(0.5);
        EXPECT_AGREE(peers);
        ASSERT_TRUE(AllFoodZonesFree(LIFETIME_S + 2.0));
    }
}

// The master leaves while two apples lie: the new master ends them at their time, and the zones are free on
// both remaining peers; until then they stay taken.
TEST_P(ItemExpiry, ANewMasterEndsTheItemsItsPredecessorLeft) {
    const size_t before = placed[peers[0]].size();
    const double sentAt = harness->Now();
    SpawnFood(0);
    SpawnFood(5);
    ASSERT_TRUE(AllPlaced(before + 2));
    SimPeer* gone = &Master();
    std::erase(peers, gone);
    harness->RemovePeer(*gone);
    ASSERT_TRUE(harness->RunUntil(
        [&] { return peers[0]->Net().IsMasterClient() || peers[1]->Net().IsMasterClient(); }, 3.0));
    harness->RunFor(sentAt + LIFETIME_S - 0.3 - harness->Now());
    for (SimPeer* p : peers) {
        EXPECT_TRUE(p->Rules()->State().isHaveFoodItem[0]) << p->tag;
        EXPECT_TRUE(p->Rules()->State().isHaveFoodItem[5]) << p->tag;
    }
    EXPECT_TRUE(AllFoodZonesFree(2.0));
    EXPECT_AGREE(peers);
}

MOORWAKE_SIM_LINKS(ItemExpiry);

} // namespace
} // namespace moorwake::sim
