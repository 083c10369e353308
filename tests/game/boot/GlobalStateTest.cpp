// The global state: new profiles, options defaults, skins, corn, the action queue, deferred calls, ad count.
#include "BootFixture.h"

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "game/boot/DataPool.h"
#include "game/boot/DateTimeText.h"
#include "game/boot/UserData.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace moorwake;
using namespace moorwake::game;
using testkit::FreshDir;
using testkit::GameWorld;

namespace {
// Checks the profile, options, skins, corn and queued calls behind Statics(), together with the
// records they are saved in. Tests that need only the records call LoadOrCreateRecords on a
// directory of their own and skip the boot; the two about queued and deferred calls boot to the
// lobby, using Confirmed() to get past the language choice. Where an earlier record matters, one
// GameWorld saves it and is destroyed before a second one loads it. WithNow and At fix the UTC
// time, noon unless an hour is given, so that dates can be compared exactly.
std::chrono::system_clock::time_point At(int y, unsigned m, unsigned d, int h = 12) {
    return std::chrono::sys_days(std::chrono::year(y) / std::chrono::month(m) / std::chrono::day(d)) +
           std::chrono::hours(h);
}

// The time is captured by value, so each call of utcNow gives the same instant however many frames
// are stepped.
AppConfig WithNow(std::chrono::system_clock::time_point now) {
    AppConfig cfg;
    cfg.utcNow = [now] { return now; };
    return cfg;
}

// On a fresh directory the boot would otherwise wait in "Boot" for a choice, and BootToLobby would
// run out of frames.
AppConfig Confirmed() {
    AppConfig cfg;
    cfg.autoConfirmLanguage = "eng";
    return cfg;
}

// "Player" and four digits.
bool IsNewPlayerName(const std::string& name) {
    // Ten is the six letters of "Player" plus four digits. The length is tested first, so begin()
    // + 6 below stays inside the string.
    if (name.size() != 10 || name.rfind("Player", 0) != 0) return false;
    return std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Both ends are included: Range(2, 31) has 30 values. If from is above to, the result is empty.
std::vector<int32_t> Range(int from, int to) {
    std::vector<int32_t> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}
} // namespace

TEST(GlobalState, NewProfileAndDefaultOptionsAreCreatedAndSaved) {
    const auto now = At(2026, 12, 23);
    GameWorld g(FreshDir("newprofile"), WithNow(now));
    g.Statics().LoadOrCreateRecords();
    auto& s = g.Statics();
    EXPECT_TRUE(IsNewPlayerName(s.Nickname()));
    EXPECT_EQ(s.Corn(), 0);
    EXPECT_EQ(s.EXP(), 0);
    EXPECT_EQ(s.SkinIdx(), 0);
    const UserInfo info = s.Profile();
    // Skin 0 is worn and so stands in neither list: one worn, one unlocked and 30 locked make 32.
    EXPECT_EQ(info.unlockedSkins, std::vector<int32_t>{1});
    EXPECT_EQ(info.lockedSkins, Range(2, 31));
    // The reward is drawn at random, so only its range can be checked.
    EXPECT_GE(s.RewardCorn(), 200);
    EXPECT_LE(s.RewardCorn(), 299);
    // Ten minutes before the fixed noon, so 11:50:00. The time is cut to whole seconds before it
    // is turned into text.
    EXPECT_EQ(info.lastAdViewDateTimeStr,
              FormatUtc(std::chrono::floor<std::chrono::seconds>(now) - std::chrono::minutes(10)));
    EXPECT_EQ(s.Volume(), 0.5f);
    EXPECT_EQ(s.SightSensor(), 150.0f);
    EXPECT_EQ(s.LanguageHeader(), LanguageCode::eng);
    EXPECT_EQ(s.ServerCode(), ServerCode::best);

    UserInfo stored;
    OptionInfo storedOptions;
    ASSERT_TRUE(Services(*g.world).Saves().LoadRecord("UserInfo", stored));
    ASSERT_TRUE(Services(*g.world).Saves().LoadRecord("OptionInfo", storedOptions));
    // Nothing was saved explicitly, so creating the records must also have written them.
    EXPECT_EQ(stored, info);
    EXPECT_EQ(storedOptions, s.Options());
}

TEST(GlobalState, GraphicsQualityFollowsDeviceMemory) {
    // The step lies between the first two cases: 3100 MB is still Medium and 3101 is the first
    // High.
    const std::pair<int, PerfomanceLevel> cases[] = {
        {3100, PerfomanceLevel::Medium}, {3101, PerfomanceLevel::High}, {1024, PerfomanceLevel::Medium}};
    for (const auto& [memory, expected] : cases) {
        GameWorld g(FreshDir("memory"), {}, memory);
        g.Statics().LoadOrCreateRecords();
        EXPECT_EQ(g.Statics().PerformLv(), expected) << memory << " MB";
    }
}

TEST(GlobalState, OldProfileGetsNewSkinsAndSortedLists) {
    const auto dir = FreshDir("oldprofile");
    UserInfo old;
    old.nickname = "Old";
    old.corn = 77;
    old.skinIdx = 4;
    // An older profile that knows skins 0 to 29 only. Both lists are put out of order so that the
    // sorting shows.
    old.unlockedSkins = {1, 0};
    old.lockedSkins = Range(2, 29);
    // The worn skin belongs in neither list, so 4 is taken out of the locked ones.
    std::erase(old.lockedSkins, 4);
    std::reverse(old.lockedSkins.begin(), old.lockedSkins.end());
    old.lastAdViewDateTimeStr = "2026-12-20T10:00:00Z";
    {
        // This World never loads its records, so the old profile is stored exactly as given.
        GameWorld seed(dir);
        ASSERT_TRUE(Services(*seed.world).Saves().SaveRecord("UserInfo", old));
    }
    GameWorld g(dir);
    g.Statics().LoadOrCreateRecords();
    const UserInfo info = g.Statics().Profile();
    std::vector<int32_t> expectedLocked = Range(2, 31);
    std::erase(expectedLocked, 4);
    EXPECT_EQ(info.lockedSkins, expectedLocked); // 30 and 31 appended, all sorted
    EXPECT_EQ(info.unlockedSkins, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(info.corn, 77);
}

TEST(GlobalState, SkinOwnershipAndOrder) {
    GameWorld g(FreshDir("skins"));
    auto& s = g.Statics();
    s.LoadOrCreateRecords();
    std::vector<int32_t> changes, gets;
    auto a = s.OnChangeSkin.Subscribe([&](int32_t v) { changes.push_back(v); });
    auto b = s.OnGetSkin.Subscribe([&](int32_t v) { gets.push_back(v); });
    s.SetSkinIdx(0); // already worn: nothing
    EXPECT_TRUE(changes.empty());
    // Takes 7 out of the locked list and wears it; skin 0, worn until now, goes to the end of the
    // owned list, making it {1, 0}.
    s.UnlockSkin(7);
    EXPECT_EQ(s.SkinIdx(), 7);
    EXPECT_TRUE(s.IsHaveSkin(0));
    EXPECT_TRUE(s.IsHaveSkin(1));
    EXPECT_FALSE(s.IsHaveSkin(8));
    EXPECT_EQ(changes, std::vector<int32_t>{7});
    EXPECT_EQ(gets, std::vector<int32_t>{7});
    // Worn first, then owned in list order, then locked.
    EXPECT_EQ(s.GetOrderSkinIdx(0), 7);
    EXPECT_EQ(s.GetOrderSkinIdx(1), 1);
    EXPECT_EQ(s.GetOrderSkinIdx(2), 0);
    EXPECT_EQ(s.GetOrderSkinIdx(3), 2);
    // Positions 0 to 2 are the worn and owned skins; the 29 locked ones fill 3 to 31, and the last
    // of them is skin 31.
    EXPECT_EQ(s.GetOrderSkinIdx(31), 31);
    EXPECT_THROW(s.GetOrderSkinIdx(32), std::out_of_range);
    // A skin outside the table is refused before anything moves.
    EXPECT_THROW(s.UnlockSkin(SKIN_COUNT), std::out_of_range);
    EXPECT_THROW(s.SetSkinIdx(-1), std::out_of_range);
    // Both refused calls left the worn skin alone.
    EXPECT_EQ(s.SkinIdx(), 7);
    // The 1 is the worn skin, which neither list holds: 29 + 2 + 1 = 32.
    EXPECT_EQ(s.LockedSkinCount() + s.UnlockedSkinCount() + 1, static_cast<size_t>(SKIN_COUNT));
}

TEST(GlobalState, CornPurchase) {
    GameWorld g(FreshDir("corn"));
    auto& s = g.Statics();
    s.LoadOrCreateRecords();
    s.SetCorn(499);
    std::vector<int32_t> fails;
    int successes = 0;
    auto a = s.OnCornPurchaseFail.Subscribe([&](int32_t v) { fails.push_back(v); });
    auto b = s.OnTryCornPurchaseSuccess.Subscribe([&] { ++successes; });
    bool ran = false;
    EXPECT_FALSE(s.TryCornPurchaseAndSave(500, [&] { ran = true; }));
    // The event carries the balance after the price, 499 - 500 = -1, so a shortfall is negative.
    EXPECT_EQ(fails, std::vector<int32_t>{-1});
    EXPECT_FALSE(ran);
    EXPECT_EQ(s.Corn(), 499);
    // A price equal to the balance is accepted and leaves 0.
    EXPECT_TRUE(s.TryCornPurchaseAndSave(499, [&] { s.UnlockSkin(9); }));
    EXPECT_EQ(s.Corn(), 0);
    EXPECT_EQ(successes, 1);
    UserInfo stored;
    ASSERT_TRUE(Services(*g.world).Saves().LoadRecord("UserInfo", stored));
    EXPECT_EQ(stored.corn, 0);
    // The callback has to run before the save: the stored record already holds skin 9 along with
    // the reduced corn.
    EXPECT_EQ(stored.skinIdx, 9);
}

TEST(GlobalState, OneQueuedActionRunsPerFrameInOrder) {
    GameWorld g(FreshDir("queue"), Confirmed());
    ASSERT_TRUE(g.BootToLobby());
    std::vector<int> ran;
    auto& s = g.Statics();
    // Queued from another thread, as worker threads may do. Joining before the first Step makes
    // sure all three are waiting.
    std::thread producer([&] {
        for (int i = 1; i <= 3; ++i)
            s.EnqueueAct([&ran, i] { ran.push_back(i); });
    });
    producer.join();
    g.world->Step(1.0 / 60);
    // One Step runs one action even though three are queued. The actions run on the stepping
    // thread, so the vector needs no lock.
    EXPECT_EQ(ran, std::vector<int>{1});
    g.world->Step(1.0 / 60);
    g.world->Step(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

namespace {
// Notes each call it gets, so the test can see both the argument and how often it was called.
struct Target : engine::Component {
    std::vector<int> calls;
    void Connect(ConnectBehavior b) { calls.push_back(static_cast<int>(b)); }
};
} // namespace

TEST(GlobalState, DeferredCallWaitsForItsSceneAndResolvesByName) {
    GameWorld g(FreshDir("deferred"), Confirmed());
    ASSERT_TRUE(g.BootToLobby());
    std::vector<int>* lobbyCalls = nullptr;
    // Makes the method reachable by name; the ReflectInfo below refers to it as "ConnectServer" on
    // a Target.
    g.world->Operations().Register<Target, ConnectBehavior>("ConnectServer", &Target::Connect);
    // Registering "Lobby" again puts this small scene in place of the real one for the next load.
    // The pointer is taken while the scene is built, so it refers to the Target of that load.
    g.world->RegisterScene("Lobby", [&](engine::World& w) {
        lobbyCalls = &w.CreateObject("LobbyNetMgr").AddComponent<Target>().calls;
    });
    // Has an object of the same name but no Target, so a call made in the wrong scene would not go
    // unnoticed.
    g.world->RegisterScene("Game", [](engine::World& w) { w.CreateObject("LobbyNetMgr"); });
    // The target is given only by type, object name and method name, since the object does not
    // exist yet. The argument travels in a std::any, which gives it back only as its exact type.
    g.Statics().EnqueueSceneLoadedAct("Lobby", ReflectInfo(typeid(Target), "LobbyNetMgr", "ConnectServer",
                                                           {typeid(ConnectBehavior)},
                                                           {std::any(ConnectBehavior::JoinRandomRoom)}));
    g.Statics().EnqueueSceneLoadedAct("Boot", ReflectInfo(typeid(Target), "x", "y", {}, {})); // ignored
    g.world->LoadScene("Game");
    // Loading another scene neither runs nor drops the waiting call.
    EXPECT_EQ(g.Statics().PendingSceneLoadedActs("Lobby"), 1u);
    g.world->LoadScene("Lobby");
    ASSERT_NE(lobbyCalls, nullptr);
    // One entry means one call; 0 is the number of JoinRandomRoom.
    EXPECT_EQ(*lobbyCalls, std::vector<int>{0});
    EXPECT_EQ(g.Statics().PendingSceneLoadedActs("Lobby"), 0u);
    // A missing target is logged and dropped, not thrown.
    EXPECT_FALSE(
        g.Statics().ExecuteReflection(ReflectInfo(typeid(Target), "Nobody", "ConnectServer", {}, {})));
}

TEST(GlobalState, DailyAdCountStartsAgainOnAnotherDate) {
    struct Case {
        const char* lastView;
        int expectedCount;
    };
    // Today is 2026-12-05.
    const Case cases[] = {{"2026-11-05T23:00:00Z", 0}, // the same day of the month, a month earlier
                          {"2025-12-05T12:00:00Z", 0}, // the same day and month, a year earlier
                          {"2026-12-04T23:00:00Z", 0}, {"not a date", 3}, {"2026-12-05T01:00:00Z", 3},
                          {"2026-12-06T01:00:00Z", 3}}; // a clock that was ahead keeps the count
    for (const auto& c : cases) {
        const auto dir = FreshDir("adcount");
        UserInfo info;
        info.nickname = "Ad";
        info.lockedSkins = Range(2, 31);
        info.unlockedSkins = {1};
        info.lastAdViewDateTimeStr = c.lastView;
        // Starting from 3 tells the outcomes apart: 0 means the count began again, 3 that it was
        // kept.
        info.todayAdViewCnt = 3;
        {
            GameWorld seed(dir);
            ASSERT_TRUE(Services(*seed.world).Saves().SaveRecord("UserInfo", info));
        }
        GameWorld g(dir, WithNow(At(2026, 12, 5, 12)));
        g.Statics().LoadOrCreateRecords();
        EXPECT_EQ(g.Statics().TodayAdViewCnt(), c.expectedCount) << c.lastView;
        // Holds for "not a date" too: loading must replace a time that cannot be read with one
        // that can.
        EXPECT_TRUE(ParseUtc(g.Statics().LastAdViewDateTimeStr()).has_value()) << c.lastView;
    }
}

TEST(GlobalState, DamagedRecordIsKeptAsideAndTheGameStartsAfresh) {
    const auto dir = FreshDir("damaged");
    {
        GameWorld seed(dir);
        // Valid JSON with a number where text belongs, so the damage shows only when the record is
        // turned into a UserInfo. Save takes raw JSON, which SaveRecord with a real UserInfo could
        // not produce.
        ASSERT_TRUE(Services(*seed.world).Saves().Save("UserInfo", nlohmann::json{{"nickname", 42}}));
        ASSERT_TRUE(Services(*seed.world)
                        .Saves()
                        .Save("OptionInfo", nlohmann::json{{"volume", 0.1},
                                                           {"sightSensor", 1},
                                                           {"wideOffset", 0},
                                                           {"performLv", 9},
                                                           {"langHeader", 0},
                                                           {"serverCode", 0}}));
    }
    GameWorld g(dir);
    g.Statics().LoadOrCreateRecords();
    EXPECT_TRUE(IsNewPlayerName(g.Statics().Nickname()));
    // The stored volume was 0.1, so 0.5 shows that the whole record gave way to defaults and not
    // just the bad level.
    EXPECT_EQ(g.Statics().Volume(), 0.5f); // a level out of range counts as damage too
    UserInfo fresh;
    // The new profile is stored under the same key, so the next start finds a readable record.
    ASSERT_TRUE(Services(*g.world).Saves().LoadRecord("UserInfo", fresh));
    EXPECT_EQ(fresh.nickname, g.Statics().Nickname());
}
