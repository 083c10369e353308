// The real client on a disk that fills up during a match: it plays one practice match and quits right
// after the reward (--leave-after 1). The reward cannot be saved, so the run must not end as a success.
// The disk is a 2-MiB tmpfs; where mounting is not allowed the test is skipped (the in-process save
// tests cover the same rule with a store that refuses writes).
#include "ProgramRun.h"
#include "SavedProfile.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace moorwake::integration {
namespace {

namespace fs = std::filesystem;

constexpr int EXIT_FAILED = 1;
constexpr auto BOUND = std::chrono::seconds(120);

class SmallDisk {
  public:
    explicit SmallDisk(fs::path where) : path(std::move(where)) {
        fs::create_directories(path);
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=2m,mode=0700") == 0) {
            mounted = true;
        } else {
            refused = std::strerror(errno);
        }
    }
    ~SmallDisk() {
        if (mounted) ::umount2(path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Writes a filler file until not one more byte fits.
    void Fill() const {
        const int fd = ::open((path / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        std::vector<char> block(64 * 1024, 'x');
        for (std::size_t size = block.size(); size > 0; size /= 2) {
            while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        }
        ::close(fd);
    }
    void Free() const { fs::remove(path / "filler"); }

    const fs::path path;
    bool mounted = false;
    std::string refused;
};

TEST(FullDisk, ARewardThatCannotBeSavedAsTheClientQuitsIsNotASuccess) {
    const ScratchDir scratch("full-disk");
    const SmallDisk disk(scratch.path / "disk");
    if (!disk.mounted) GTEST_SKIP() << "no tmpfs can be mounted here: " << disk.refused;
    const fs::path data = disk.path / "data";
    ProgramRun client("moorwake",
                      {"--headless", "--confirm-language", "eng", "--data-dir", data.string(), "--play",
                       "practice", "--waiting-time", "1", "--game-time", "5", "--leave-after", "1",
                       "--max-seconds", "100"},
                      scratch.path, "client");
    ASSERT_TRUE(client.Started());
    // The profile was saved at the boot; the disk fills while the match is on.
    ASSERT_TRUE(client.WaitForOut("MATCH room", BOUND)) << client.outFile;
    disk.Fill();
    const int code = client.Wait(BOUND);
    const std::string log = client.Out();
    ASSERT_NE(log.find("MATCH reward"), std::string::npos) << log;
    disk.Free();
    EXPECT_EQ(code, EXIT_FAILED) << client.outFile;
    const std::string err = client.Err();
    EXPECT_TRUE(err.starts_with("moorwake: the profile could not be saved (")) << err;
    EXPECT_NE(err.find("are lost"), std::string::npos) << err;
    EXPECT_EQ(ReadSavedProfile(data).exp, 0) << "the reward did not land, as the client said";
}

} // namespace
} // namespace moorwake::integration
