// The preference store: typed values, defaults, deletion, and persistence across a restart.
#include "engine/storage/PreferenceStore.h"
#include "StorageTestFolder.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/StorageDatabase.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace moorwake::engine {
namespace {

// Runs typed preferences against a database in a folder of the test's own. Values go in through
// the setters, whose results are asserted on, and come back through getters that take an optional
// default. Reopen stands in for a restart: it drops the store and the database and builds both
// again over the same directory, so later reads have to come from what was stored there. One test
// puts a SaveStore on the same database to show that the two kinds of data do not disturb each
// other.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    void Reopen() {
        // The store was built from the database, so it goes first; the database must then be gone
        // before another one opens the same directory.
        preferences.reset();
        database.reset();
        database.emplace(directory);
        preferences.emplace(*database);
    }

    // Members are built in this order and destroyed in reverse, and each initializer uses the
    // member above it, so the order must stay.
    testing::StorageTestFolder folder;
    DataDirectory directory{folder.Path()};
    std::optional<StorageDatabase> database{std::in_place, directory};
    std::optional<PreferenceStore> preferences{std::in_place, *database};
};

TEST_F(PreferenceStoreTest, AbsentKeysGiveTheDefault) {
    EXPECT_EQ(preferences->GetInt("PlayCount"), 0);
    EXPECT_EQ(preferences->GetInt("PlayCount", 7), 7);
    EXPECT_EQ(preferences->GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(preferences->GetString("Name", "none"), "none");
    // The reads above passed defaults such as 7, yet the key is still absent: a default is
    // returned, not stored.
    EXPECT_FALSE(preferences->HasKey("PlayCount"));
}

TEST_F(PreferenceStoreTest, ValuesRoundTripAndSurviveARestart) {
    const int32_t extremes[] = {0, -1, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max()};
    for (int32_t value : extremes) {
        ASSERT_TRUE(preferences->SetInt("int." + std::to_string(value), value));
    }
    ASSERT_TRUE(preferences->SetFloat("float", 0.1f));
    ASSERT_TRUE(preferences->SetFloat("infinite", std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(preferences->SetString("text", "héllo\n\"quoted\""));
    ASSERT_TRUE(preferences->SetString("empty", ""));
    // Keys come from outside: SQL in them must be stored as text, not run.
    ASSERT_TRUE(preferences->SetInt("'; DROP TABLE preferences; --", 3));
    ASSERT_TRUE(preferences->SetInt("SETTING_LANGUAGE", 1));
    ASSERT_TRUE(preferences->SetInt("SETTING_LANGUAGE", 2));

    Reopen();

    // 99 is none of the stored values, so a lost key shows up. With the built-in default of 0,
    // losing the stored 0 would go unnoticed.
    for (int32_t value : extremes)
        EXPECT_EQ(preferences->GetInt("int." + std::to_string(value), 99), value);
    // The comparison is exact on purpose: 0.1f has no finite binary form, so rounding on the way
    // to storage and back would fail here.
    EXPECT_EQ(preferences->GetFloat("float"), 0.1f);
    EXPECT_EQ(preferences->GetFloat("infinite"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(preferences->GetString("text"), "héllo\n\"quoted\"");
    // A stored empty string is a value in its own right, so the default is not used for it.
    EXPECT_EQ(preferences->GetString("empty", "default"), "");
    EXPECT_TRUE(preferences->HasKey("empty"));
    EXPECT_EQ(preferences->GetInt("'; DROP TABLE preferences; --"), 3);
    EXPECT_EQ(preferences->GetInt("SETTING_LANGUAGE"), 2);
}

TEST_F(PreferenceStoreTest, ReadingAsAnotherTypeGivesTheDefault) {
    ASSERT_TRUE(preferences->SetInt("asInt", 5));
    ASSERT_TRUE(preferences->SetFloat("asFloat", 2.0f));
    ASSERT_TRUE(preferences->SetString("asText", "5"));

    // Values are not converted between types: the integer 5 is not read as 5.0f, nor the text "5"
    // as the number 5 further down.
    EXPECT_EQ(preferences->GetFloat("asInt", -1.0f), -1.0f);
    EXPECT_EQ(preferences->GetString("asInt", "d"), "d");
    EXPECT_EQ(preferences->GetInt("asFloat", -1), -1);
    EXPECT_EQ(preferences->GetString("asFloat", "d"), "d");
    EXPECT_EQ(preferences->GetInt("asText", -1), -1);
    EXPECT_EQ(preferences->GetFloat("asText", -1.0f), -1.0f);

    // Writing another type replaces the value and its type.
    ASSERT_TRUE(preferences->SetString("asInt", "now text"));
    EXPECT_EQ(preferences->GetInt("asInt", -1), -1);
    EXPECT_EQ(preferences->GetString("asInt"), "now text");
}

TEST_F(PreferenceStoreTest, NotANumberIsRefusedAndKeepsTheOldValue) {
    ASSERT_TRUE(preferences->SetFloat("Volume", 0.25f));
    // The refusal arrives as a result with ok false and a message naming the key, not as an
    // exception.
    const StorageResult result = preferences->SetFloat("Volume", std::nanf(""));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("Volume"), std::string::npos) << result.message;
    EXPECT_EQ(preferences->GetFloat("Volume"), 0.25f);
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllKeepTheSavedRecords) {
    SaveStore saves(*database);
    ASSERT_TRUE(saves.Save("UserInfo", {{"corn", 120}}));
    ASSERT_TRUE(saves.Save("OptionInfo", {{"volume", 0.5}}));
    ASSERT_TRUE(preferences->SetInt("SETTING_LANGUAGE", 1));
    ASSERT_TRUE(preferences->SetInt("PlayCount", 4));
    ASSERT_TRUE(preferences->SetString("note", "x"));

    ASSERT_TRUE(preferences->DeleteKey("PlayCount"));
    EXPECT_FALSE(preferences->HasKey("PlayCount"));
    EXPECT_EQ(preferences->GetInt("SETTING_LANGUAGE"), 1);
    // Deleting a key that was never set counts as success.
    EXPECT_TRUE(preferences->DeleteKey("never-set"));

    ASSERT_TRUE(preferences->DeleteAll());
    Reopen();
    EXPECT_FALSE(preferences->HasKey("SETTING_LANGUAGE"));
    EXPECT_FALSE(preferences->HasKey("note"));
    // Reopen destroyed the database that saves was built on, so the records are read through a
    // store made from the new one.
    SaveStore reopenedSaves(*database);
    nlohmann::json profile;
    ASSERT_TRUE(reopenedSaves.Load("UserInfo", profile));
    EXPECT_EQ(profile["corn"], 120);
    EXPECT_TRUE(reopenedSaves.Has("OptionInfo"));
}

} // namespace
} // namespace moorwake::engine
