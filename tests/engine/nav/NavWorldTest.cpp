// One World's navigation: the cached mesh, reachability for the scene loader, and agents walking.
#include "NavTestMaps.h"

#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace moorwake::engine {
namespace {

namespace fs = std::filesystem;

// Loads maps into NavWorlds and checks where the mesh came from, which points can be reached and
// how agents move over it. The cache tests give several NavWorlds one TempDir, so that a later one
// can get its mesh only from disk or by building it again. The agent tests add an agent, set its
// destination and call Step in short slices until it arrives.
struct TempDir {
    // The test's name keeps the directories of different tests apart. gtest has a current test
    // only while one runs, so a TempDir must be made inside a test.
    fs::path path = fs::temp_directory_path() /
                    ("moorwake-nav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, which could otherwise turn the first load into
    // a cache hit. The directory itself is not created here.
    TempDir() { fs::remove_all(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(NavWorld, BuildsOnceThenReadsTheCacheAndRebuildsWhenTheMapChanges) {
    TempDir dir;
    NavWorld first;
    const NavLoadReport built = first.LoadMap(test::WalledField(), NavSettings{}, dir.path);
    ASSERT_TRUE(built.ok()) << built.error;
    EXPECT_FALSE(built.fromCache);
    EXPECT_GT(built.polygonCount, 0);
    EXPECT_TRUE(fs::exists(NavMeshCache(dir.path).FileFor(first.MapKey())));

    NavWorld second;
    const NavLoadReport cached = second.LoadMap(test::WalledField(), NavSettings{}, dir.path);
    ASSERT_TRUE(cached.ok());
    EXPECT_TRUE(cached.fromCache);
    EXPECT_TRUE(second.Mesh()->Reachable({-5, 0, 0}, {5, 0, 0}));

    NavGeometry moved = test::WalledField();
    // The key covers both geometry and settings: one shifted vertex or another agent radius must
    // not find a mesh built for something else.
    moved.vertices.back().x += 1.0f;
    EXPECT_NE(NavCacheKey(moved, NavSettings{}), first.MapKey());
    NavSettings wider;
    wider.agentRadius = 0.8f;
    EXPECT_NE(NavCacheKey(test::WalledField(), wider), first.MapKey());
}

TEST(NavWorld, ADamagedCacheFileIsRebuiltNotTrusted) {
    TempDir dir;
    fs::path file;
    {
        NavWorld first; // gone before the next load, so the disk is read rather than first's mesh shared
        ASSERT_TRUE(first.LoadMap(test::WalledField(), NavSettings{}, dir.path).ok());
        file = NavMeshCache(dir.path).FileFor(first.MapKey());
    }
    fs::resize_file(file, fs::file_size(file) / 2);
    {
        NavWorld second;
        const NavLoadReport report = second.LoadMap(test::WalledField(), NavSettings{}, dir.path);
        ASSERT_TRUE(report.ok()) << report.error;
        EXPECT_FALSE(report.fromCache);
    }
    NavWorld third;
    EXPECT_TRUE(third.LoadMap(test::WalledField(), NavSettings{}, dir.path).fromCache); // written again whole
}

TEST(NavWorld, WorldsOnTheSameMapShareOneMeshEachWithItsOwnQueries) {
    NavWorld first;
    ASSERT_TRUE(first.LoadMap(test::WalledField(), NavSettings{}).ok());
    // Another World on another thread: it takes the loaded mesh and asks it questions while the first asks
    // its own.
    NavWorld second;
    NavPath theirs;
    std::thread other([&] {
        const NavLoadReport report = second.LoadMap(test::WalledField(), NavSettings{});
        EXPECT_TRUE(report.fromCache);
        for (int i = 0; i < 200; ++i)
            theirs = second.Mesh()->FindPath({-5, 0, -3}, {5, 0, 3});
    });
    NavPath mine;
    for (int i = 0; i < 200; ++i)
        mine = first.Mesh()->FindPath({-5, 0, -3}, {5, 0, 3});
    other.join();
    ASSERT_NE(second.Mesh(), nullptr);
    EXPECT_NE(first.Mesh(), second.Mesh());
    EXPECT_TRUE(first.Mesh()->SameMesh(*second.Mesh()));
    EXPECT_TRUE(mine.complete);
    EXPECT_EQ(mine.corners, theirs.corners);

    // Other geometry is a mesh of its own.
    NavGeometry moved = test::WalledField();
    moved.vertices.back().x += 1.0f;
    NavWorld third;
    ASSERT_TRUE(third.LoadMap(moved, NavSettings{}).ok());
    EXPECT_FALSE(third.Mesh()->SameMesh(*first.Mesh()));
}

TEST(NavWorld, NamesThePointThatCannotBeWalkedTo) {
    NavWorld nav;
    ASSERT_TRUE(nav.LoadMap(test::TwoIslands(), NavSettings{}).ok());
    const Vec3 points[] = {{-18, 0, 0}, {-12, 0, 3}, {5, 0, 0}, {-15, 0, -3}};
    // Points 0 and 1 share an island; index 2 is the first one across the gap.
    EXPECT_EQ(nav.FirstUnreachable(points), std::optional<size_t>(2));
    const Vec3 allNear[] = {{-18, 0, 0}, {-12, 0, 3}};
    EXPECT_EQ(nav.FirstUnreachable(allNear), std::nullopt);
    const Vec3 startInWater[] = {{-5, 0, 0}, {-12, 0, 0}};
    // x = -5 lies between the islands, so the start itself is reported and not the point after it.
    EXPECT_EQ(nav.FirstUnreachable(startInWater), std::optional<size_t>(0));
}

TEST(NavWorld, AgentWalksRoundTheWallStopsResumesAndArrives) {
    NavWorld nav;
    ASSERT_TRUE(nav.LoadMap(test::WalledField(), NavSettings{}).ok());
    const NavAgentId id = nav.AddAgent({-5, 0, 0}, {.speed = 4.0f});
    NavAgent* agent = nav.Agent(id);
    ASSERT_TRUE(agent && agent->SetDestination({5, 0, 0}));
    const float planned = agent->RemainingDistance();
    EXPECT_GT(planned, 20.0f);

    for (int i = 0; i < 50; ++i)
        nav.Step(0.02f); // one second
    // Speed 4 for 50 × 0.02 s takes about 4 off the distance.
    EXPECT_NEAR(agent->RemainingDistance(), planned - 4.0f, 0.3f);
    agent->Stop();
    const Vec3 held = agent->Position();
    nav.Step(0.5f);
    EXPECT_EQ(agent->Position(), held);
    EXPECT_EQ(agent->Velocity(), Vec3(0.0f));
    agent->Resume();
    // Capped at 600 steps, 12 s or 48 units at full speed, so a stuck agent ends the loop and
    // fails the check below.
    for (int i = 0; i < 50 * 12 && !agent->Arrived(); ++i) {
        nav.Step(0.02f);
        const Vec3 p = agent->Position();
        ASSERT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 10.0f) << "walked through the wall at " << p.z;
    }
    EXPECT_TRUE(agent->Arrived());
    EXPECT_NEAR(agent->Position().x, 5.0f, 0.3f);
}

TEST(NavWorld, AgentClimbsTheRampAndRemovedIdsReadAsGone) {
    NavWorld nav;
    ASSERT_TRUE(nav.LoadMap(test::RampToPlateau(), NavSettings{}).ok());
    const NavAgentId id = nav.AddAgent({-10, 0, 0});
    ASSERT_TRUE(nav.Agent(id)->SetDestination({15, 3, 0}));
    for (int i = 0; i < 50 * 20 && !nav.Agent(id)->Arrived(); ++i)
        nav.Step(0.02f);
    EXPECT_TRUE(nav.Agent(id)->Arrived());
    EXPECT_NEAR(nav.Agent(id)->Position().y, 3.0f, 0.3f);

    nav.RemoveAgent(id);
    EXPECT_EQ(nav.Agent(id), nullptr);
    const NavAgentId reused = nav.AddAgent({-10, 0, 0});
    // The freed slot is used again, so index alone cannot tell the two agents apart; the old id
    // must still read as gone.
    EXPECT_EQ(reused.index, id.index);
    EXPECT_EQ(nav.Agent(id), nullptr); // the old id does not name the new agent
    EXPECT_NE(nav.Agent(reused), nullptr);
    EXPECT_EQ(nav.Agent(NavAgentId{}), nullptr);
}

} // namespace
} // namespace moorwake::engine
