// Analytics events not yet delivered to the account service, one JSON line each in the data directory, so
// they outlast a quit or a crash. Each event carries an id made here: a batch sent again after a lost answer
// is counted once by the service.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace moorwake::game {

struct OutboxEvent {
    std::string id;
    std::string name;
    std::vector<std::pair<std::string, int32_t>> params;
    int64_t happenedAtMs = 0;
};

class AnalyticsOutbox {
  public:
    static constexpr const char* FILE_NAME = "analytics-outbox.jsonl";
    // Past this many events the oldest are dropped: a device that never reaches the service keeps a bound.
    static constexpr size_t MAX_EVENTS = 5000;

    explicit AnalyticsOutbox(std::filesystem::path dataDir) : file(std::move(dataDir) / FILE_NAME) {}

    // 32 random hex digits.
    static std::string NewEventId();
    // Appends one line; false when the file could not be written.
    bool Append(const OutboxEvent& event);
    // Up to limit events, oldest first, as the JSON array the service takes (without sentAt).
    std::pair<std::string, std::set<std::string>> Batch(size_t limit) const;
    // Drops the delivered events (the file is written whole and renamed over the old one).
    bool Remove(const std::set<std::string>& ids);
    size_t Count() const;
    const std::filesystem::path& Path() const { return file; }

  private:
    std::vector<std::string> Lines() const;
    std::filesystem::path file;
};

} // namespace moorwake::game
