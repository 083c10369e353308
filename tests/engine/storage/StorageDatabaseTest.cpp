// Opening the database file: files that are not a database, and separate data folders.
#include "engine/storage/StorageDatabase.h"
#include "StorageTestFolder.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/StorageError.h"

#include <fstream>
#include <gtest/gtest.h>

namespace moorwake::engine {
namespace {

// Opens database files in several states and checks whether the old file is moved aside, kept or
// refused. ReadFile and WriteFile treat the file as plain bytes, bypassing the database, so damage
// can be planted and the file set aside compared byte for byte. SetAsideFile tells which way an
// opening went: it holds the new path after a move and is empty otherwise. After a move,
// ExpectFreshAndWorking puts both stores on the replacement database to show that it starts empty
// and accepts writes.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::filesystem::file_size(file), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of this statement, so the bytes are in
    // the file before a database opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Expects a database without a UserInfo record and leaves one behind. A failed ASSERT returns from
// this helper only; the calling test goes on.
void ExpectFreshAndWorking(StorageDatabase& database) {
    SaveStore saves(database);
    PreferenceStore preferences(database);
    EXPECT_FALSE(saves.Has("UserInfo"));
    ASSERT_TRUE(saves.Save("UserInfo", {{"corn", 1}}));
    ASSERT_TRUE(preferences.SetInt("SETTING_LANGUAGE", 1));
    nlohmann::json loaded;
    ASSERT_TRUE(saves.Load("UserInfo", loaded));
    EXPECT_EQ(loaded["corn"], 1);
}

TEST(StorageDatabaseTest, AFileOfGarbageIsMovedAsideAndAFreshDatabaseStarts) {
    testing::StorageTestFolder folder;
    const DataDirectory directory(folder.Path());
    std::string garbage;
    // The pattern is the same on every run, starting 0, 138, 25, so a failure can be repeated. The
    // largest product, 4999 * 7919, is about 39.6 million and fits in an int.
    for (int i = 0; i < 5000; ++i)
        garbage.push_back(static_cast<char>((i * 7919) % 251));
    WriteFile(directory.DatabaseFile(), garbage);

    StorageDatabase database(directory);
    ASSERT_FALSE(database.SetAsideFile().empty());
    EXPECT_EQ(database.SetAsideFile().parent_path(), directory.Path());
    EXPECT_EQ(database.SetAsideFile().filename().string().rfind("moorwake.db.corrupt-", 0), 0u);
    EXPECT_EQ(ReadFile(database.SetAsideFile()), garbage);
    ExpectFreshAndWorking(database);
}

TEST(StorageDatabaseTest, ADatabaseWithDamagedPagesIsMovedAside) {
    testing::StorageTestFolder folder;
    const DataDirectory directory(folder.Path());
    {
        StorageDatabase database(directory);
        SaveStore saves(database);
        // 20000 characters make the file longer than the 12288 bytes that the damage below needs.
        ASSERT_TRUE(saves.Save("UserInfo", {{"filler", std::string(20000, 'x')}}));
    }
    // Closing the last connection folds the log into the main file; now overwrite a page past the header.
    std::string bytes = ReadFile(directory.DatabaseFile());
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4096 to 12287. The first 4096 stay intact, so the file still begins like a
    // database and the damage has to be found further in.
    for (size_t i = 4096; i < 3 * 4096; ++i)
        bytes[i] = static_cast<char>(0xA5);
    WriteFile(directory.DatabaseFile(), bytes);

    StorageDatabase database(directory);
    ASSERT_FALSE(database.SetAsideFile().empty());
    // Compared with the damaged bytes, not the original ones: the file is moved as it was found,
    // with no attempt to repair it.
    EXPECT_EQ(ReadFile(database.SetAsideFile()), bytes);
    ExpectFreshAndWorking(database);
}

TEST(StorageDatabaseTest, AHealthyDatabaseIsNotMovedAside) {
    testing::StorageTestFolder folder;
    const DataDirectory directory(folder.Path());
    { StorageDatabase first(directory); }
    // Opens the file that the first database created and closed, so this is an ordinary second
    // start.
    StorageDatabase second(directory);
    EXPECT_TRUE(second.SetAsideFile().empty());
    // Looks at the folder itself as well, in case a file was moved without SetAsideFile reporting
    // it.
    for (const auto& entry : std::filesystem::directory_iterator(directory.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    }
}

TEST(StorageDatabaseTest, AFileThatCannotBeOpenedIsAClearErrorAndIsLeftAlone) {
    testing::StorageTestFolder folder;
    const DataDirectory directory(folder.Path());
    // A folder in the file's place exists but cannot be opened as a file. Unlike garbage content,
    // this must end in an error, not in a move.
    std::filesystem::create_directory(directory.DatabaseFile());
    try {
        StorageDatabase database(directory);
        FAIL() << "expected an error";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find(directory.DatabaseFile().string()), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(directory.DatabaseFile()));
}

TEST(StorageDatabaseTest, TwoDataFoldersAreIndependent) {
    testing::StorageTestFolder folderA;
    testing::StorageTestFolder folderB;
    // Both databases stay open at once and use the same keys with different values, so state
    // shared between them would show up as the other's number.
    StorageDatabase databaseA{DataDirectory(folderA.Path())};
    StorageDatabase databaseB{DataDirectory(folderB.Path())};
    SaveStore savesA(databaseA);
    SaveStore savesB(databaseB);
    PreferenceStore preferencesA(databaseA);
    PreferenceStore preferencesB(databaseB);

    ASSERT_TRUE(savesA.Save("UserInfo", {{"corn", 1}}));
    ASSERT_TRUE(savesB.Save("UserInfo", {{"corn", 2}}));
    ASSERT_TRUE(preferencesA.SetInt("PlayCount", 10));
    ASSERT_TRUE(preferencesB.SetInt("PlayCount", 20));
    // Must clear PlayCount in A alone: B keeps its 20, and A's own saved record is still there.
    ASSERT_TRUE(preferencesA.DeleteAll());

    nlohmann::json loaded;
    ASSERT_TRUE(savesA.Load("UserInfo", loaded));
    EXPECT_EQ(loaded["corn"], 1);
    ASSERT_TRUE(savesB.Load("UserInfo", loaded));
    EXPECT_EQ(loaded["corn"], 2);
    EXPECT_FALSE(preferencesA.HasKey("PlayCount"));
    EXPECT_EQ(preferencesB.GetInt("PlayCount"), 20);
}

} // namespace
} // namespace moorwake::engine
