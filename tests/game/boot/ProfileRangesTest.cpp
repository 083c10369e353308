// The profile's values stay in their ranges: sums saturate, stored records out of range are kept aside,
// and nicknames the room server would refuse are never kept.
#include "BootFixture.h"

#include "engine/storage/SaveStore.h"
#include "game/boot/DateTimeText.h"
#include "game/boot/ProfileRecords.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

using namespace moorwake;
using namespace moorwake::game;
using testkit::FreshDir;
using testkit::GameWorld;

namespace {
constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

// A profile that loads unchanged, so each case below can spoil a single value and know that this
// value alone decides. Each skin index stands in one place: 0 and 1 are owned, 3 is worn and in
// neither list, the others are locked.
UserInfo ValidProfile() {
    UserInfo info;
    info.nickname = "Keeper";
    info.exp = 1200;
    info.corn = 640;
    info.skinIdx = 3;
    info.unlockedSkins = {0, 1};
    // Begins at 2 and skips the worn 3, so no index appears twice. The cases that add a second 2
    // to the locked list or a 3 to the owned list depend on it.
    for (int32_t s = 2; s < SKIN_COUNT; ++s)
        if (s != 3) info.lockedSkins.push_back(s);
    info.lastAdViewDateTimeStr = "2026-12-20T10:00:00Z";
    info.todayAdViewCnt = 2;
    info.rewardCorn = 250;
    return info;
}
} // namespace

TEST(ProfileRanges, ExperienceAndCornSumsSaturate) {
    struct Case {
        int32_t start;
        int32_t add;
        int32_t expected;
    };
    const Case cases[] = {
        {100, 250, 350},
        {MAX - 100, 350, MAX},         // a match reward on a full purse
        {2147483000, 2147483000, MAX}, // wrapped to a large debt before
        {MAX, MAX, MAX},
        {500, -1000, 0}, // never below zero
        {0, MIN, 0},
    };
    GameWorld g(FreshDir("sums"));
    auto& s = g.Statics();
    s.LoadOrCreateRecords();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        s.SetCorn(c.start);
        s.SetEXP(c.start);
        int32_t cornEvent = -1;
        auto sub = s.OnChangeCorn.Subscribe([&](int32_t v) { cornEvent = v; });
        s.GetCorn(c.add);
        s.GetEXP(c.add);
        EXPECT_EQ(s.Corn(), c.expected);
        EXPECT_EQ(cornEvent, c.expected);
        EXPECT_EQ(s.EXP(), c.expected);
    }
    // What is saved reads back: a saturated profile is in range.
    s.SetCorn(MAX);
    ASSERT_TRUE(s.SaveUserInfoData());
    const auto dataDir = Services(*g.world).Config().dataDir;
    g.world.reset(); // the folder is one World's at a time
    GameWorld again(dataDir);
    again.Statics().LoadOrCreateRecords();
    EXPECT_EQ(again.Statics().Corn(), MAX);
    EXPECT_TRUE(again.Statics().PendingNotices().empty());
}

// Each case saves raw JSON through one world and loads it as the player's profile in a second one.
// A refused record must leave a fresh profile, one backup and one notice; an accepted one leaves
// neither backup nor notice.
TEST(ProfileRanges, StoredRecordOutOfRangeIsKeptAsideAndThePlayerTold) {
    struct Case {
        const char* what;
        // The edit works on the JSON and not on UserInfo, because the struct's 32-bit fields could
        // not carry values such as 1.5 or 2^32 + 5 to the loader.
        std::function<void(nlohmann::json&)> edit;
        bool accepted;
    };
    // Both sides of a limit are tried: 64 bytes of nickname pass and 65 do not, and SKIN_COUNT is
    // the first index past the last skin. The value 2^32 + 5 has to be checked before it is
    // narrowed, since the 5 left afterwards would look like an ordinary purse.
    const Case cases[] = {
        {"as saved", [](nlohmann::json&) {}, true},
        {"corn -5", [](nlohmann::json& j) { j["corn"] = -5; }, false},
        {"experience -1", [](nlohmann::json& j) { j["exp"] = -1; }, false},
        {"skin 99", [](nlohmann::json& j) { j["skinIdx"] = 99; }, false},
        {"skin -1", [](nlohmann::json& j) { j["skinIdx"] = -1; }, false},
        {"rewardCorn -1000", [](nlohmann::json& j) { j["rewardCorn"] = -1000; }, false},
        {"ad views -1", [](nlohmann::json& j) { j["todayAdViewCnt"] = -1; }, false},
        {"1 MiB nickname", [](nlohmann::json& j) { j["nickname"] = std::string(1 << 20, 'n'); }, false},
        {"65-byte nickname", [](nlohmann::json& j) { j["nickname"] = std::string(65, 'n'); }, false},
        {"corn 2^32 + 5, which wraps to 5", [](nlohmann::json& j) { j["corn"] = (int64_t{1} << 32) + 5; },
         false},
        {"experience 2^64 - 1", [](nlohmann::json& j) { j["exp"] = std::numeric_limits<uint64_t>::max(); },
         false},
        {"corn 1.5", [](nlohmann::json& j) { j["corn"] = 1.5; }, false},
        {"a locked skin past the last", [](nlohmann::json& j) { j["lockedSkins"].push_back(SKIN_COUNT); },
         false},
        {"the worn skin also owned", [](nlohmann::json& j) { j["unlockedSkins"].push_back(3); }, false},
        {"a skin locked twice", [](nlohmann::json& j) { j["lockedSkins"].push_back(2); }, false},
        {"corn at the top of its range", [](nlohmann::json& j) { j["corn"] = MAX; }, true},
        {"64-byte nickname", [](nlohmann::json& j) { j["nickname"] = std::string(64, 'n'); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty directory: a backup left by the case before would upset the
        // count of backup keys.
        const auto dir = FreshDir("ranges");
        nlohmann::json stored = ValidProfile();
        c.edit(stored);
        {
            // This world never loads the profile, so nothing corrects the record before it is
            // stored. It closes at the end of the block, before the world under test opens the
            // directory.
            GameWorld seed(dir);
            ASSERT_TRUE(Services(*seed.world).Saves().Save("UserInfo", stored));
        }
        GameWorld g(dir);
        g.Statics().LoadOrCreateRecords();
        engine::SaveStore& saves = Services(*g.world).Saves();
        // Only the prefix of a backup key is fixed here; the full key is taken from the search
        // result when the backup is read.
        const std::vector<std::string> setAside = saves.KeysStartingWith("UserInfo.corrupt-");
        if (c.accepted) {
            EXPECT_EQ(g.Statics().Nickname(), stored["nickname"].get<std::string>());
            EXPECT_EQ(g.Statics().Corn(), stored["corn"].get<int32_t>());
            EXPECT_TRUE(setAside.empty());
            EXPECT_TRUE(g.Statics().PendingNotices().empty());
            continue;
        }
        // Started afresh, the old text kept whole under a backup key, a notice waiting for the lobby.
        EXPECT_EQ(g.Statics().Corn(), 0);
        // One bad value costs the whole record: with "skin 99" the valid corn of 640 is not
        // carried over either.
        EXPECT_EQ(g.Statics().SkinIdx(), 0);
        ASSERT_EQ(setAside.size(), 1u);
        nlohmann::json kept;
        ASSERT_TRUE(saves.Load(setAside[0], kept));
        // Compares the whole document, so the backup must still hold the value that caused the
        // refusal.
        EXPECT_EQ(kept, stored);
        ASSERT_EQ(g.Statics().PendingNotices().size(), 1u);
        EXPECT_EQ(g.Statics().PendingNotices()[0].contentKey, "NOTICE_CONTENT_PROFILE_RESET");
    }
}

// A refused replacement changes nothing: the fresh profile's corn stays 0. The same record with
// corn 90 is then taken, which shows that the -5 alone was the reason.
TEST(ProfileRanges, AProfileOutOfRangeDoesNotReplaceTheLocalOne) {
    GameWorld g(FreshDir("replace"));
    g.Statics().LoadOrCreateRecords();
    UserInfo cloud = ValidProfile();
    cloud.corn = -5;
    EXPECT_FALSE(g.Statics().ReplaceProfile(cloud));
    EXPECT_EQ(g.Statics().Corn(), 0);
    cloud.corn = 90;
    EXPECT_TRUE(g.Statics().ReplaceProfile(cloud));
    EXPECT_EQ(g.Statics().Corn(), 90);
}

// SetNickname has two answers to bad input: control characters are dropped and the rest is kept,
// while text that is too long or not valid UTF-8 is refused as a whole.
TEST(ProfileRanges, NicknamesTheServerWouldRefuseAreNeverKept) {
    struct Case {
        const char* what;
        std::string typed;
        // An empty string differs from nullopt: the empty name is accepted and replaces the
        // earlier one.
        std::optional<std::string> kept; // nullopt: refused, the earlier name stays
    };
    // Shows that the limit counts bytes, not letters: 21 of these letters take 63 bytes and would
    // fit in 64.
    const std::string korean22 = [] {
        std::string s;
        for (int i = 0; i < 22; ++i)
            s += "무"; // three bytes each: 66 bytes in 22 letters
        return s;
    }();
    // Of the escape sequence only the ESC byte goes, so the printable "[31m" stays. The NEL
    // literal is split because B is a hex digit and would be read as part of the \x85 escape. The
    // DEL and NUL text needs its length of 5, or the string would end at the NUL.
    const Case cases[] = {
        {"a line break, which would forge a chat line", "Bob\nT-Rex : hi", "BobT-Rex : hi"},
        {"an escape sequence", "\x1b[31mRed", "[31mRed"},
        {"a C1 control (NEL)",
         "A\xC2\x85"
         "B",
         "AB"},
        {"DEL and NUL", std::string("X\x7FY\0Z", 5), "XYZ"},
        {"letters beyond ASCII are kept", "Mööre 무어", "Mööre 무어"},
        {"empty", "", ""},
        {"64 bytes", std::string(64, 'a'), std::string(64, 'a')},
        {"65 bytes", std::string(65, 'a'), std::nullopt},
        {"22 letters of 66 bytes", korean22, std::nullopt},
        {"invalid UTF-8", "\xff\xfe", std::nullopt},
        {"an overlong form", "\xc0\xaf", std::nullopt},
        {"a surrogate", "\xed\xa0\x80", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = FreshDir("nickname");
        GameWorld g(dir);
        auto& s = g.Statics();
        s.LoadOrCreateRecords();
        // Set before the subscription, so that the event list holds only what the tested name
        // causes.
        ASSERT_TRUE(s.SetNickname("Before"));
        std::vector<std::string> events;
        auto sub = s.OnChangeNickname.Subscribe([&](const std::string& v) { events.push_back(v); });
        EXPECT_EQ(s.SetNickname(c.typed), c.kept.has_value());
        // Saving must succeed after a refusal too, and it then writes the earlier name.
        ASSERT_TRUE(s.SaveUserInfoData());
        const std::string expected = c.kept.value_or("Before");
        EXPECT_EQ(s.Nickname(), expected);
        UserInfo stored;
        ASSERT_TRUE(Services(*g.world).Saves().LoadRecord("UserInfo", stored));
        EXPECT_EQ(stored.nickname, expected);
        if (c.kept) {
            // Exactly one event, carrying the cleaned text and not what was typed.
            EXPECT_EQ(events, std::vector<std::string>{expected});
            EXPECT_TRUE(s.PendingNotices().empty());
        } else {
            EXPECT_TRUE(events.empty());
            ASSERT_EQ(s.PendingNotices().size(), 1u);
            EXPECT_EQ(s.PendingNotices()[0].contentKey, "NOTICE_CONTENT_NICKNAME_INVALID");
        }
    }
}

// Control characters in a stored name do not put the record aside as a 65-byte name does. They are
// removed on loading, and the rest of the profile, such as the 640 corn, stays.
TEST(ProfileRanges, AStoredNicknameLosesItsControlCharactersNotItsProgress) {
    const auto dir = FreshDir("oldnick");
    nlohmann::json stored = ValidProfile();
    stored["nickname"] = "Old\r\nName\t";
    {
        GameWorld seed(dir);
        ASSERT_TRUE(Services(*seed.world).Saves().Save("UserInfo", stored));
    }
    GameWorld g(dir);
    g.Statics().LoadOrCreateRecords();
    EXPECT_EQ(g.Statics().Nickname(), "OldName");
    EXPECT_EQ(g.Statics().Corn(), 640);
    UserInfo resaved;
    // Nothing in this test asks for a save after loading, so LoadOrCreateRecords itself must have
    // written the cleaned name back.
    ASSERT_TRUE(Services(*g.world).Saves().LoadRecord("UserInfo", resaved));
    EXPECT_EQ(resaved.nickname, "OldName");
}

// A stored value with a sound replacement is mended, not silently: the player keeps the profile, the record
// as stored is kept aside for support, and the saved profile holds the mended value.
TEST(ProfileRanges, StoredValuesWithASoundReplacementAreMendedAndTheRecordKeptAside) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        std::function<void(const UserInfo&)> check;
    };
    const Case cases[] = {
        {"a nickname with control bytes",
         [](nlohmann::json& j) { j["nickname"] = std::string("a\0b\x1b[31m\n", 9); },
         [](const UserInfo& u) { EXPECT_EQ(u.nickname, "ab[31m"); }},
        {"a last-ad time that is not one", [](nlohmann::json& j) { j["lastAdViewDateTimeStr"] = "garbage"; },
         [](const UserInfo& u) { EXPECT_TRUE(ParseUtc(u.lastAdViewDateTimeStr).has_value()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = FreshDir("mended");
        nlohmann::json stored = ValidProfile();
        c.edit(stored);
        {
            GameWorld seed(dir);
            ASSERT_TRUE(Services(*seed.world).Saves().Save("UserInfo", stored));
        }
        GameWorld g(dir);
        g.Statics().LoadOrCreateRecords();
        engine::SaveStore& saves = Services(*g.world).Saves();
        EXPECT_EQ(g.Statics().Corn(), 640) << "the progress stays";
        const std::vector<std::string> setAside = saves.KeysStartingWith("UserInfo.corrupt-");
        ASSERT_EQ(setAside.size(), 1u);
        nlohmann::json kept;
        ASSERT_TRUE(saves.Load(setAside[0], kept));
        EXPECT_EQ(kept, stored);
        UserInfo now;
        ASSERT_TRUE(saves.LoadRecord("UserInfo", now));
        c.check(now);
        EXPECT_EQ(now.corn, 640);
    }
}

// Options out of range (a volume of 1e300 would be infinity as a float) are damage: kept aside, defaults.
TEST(ProfileRanges, StoredOptionsOutOfRangeAreKeptAsideAndTheDefaultsUsed) {
    struct Case {
        const char* what;
        nlohmann::json volume, sightSensor;
        bool accepted;
    };
    const Case cases[] = {
        {"as saved", 0.8, 150.0, true},           {"volume at its ends", 1.0, 0.0, true},
        {"volume 1e300", 1e300, 150.0, false},    {"volume above 1", 1.5, 150.0, false},
        {"volume below 0", -0.1, 150.0, false},   {"volume as text", "loud", 150.0, false},
        {"sensitivity 1e300", 0.8, 1e300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = FreshDir("options");
        const nlohmann::json stored{{"volume", c.volume}, {"sightSensor", c.sightSensor},
                                    {"wideOffset", 0.0},  {"performLv", 1},
                                    {"langHeader", 0},    {"serverCode", 0}};
        {
            GameWorld seed(dir);
            ASSERT_TRUE(Services(*seed.world).Saves().Save("OptionInfo", stored));
        }
        GameWorld g(dir);
        g.Statics().LoadOrCreateRecords();
        const auto setAside = Services(*g.world).Saves().KeysStartingWith("OptionInfo.corrupt-");
        if (c.accepted) {
            EXPECT_EQ(g.Statics().Volume(), c.volume.get<float>());
            EXPECT_TRUE(setAside.empty());
            continue;
        }
        EXPECT_EQ(g.Statics().Volume(), 0.5f);
        EXPECT_EQ(g.Statics().SightSensor(), 150.0f);
        EXPECT_EQ(setAside.size(), 1u);
    }
}
