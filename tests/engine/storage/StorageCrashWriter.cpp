// Saves the profile record again and again, printing each counter once its save has committed; the crash
// test kills it at random moments. Usage: storage_crash_writer <data-directory>
#include "StorageCrashRecord.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/StorageDatabase.h"

#include <chrono>
#include <cstdio>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    using namespace moorwake::engine;
    if (argc != 2) {
        std::fprintf(stderr, "usage: storage_crash_writer <data-directory>\n");
        return 64;
    }
    try {
        const DataDirectory directory(argv[1]);
        // Standard output carries only committed counters; logs go to standard error.
        StorageOptions options;
        options.logger =
            std::make_shared<spdlog::logger>("storage", std::make_shared<spdlog::sinks::stderr_sink_st>());
        StorageDatabase database(directory, options);
        SaveStore saves(database);

        int64_t counter = 0;
        nlohmann::json existing;
        const LoadResult loaded = saves.Load("UserInfo", existing);
        if (loaded.status == LoadStatus::Loaded) {
            const auto whole = testing::WholeCrashRecordCounter(existing);
            if (!whole) {
                std::fprintf(stderr, "the stored record is damaged\n");
                return 3;
            }
            counter = *whole;
        } else if (loaded.status != LoadStatus::Missing) {
            std::fprintf(stderr, "%s\n", loaded.message.c_str());
            return 3;
        }

        // Bounded, so that a writer whose test died does not run on forever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            ++counter;
            const StorageResult saved = saves.Save("UserInfo", testing::CrashRecord(counter));
            if (!saved) {
                std::fprintf(stderr, "%s\n", saved.message.c_str());
                return 2;
            }
            // Unbuffered, so the test sees exactly the counters that committed before the kill.
            const std::string line = std::to_string(counter) + "\n";
            if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                return 4;
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
