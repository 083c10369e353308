// The account store in PostgreSQL through libpq, so several account servers can share one database. The
// schema is migrated under an advisory lock: servers starting together migrate it once.
#pragma once

#include "accountsvc/AccountStore.h"

#include <mutex>

struct pg_conn;

namespace moorwake::accountsvc {

class PostgresStore final : public AccountStore {
  public:
    // url: "postgresql://user@host:port/db"; throws StoreError when it cannot connect or migrate.
    explicit PostgresStore(const std::string& url);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    std::string Kind() const override { return "postgresql"; }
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
    class Result;
    // Runs one statement with its parameters; throws StoreError when it fails.
    Result Run(const char* sql, const std::vector<std::string>& params = {});
    void Migrate();
    // A dropped link (the database restarted) is opened again before the next statement.
    void EnsureConnected();

    std::mutex mutex;
    pg_conn* conn = nullptr;
};

} // namespace moorwake::accountsvc
