// The account store in one SQLite file (write-ahead log, full sync): the embedded default.
#pragma once

#include "accountsvc/AccountStore.h"

#include <filesystem>
#include <mutex>

struct sqlite3;

namespace moorwake::accountsvc {

class SqliteStore final : public AccountStore {
  public:
    // Creates the file when absent and migrates it; throws StoreError.
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::string Kind() const override { return "sqlite"; }
    int SchemaVersion() override;
    std::optional<int64_t> CreateAccount(const std::string& name, const std::string& passwordHash,
                                         int64_t nowMs) override;
    std::optional<AccountRow> FindAccount(const std::string& name) override;
    void CreateSession(const SessionRow& session) override;
    std::optional<SessionRow> FindSession(const std::string& tokenDigest) override;
    void DeleteSession(const std::string& tokenDigest) override;
    int64_t DeleteExpiredSessions(int64_t nowMs) override;
    std::optional<SaveRow> LoadSave(int64_t accountId, const std::string& slot) override;
    bool CompareAndSwapSave(int64_t accountId, const std::string& slot, int64_t expectedRevision,
                            const SaveRow& row) override;
    int AddEvents(const std::vector<EventRow>& events) override;
    std::vector<EventRow> EventsSince(int64_t sinceMs, size_t limit) override;

  private:
    void Migrate();
    std::mutex mutex; // one connection, one statement at a time
    sqlite3* db = nullptr;
};

} // namespace moorwake::accountsvc
