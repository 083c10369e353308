// Writes that cannot land (full disk, read-only data, another writer holding the lock) are reported and
// leave the previous record whole.
#include "StorageTestFolder.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/StorageDatabase.h"
#include "engine/storage/StorageTransaction.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace moorwake::engine {
namespace {

using namespace std::chrono_literals;

struct FailureCase {
    const char* what;
    const char* expectedInMessage;
    // A full disk can still take a write that needs no new page; the other causes refuse every write.
    bool refusesEveryWrite;
    // Opens the database the failing writes go through; may also set up what blocks them.
    std::function<std::unique_ptr<StorageDatabase>(const DataDirectory&, std::vector<std::shared_ptr<void>>&)>
        open;
};

StorageOptions WithOptions(const std::function<void(StorageOptions&)>& change) {
    StorageOptions options;
    change(options);
    return options;
}

// Big enough that a copy of it needs new pages.
const nlohmann::json PREVIOUS = {
    {"corn", 300}, {"nickname", "Player0001"}, {"filler", std::string(20000, 'p')}};

TEST(StorageFailureTest, AFailedWriteIsReportedAndKeepsThePreviousRecord) {
    const FailureCase cases[] = {
        {"disk full", "full", false,
         [](const DataDirectory& directory, auto&) {
             // A one-page cap is raised to the file's present size: the next page needed is refused, as on a
             // full disk.
             return std::make_unique<StorageDatabase>(directory,
                                                      WithOptions([](auto& o) { o.maxPageCount = 1; }));
         }},
        {"read-only", "readonly", true,
         [](const DataDirectory& directory, auto&) {
             return std::make_unique<StorageDatabase>(directory,
                                                      WithOptions([](auto& o) { o.readOnly = true; }));
         }},
        {"locked by another writer", "locked", true,
         [](const DataDirectory& directory, auto& keepAlive) {
             auto other = std::make_shared<StorageDatabase>(directory);
             auto lock = std::make_shared<StorageTransaction>(other->Handle());
             keepAlive.push_back(lock);
             keepAlive.push_back(other);
             return std::make_unique<StorageDatabase>(directory,
                                                      WithOptions([](auto& o) { o.busyTimeout = 20ms; }));
         }},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing::StorageTestFolder folder;
        const DataDirectory directory(folder.Path());
        {
            StorageDatabase database(directory);
            SaveStore saves(database);
            PreferenceStore preferences(database);
            ASSERT_TRUE(saves.Save("UserInfo", PREVIOUS));
            ASSERT_TRUE(preferences.SetInt("PlayCount", 3));
        }
        {
            std::vector<std::shared_ptr<void>> keepAlive;
            auto database = c.open(directory, keepAlive);
            SaveStore saves(*database);
            PreferenceStore preferences(*database);
            const nlohmann::json bigger = {{"corn", 301}, {"filler", std::string(200000, 'z')}};

            const StorageResult save = saves.Save("UserInfo", bigger);
            EXPECT_FALSE(save.ok);
            EXPECT_NE(save.message.find("UserInfo"), std::string::npos) << save.message;
            EXPECT_NE(save.message.find(c.expectedInMessage), std::string::npos) << save.message;

            const QuarantineResult quarantine = saves.QuarantineRecord("UserInfo");
            EXPECT_FALSE(quarantine.ok) << "setting aside must fail as a whole, not half-way";
            EXPECT_NE(quarantine.message.find(c.expectedInMessage), std::string::npos) << quarantine.message;

            if (c.refusesEveryWrite) {
                EXPECT_FALSE(preferences.SetInt("PlayCount", 4).ok);
                EXPECT_FALSE(preferences.DeleteAll().ok);
            }

            // The same connection keeps working for reads after the failure.
            nlohmann::json loaded;
            ASSERT_TRUE(saves.Load("UserInfo", loaded));
            EXPECT_EQ(loaded, PREVIOUS);
            // The lock goes before the connection that holds it.
            while (!keepAlive.empty())
                keepAlive.erase(keepAlive.begin());
        }
        StorageDatabase database(directory);
        SaveStore saves(database);
        PreferenceStore preferences(database);
        nlohmann::json loaded;
        ASSERT_TRUE(saves.Load("UserInfo", loaded));
        EXPECT_EQ(loaded, PREVIOUS);
        if (c.refusesEveryWrite) {
            EXPECT_EQ(preferences.GetInt("PlayCount"), 3);
        }
        // Once the cause is gone the store writes again.
        ASSERT_TRUE(saves.Save("UserInfo", {{"corn", 302}}));
    }
}

} // namespace
} // namespace moorwake::engine
