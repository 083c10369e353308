// A writer process killed at random moments never leaves a damaged or missing profile record.
#include "StorageCrashRecord.h"
#include "StorageTestFolder.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/StorageDatabase.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a writer process, kills it with SIGKILL after a random delay, then opens the same folder
// and checks the record left there. CrashWriter owns the child and the read end of a pipe from its
// standard output, on which each line is the counter of a committed save. The test carries the
// last counter from round to round, so every writer has to continue from what the one before it
// stored. The variable declared here goes to posix_spawn, which gives the child this process's
// environment.
extern char** environ;

namespace moorwake::engine {
namespace {

using Clock = std::chrono::steady_clock;

// Call ReadUntil as often as needed, then Kill once; Committed is complete only after Kill has
// drained the pipe.
class CrashWriter {
  public:
    explicit CrashWriter(const std::filesystem::path& dataDir) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child carries these actions out in the order added, so the write end is copied to
        // standard output before the original is closed.
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        const std::string program = MOORWAKE_STORAGE_CRASH_WRITER;
        const std::string dir = dataDir.string();
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(dir.c_str()), nullptr};
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // With the parent's write end closed, the child holds the last one, so its death brings
        // end of file and the loop in Kill can finish.
        output = fds[0];
        // posix_spawn returns its error code. The destructor does not run when a constructor
        // throws, so the pipe is closed here.
        if (rc != 0) {
            ::close(output);
            throw std::runtime_error("cannot start " + program);
        }
    }

    ~CrashWriter() {
        // Covers a test that leaves early, through a failed assertion or an exception; after Kill,
        // pid is -1 and nothing is signalled.
        if (pid > 0) Kill();
        ::close(output);
    }

    // Reads what the writer prints until the deadline or until it has printed a line, whichever asked for.
    void ReadUntil(Clock::time_point deadline, bool stopAtFirstLine) {
        while (true) {
            if (stopAtFirstLine && !lines.empty()) return;
            // The cast drops fractions: with 700 microseconds left the count is 0 and the wait
            // ends at once.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return;
            pollfd fd{output, POLLIN, 0};
            // A timeout or an interrupted call goes back to the deadline check instead of ending
            // the wait.
            if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
            if (!ReadSome()) return;
        }
    }

    // Kills the writer with no chance to clean up, then collects everything it had printed.
    int Kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        // Bytes already in the pipe survive the writer, so lines printed just before the kill
        // still count.
        while (ReadSome()) {
        }
        return status;
    }

    // The counters whose saves had committed.
    const std::vector<int64_t>& Committed() const { return lines; }

  private:
    // A read can end in the middle of a line, and partial carries the rest over: "12\n1" followed
    // by "3\n" gives 12 and 13. Returns false at end of file or on an error.
    bool ReadSome() {
        char buffer[4096];
        const ssize_t n = ::read(output, buffer, sizeof buffer);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                if (partial.empty() || partial.find_first_not_of("0123456789") != std::string::npos) {
                    throw std::runtime_error("the writer printed \"" + partial + "\", not a counter");
                }
                lines.push_back(std::stoll(partial));
                partial.clear();
            } else {
                partial.push_back(buffer[i]);
            }
        }
        return true;
    }

    pid_t pid = -1;
    int output = -1;
    std::string partial;
    std::vector<int64_t> lines;
};

TEST(StorageCrashTest, KilledWritersNeverLeaveADamagedRecord) {
    constexpr int ROUNDS = 24;
    testing::StorageTestFolder folder;
    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on timing.
    std::mt19937 random(20261223);
    int64_t committed = 0;
    int roundsThatCommitted = 0;

    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            CrashWriter writer(folder.Path());
            // Half the kills come at any moment from the start (opening and recovery included); the rest
            // while the writer is busy saving.
            const bool whileSaving = round % 2 == 1;
            if (whileSaving) writer.ReadUntil(Clock::now() + std::chrono::seconds(10), true);
            const auto delay = std::chrono::microseconds(
                std::uniform_int_distribution<int>(0, whileSaving ? 8000 : 60000)(random));
            writer.ReadUntil(Clock::now() + delay, false);
            const int status = writer.Kill();
            // A writer that returned by itself, for instance on finding a damaged record, was not
            // ended by a signal and fails the round.
            ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

            const auto& printed = writer.Committed();
            if (!printed.empty()) {
                // If the last round read back 41, this writer loads 41 and must print 42 first.
                ASSERT_EQ(printed.front(), committed + 1)
                    << "the writer did not continue from the stored record";
                committed = printed.back();
                ++roundsThatCommitted;
            }
        }

        StorageDatabase database{DataDirectory(folder.Path())};
        ASSERT_TRUE(database.SetAsideFile().empty()) << "a kill left a file that does not open";
        SaveStore saves(database);
        nlohmann::json record;
        const LoadResult loaded = saves.Load("UserInfo", record);
        // No record is acceptable only while no save is known to have committed, as when the
        // writer dies while opening the database.
        if (committed == 0 && loaded.status == LoadStatus::Missing) continue;
        ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.message;
        const auto counter = testing::WholeCrashRecordCounter(record);
        ASSERT_TRUE(counter.has_value()) << "the record read back is not whole";
        // The save being written at the kill may have committed without its line being printed yet.
        EXPECT_TRUE(*counter == committed || *counter == committed + 1)
            << "read " << *counter << " after " << committed << " committed";
        // The stored counter wins over the printed one: with 41 printed but 42 stored, the next
        // writer starts at 43.
        committed = *counter;
    }
    // 24 / 3 is 8, so at least nine rounds must have printed a counter; otherwise the test would
    // pass without having tried much.
    EXPECT_GT(roundsThatCommitted, ROUNDS / 3) << "too few kills landed while the writer was saving";
}

} // namespace
} // namespace moorwake::engine
