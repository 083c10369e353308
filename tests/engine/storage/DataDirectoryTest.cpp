// Finding and creating the folder where the player's data is kept.
#include "engine/storage/DataDirectory.h"
#include "StorageTestFolder.h"
#include "engine/storage/DataDirectoryLock.h"
#include "engine/storage/StorageError.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace moorwake::engine {
namespace {

// Checks how the data folder is chosen, created and refused, with no use of the real environment
// variables. Each test hands over the variables it wants as a map; the lookup built here keeps its
// own copy, so it can outlive the caller's map, and answers nullopt for an absent name, which
// keeps unset apart from set but empty. Resolve is checked on the path it returns, while the tests
// that construct a DataDirectory look at what happens on disk.
DataDirectory::EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values) {
    return [values](const char* name) -> std::optional<std::string> {
        auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

struct ResolveCase {
    const char* what;
    std::filesystem::path overrideDir;
    std::map<std::string, std::string> environment;
    std::filesystem::path expected;
};

TEST(DataDirectoryTest, ResolvesInOrderOfPreference) {
    // An override is taken as it stands, while the folders from XDG_DATA_HOME and HOME get
    // moorwake appended. An unusable XDG_DATA_HOME falls through to HOME instead of failing.
    const ResolveCase cases[] = {
        {"flag wins", "/srv/flag", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/srv/flag"},
        {"xdg data home", {}, {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}}, "/x/data/moorwake"},
        {"relative xdg is ignored",
         {},
         {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}},
         "/h/.local/share/moorwake"},
        {"empty xdg is ignored", {}, {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/moorwake"},
        {"home fallback", {}, {{"HOME", "/home/p/"}}, "/home/p/.local/share/moorwake"},
    };
    for (const ResolveCase& c : cases) {
        EXPECT_EQ(DataDirectory::Resolve(c.overrideDir, FakeEnvironment(c.environment)), c.expected)
            << c.what;
    }
}

TEST(DataDirectoryTest, RelativeFlagIsMadeAbsolute) {
    const auto resolved = DataDirectory::Resolve("some/dir", FakeEnvironment({}));
    EXPECT_TRUE(resolved.is_absolute());
    EXPECT_EQ(resolved, std::filesystem::current_path() / "some/dir");
}

TEST(DataDirectoryTest, NoHomeAndNoFlagIsAClearError) {
    for (const auto& environment :
         {std::map<std::string, std::string>{}, std::map<std::string, std::string>{{"HOME", ""}},
          std::map<std::string, std::string>{{"HOME", "relative"}}}) {
        try {
            DataDirectory::Resolve({}, FakeEnvironment(environment));
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining environments are
            // still tried.
            ADD_FAILURE() << "expected an error";
        } catch (const StorageError& error) {
            EXPECT_NE(std::string(error.what()).find("HOME"), std::string::npos) << error.what();
        }
    }
}

TEST(DataDirectoryTest, CreatesMissingFoldersPrivately) {
    testing::StorageTestFolder folder;
    // With HOME alone set, the fallback path needs three new levels: .local, share and moorwake.
    const DataDirectory directory({}, FakeEnvironment({{"HOME", folder.Path().string()}}));

    EXPECT_EQ(directory.Path(), folder.Path() / ".local/share/moorwake");
    EXPECT_EQ(directory.DatabaseFile(), directory.Path() / "moorwake.db");
    for (const auto& created : {folder.Path() / ".local", folder.Path() / ".local/share", directory.Path()}) {
        struct stat info {};
        ASSERT_EQ(::stat(created.c_str(), &info), 0) << created;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask keeps the group and other bits: mode 0700 gives 0, while 0755 would give 0055
        // and fail.
        EXPECT_EQ(info.st_mode & 0077, 0u) << created << " is readable by others";
    }
    // An existing folder is used as it is.
    EXPECT_NO_THROW(DataDirectory(directory.Path()));
}

TEST(DataDirectoryTest, AFileInTheWayIsAClearError) {
    testing::StorageTestFolder folder;
    // A regular file cannot have children, so creating a folder below it fails whatever the user's
    // permissions.
    std::ofstream(folder.Path() / "blocker") << "not a folder";
    try {
        DataDirectory(folder.Path() / "blocker" / "moorwake");
        FAIL() << "expected an error";
    } catch (const StorageError& error) {
        EXPECT_NE(std::string(error.what()).find("blocker"), std::string::npos) << error.what();
    }
}

// Two Worlds of one process on one folder would lose each other's saves just as two processes would.
TEST(DataDirectoryLockTest, OneHolderAtATimeAndFreeOnceItIsGone) {
    testing::StorageTestFolder folder;
    auto first = std::make_unique<DataDirectoryLock>(folder.Path());
    try {
        DataDirectoryLock second(folder.Path());
        FAIL() << "a second holder got the lock";
    } catch (const DataDirectoryInUse& inUse) {
        EXPECT_EQ(inUse.Holder(), ::getpid());
        EXPECT_EQ(std::string(inUse.what()), "the data directory " + folder.Path().string() +
                                                 " is in use by another running client (pid " +
                                                 std::to_string(::getpid()) + ")");
    }
    first.reset();
    EXPECT_NO_THROW(DataDirectoryLock(folder.Path()));
}

} // namespace
} // namespace moorwake::engine
