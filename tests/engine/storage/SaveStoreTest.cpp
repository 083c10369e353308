// The save store: whole records, typed records, and records that no longer parse.
#include "engine/storage/SaveStore.h"
#include "StorageTestFolder.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/StorageDatabase.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace moorwake::engine {
namespace {

// Runs the save store on three levels: whole JSON objects, typed records and the raw text beneath
// them. ProfileRecord is a sample type whose to_json and from_json are found by nlohmann::json
// through argument-dependent lookup, which is how it converts to and from JSON. The fixture keeps
// a database and a store that Reopen rebuilds over the same directory, so a test can show that
// data outlives them. Damaged records are planted through the database file's path, then loaded or
// quarantined through the store.
struct ProfileRecord {
    std::string nickname;
    int32_t corn = 0;
    std::vector<int32_t> lockedSkins;
};

void to_json(nlohmann::json& j, const ProfileRecord& r) {
    j = {{"nickname", r.nickname}, {"corn", r.corn}, {"lockedSkins", r.lockedSkins}};
}

// at() throws on an absent key and get_to on a wrong type, so an incomplete record fails instead
// of being filled with defaults. The fields are set one by one, so a throw can leave r half
// filled.
void from_json(const nlohmann::json& j, ProfileRecord& r) {
    j.at("nickname").get_to(r.nickname);
    j.at("corn").get_to(r.corn);
    j.at("lockedSkins").get_to(r.lockedSkins);
}

class SaveStoreTest : public ::testing::Test {
  protected:
    void Reopen() {
        // The reverse of the order of construction: the store must not outlast the database it was
        // built from.
        saves.reset();
        database.reset();
        database.emplace(directory);
        saves.emplace(*database);
    }

    // Each initializer below uses the member before it, so the declaration order matters.
    testing::StorageTestFolder folder;
    DataDirectory directory{folder.Path()};
    std::optional<StorageDatabase> database{std::in_place, directory};
    std::optional<SaveStore> saves{std::in_place, *database};
};

TEST_F(SaveStoreTest, RecordsRoundTripWholeAndReplaceEachOther) {
    const nlohmann::json first = {{"corn", 5}, {"skins", {1, 2, 3}}, {"name", "Player0042"}};
    const nlohmann::json second = {{"corn", 6}};
    ASSERT_TRUE(saves->Save("UserInfo", first));
    ASSERT_TRUE(saves->Save("OptionInfo", {{"volume", 0.5}}));
    ASSERT_TRUE(saves->Save("UserInfo", second));
    Reopen();

    nlohmann::json loaded;
    ASSERT_TRUE(saves->Load("UserInfo", loaded));
    // Replaced whole: nothing of the first record is merged in.
    EXPECT_EQ(loaded, second);
    ASSERT_TRUE(saves->Load("OptionInfo", loaded));
    EXPECT_EQ(loaded["volume"], 0.5);
}

TEST_F(SaveStoreTest, MissingRecordLeavesTheObjectAlone) {
    // Recognizable starting values, so that a load that resets or overwrites the object would be
    // noticed.
    ProfileRecord profile{"keep", 9, {}};
    const LoadResult result = saves->LoadRecord("UserInfo", profile);
    EXPECT_EQ(result.status, LoadStatus::Missing);
    EXPECT_FALSE(result);
    EXPECT_EQ(profile.nickname, "keep");
    EXPECT_FALSE(saves->Has("UserInfo"));
}

TEST_F(SaveStoreTest, TypedRecordsRoundTrip) {
    const ProfileRecord saved{"Player1234", 250, {3, 4, 5}};
    ASSERT_TRUE(saves->SaveRecord("UserInfo", saved));
    Reopen();
    ProfileRecord loaded;
    ASSERT_TRUE(saves->LoadRecord("UserInfo", loaded));
    EXPECT_EQ(loaded.nickname, "Player1234");
    EXPECT_EQ(loaded.corn, 250);
    EXPECT_EQ(loaded.lockedSkins, (std::vector<int32_t>{3, 4, 5}));
}

TEST_F(SaveStoreTest, InvalidUtf8IsStoredReplacedRatherThanFailingEverySave) {
    // The byte 0xFF never occurs in valid UTF-8, and nlohmann::json's dump throws on such text by
    // default.
    ASSERT_TRUE(saves->Save("UserInfo", {{"nickname", std::string("ab\xff")}}));
    nlohmann::json loaded;
    ASSERT_TRUE(saves->Load("UserInfo", loaded));
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the valid "ab" before it is
    // kept.
    EXPECT_EQ(loaded["nickname"], "ab\xEF\xBF\xBD");
}

TEST_F(SaveStoreTest, UnreadableRecordsAreCorruptAndUntouched) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The first two texts fail in the JSON parser. The last two are valid JSON that from_json
    // rejects, and they must be reported as Corrupt just the same.
    const Case cases[] = {
        {"{\"corn\": 5, \"nick", "cut short"},
        {"\xff\xfe garbage", "not JSON"},
        {"{\"corn\": \"lots\", \"nickname\": \"x\", \"lockedSkins\": []}", "wrong field type"},
        {"{\"nickname\": \"x\"}", "fields missing (a later or earlier version)"},
    };
    for (const Case& c : cases) {
        Reopen();
        testing::PlantRawRecord(directory.DatabaseFile(), "UserInfo", c.text);
        ProfileRecord profile{"keep", 1, {}};
        const LoadResult result = saves->LoadRecord("UserInfo", profile);
        EXPECT_EQ(result.status, LoadStatus::Corrupt) << c.why;
        EXPECT_NE(result.message.find("UserInfo"), std::string::npos) << result.message;
        // In the wrong-type row from_json sets nickname to "x" before corn throws, so finding
        // "keep" here shows that a failed load does not leave a half-filled object behind.
        EXPECT_EQ(profile.nickname, "keep") << c.why;
        std::string text;
        // LoadText returns the stored characters unparsed, which makes it possible to compare a
        // record that is not JSON.
        ASSERT_TRUE(saves->LoadText("UserInfo", text));
        EXPECT_EQ(text, c.text) << c.why;
    }
}

TEST_F(SaveStoreTest, QuarantineKeepsTheDamagedTextUnderABackupKey) {
    const std::string damaged = "{\"corn\": 12, \"nickname\": \"Play";
    testing::PlantRawRecord(directory.DatabaseFile(), "UserInfo", damaged);
    ASSERT_TRUE(saves->Save("OptionInfo", {{"volume", 1.0}}));

    const QuarantineResult first = saves->QuarantineRecord("UserInfo");
    ASSERT_TRUE(first) << first.message;
    // rfind with position 0 can match only at the start, so a result of 0 means that the key
    // begins with the prefix.
    EXPECT_EQ(first.backupKey.rfind("UserInfo.corrupt-", 0), 0u) << first.backupKey;
    EXPECT_FALSE(saves->Has("UserInfo"));

    // The game now starts as on a first run and saves a new profile; the damaged text stays.
    ASSERT_TRUE(saves->Save("UserInfo", {{"corn", 0}}));
    testing::PlantRawRecord(directory.DatabaseFile(), "UserInfo", "also damaged");
    const QuarantineResult second = saves->QuarantineRecord("UserInfo");
    ASSERT_TRUE(second) << second.message;
    // The same key is quarantined twice in quick succession; with equal backup keys the second
    // text would displace the first.
    EXPECT_NE(second.backupKey, first.backupKey);

    Reopen();
    std::string text;
    ASSERT_TRUE(saves->LoadText(first.backupKey, text));
    EXPECT_EQ(text, damaged);
    ASSERT_TRUE(saves->LoadText(second.backupKey, text));
    EXPECT_EQ(text, "also damaged");
    EXPECT_TRUE(saves->Has("OptionInfo"));
    // Both backups are found by their prefix, and a prefix is matched literally, wildcards and all.
    ASSERT_TRUE(saves->Save("UserInfo%x", {{"corn", 1}}));
    // Comparing vectors checks the order too: the earlier backup comes first.
    EXPECT_EQ(saves->KeysStartingWith("UserInfo.corrupt-"),
              (std::vector<std::string>{first.backupKey, second.backupKey}));
    // As an SQL wildcard, % would also match the two backups, and the _ below would match the dot
    // in their keys.
    EXPECT_EQ(saves->KeysStartingWith("UserInfo%"), std::vector<std::string>{"UserInfo%x"});
    EXPECT_TRUE(saves->KeysStartingWith("UserInfo_").empty());

    // The second quarantine left nothing under this key, so there is no record to move and the
    // call reports failure.
    const QuarantineResult missing = saves->QuarantineRecord("UserInfo");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.message.find("UserInfo"), std::string::npos);
}

} // namespace
} // namespace moorwake::engine
