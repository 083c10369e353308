// Which draws peers share and which are their own: starting items in a five-player room, and the
// nicknames and room codes of fresh clients.
#include "SimConditions.h"

#include "game/boot/GameManagerStatics.h"

#include <set>

namespace moorwake::sim {
namespace {

TEST(RandomDraws, HumansDrawTheirStartingItemsOnTheirOwnWhileEveryoneAgreesOnTheMatch) {
    SimOptions o;
    o.minPlayerCnt = 5;
    o.gameWaitingTime = 5;
    SimHarness h(o);
    auto peers = JoinRandom(h, 5);
    ASSERT_TRUE(h.RunUntil([&] { return AllIn(peers, GameState::InGame); }, 30.0));
    h.RunFor(0.5);
    EXPECT_AGREE(peers);

    std::vector<game::ItemType> items;
    for (SimPeer* p : peers) {
        game::CharHandler* mine = p->Rules()->MyChar();
        ASSERT_NE(mine, nullptr) << p->tag;
        if (mine->IsHuman()) items.push_back(mine->SkillType());
    }
    ASSERT_EQ(items.size(), 4u);
    // Shared draws leave every non-master peer's generator in one state, and then every human holds the
    // same item; independent draws give this room's four humans at least two different ones.
    EXPECT_GT(std::set<game::ItemType>(items.begin(), items.end()).size(), 1u);
    // Nor are the generators in step afterwards: the next draw of each peer differs from the others'.
    std::set<int32_t> next;
    for (SimPeer* p : peers)
        next.insert(p->World().Rand().Range(0, 1 << 30));
    EXPECT_EQ(next.size(), peers.size());
}

TEST(RandomDraws, FreshClientsDrawMostlyDistinctNicknamesAndRoomCodes) {
    // 50 draws of 10 000 names collide about once in eight runs; seeds that repeat would collide by the
    // dozen. The rule: at least 45 of 50 distinct, for the profile's nickname and for a room code.
    constexpr int CLIENTS = 50;
    std::set<std::string> nicknames;
    std::set<int32_t> roomCodes;
    for (int i = 0; i < CLIENTS; ++i) {
        const auto dir = testkit::FreshDir("fresh-client");
        {
            testkit::GameWorld fresh(dir, {}, 4096, 0); // seeded from the operating system's entropy
            fresh.Statics().LoadOrCreateRecords();
            nicknames.insert(fresh.Statics().Nickname());
            roomCodes.insert(fresh.world->Rand().Range(0, 10000)); // as the lobby draws a new room's name
        }
        std::filesystem::remove_all(dir);
    }
    EXPECT_GE(nicknames.size(), 45u);
    EXPECT_GE(roomCodes.size(), 45u);
}

} // namespace
} // namespace moorwake::sim
