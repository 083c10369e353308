// The SQLite store's migrations: an older file is brought up to date, a newer one is refused untouched.
#include "accountsvc/Schema.h"
#include "accountsvc/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

using namespace moorwake;

namespace {
std::filesystem::path Fresh(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("moorwake-migrate-" + name + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir / "accounts.sqlite3";
}

void Exec(const std::filesystem::path& file, const std::vector<std::string>& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    for (const auto& s : sql)
        ASSERT_EQ(sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << s;
    sqlite3_close(db);
}
} // namespace

TEST(AccountStoreMigration, AFileAtVersionOneGainsTheEventsTableAndKeepsItsAccounts) {
    const auto file = Fresh("old");
    auto steps = accountsvc::SchemaSteps(accountsvc::SqlDialect::Sqlite);
    std::vector<std::string> v1 = steps[0];
    v1.push_back("CREATE TABLE schema_version (version INTEGER NOT NULL)");
    v1.push_back("INSERT INTO schema_version VALUES (1)");
    v1.push_back("INSERT INTO accounts (name, password_hash, created_at) VALUES ('ann', 'h', 1)");
    Exec(file, v1);

    accountsvc::SqliteStore store(file);
    EXPECT_EQ(store.SchemaVersion(), accountsvc::SCHEMA_VERSION);
    EXPECT_TRUE(store.FindAccount("ann"));
    EXPECT_EQ(store.AddEvents({{"0123456789abcdef", "e", "{}", 1, 1}}), 1);
    std::filesystem::remove_all(file.parent_path());
}

TEST(AccountStoreMigration, AFileFromANewerServerIsRefused) {
    const auto file = Fresh("new");
    Exec(file, {"CREATE TABLE schema_version (version INTEGER NOT NULL)",
                "INSERT INTO schema_version VALUES (99)"});
    try {
        accountsvc::SqliteStore store(file);
        ADD_FAILURE() << "opened a schema from the future";
    } catch (const accountsvc::StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(file.parent_path());
}
