// PostgreSQL statements of the account store, every value sent as a parameter of PQexecParams.
#include "accountsvc/PostgresStore.h"

#include "accountsvc/Schema.h"

#include <libpq-fe.h>

namespace moorwake::accountsvc {

// A statement's result, cleared on every path.
class PostgresStore::Result {
  public:
    explicit Result(PGresult* r) : res(r) {}
    ~Result() { PQclear(res); }
    Result(Result&& o) noexcept : res(o.res) { o.res = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int Rows() const { return PQntuples(res); }
    std::string Text(int row, int col) const { return PQgetvalue(res, row, col); }
    int64_t Int(int row, int col) const { return std::stoll(PQgetvalue(res, row, col)); }
    int64_t Affected() const {
        const char* n = PQcmdTuples(res);
        return n != nullptr && *n != '\0' ? std::stoll(n) : 0;
    }

  private:
    PGresult* res;
};

namespace {
std::string Str(int64_t v) {
    return std::to_string(v);
}
} // namespace

PostgresStore::PostgresStore(const std::string& url) {
    conn = PQconnectdb(url.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        conn = nullptr;
        throw StoreError("cannot connect to the database: " + message);
    }
    try {
        Run("SET client_min_messages TO WARNING");
        Migrate();
    } catch (...) {
        PQfinish(conn);
        conn = nullptr;
        throw;
    }
}

PostgresStore::~PostgresStore() {
    PQfinish(conn);
}

void PostgresStore::EnsureConnected() {
    if (PQstatus(conn) == CONNECTION_OK) return;
    PQreset(conn);
    if (PQstatus(conn) != CONNECTION_OK)
        throw StoreError(std::string("database link lost: ") + PQerrorMessage(conn));
}

PostgresStore::Result PostgresStore::Run(const char* sql, const std::vector<std::string>& params) {
    EnsureConnected();
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& p : params)
        values.push_back(p.c_str());
    PGresult* res =
        PQexecParams(conn, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const auto status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string message = res != nullptr ? PQresultErrorMessage(res) : PQerrorMessage(conn);
        PQclear(res);
        throw StoreError("postgresql: " + message);
    }
    return Result(res);
}

void PostgresStore::Migrate() {
    std::lock_guard lock(mutex);
    const auto steps = SchemaSteps(SqlDialect::Postgres);
    auto exec = [&](const std::string& sql) { Run(sql.c_str()); };
    exec("BEGIN");
    try {
        // Servers that start together wait here for the first one's migration.
        exec("SELECT pg_advisory_xact_lock(7413001)");
        exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        auto q = Run("SELECT version FROM schema_version");
        int version = 0;
        if (q.Rows() > 0) {
            version = static_cast<int>(q.Int(0, 0));
        } else {
            exec("INSERT INTO schema_version (version) VALUES (0)");
        }
        if (version > SCHEMA_VERSION) {
            throw StoreError("the database has schema version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(SCHEMA_VERSION));
        }
        for (int v = version; v < SCHEMA_VERSION; ++v) {
            for (const std::string& sql : steps[static_cast<size_t>(v)])
                exec(sql);
        }
        Run("UPDATE schema_version SET version = $1", {Str(SCHEMA_VERSION)});
        exec("COMMIT");
    } catch (...) {
        PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

int PostgresStore::SchemaVersion() {
    std::lock_guard lock(mutex);
    auto q = Run("SELECT version FROM schema_version");
    return q.Rows() > 0 ? static_cast<int>(q.Int(0, 0)) : 0;
}

std::optional<int64_t> PostgresStore::CreateAccount(const std::string& name, const std::string& passwordHash,
                                                    int64_t nowMs) {
    std::lock_guard lock(mutex);
    auto q = Run("INSERT INTO accounts (name, password_hash, created_at) VALUES ($1, $2, $3) "
                 "ON CONFLICT (name) DO NOTHING RETURNING id",
                 {name, passwordHash, Str(nowMs)});
    if (q.Rows() == 0) return std::nullopt;
    return q.Int(0, 0);
}

std::optional<AccountRow> PostgresStore::FindAccount(const std::string& name) {
    std::lock_guard lock(mutex);
    auto q = Run("SELECT id, name, password_hash FROM accounts WHERE name = $1", {name});
    if (q.Rows() == 0) return std::nullopt;
    return AccountRow{q.Int(0, 0), q.Text(0, 1), q.Text(0, 2)};
}

void PostgresStore::CreateSession(const SessionRow& s) {
    std::lock_guard lock(mutex);
    Run("INSERT INTO sessions (token_digest, account_id, expires_at) VALUES ($1, $2, $3)",
        {s.tokenDigest, Str(s.accountId), Str(s.expiresAtMs)});
}

std::optional<SessionRow> PostgresStore::FindSession(const std::string& tokenDigest) {
    std::lock_guard lock(mutex);
    auto q = Run("SELECT account_id, token_digest, expires_at FROM sessions WHERE token_digest = $1",
                 {tokenDigest});
    if (q.Rows() == 0) return std::nullopt;
    return SessionRow{q.Int(0, 0), q.Text(0, 1), q.Int(0, 2)};
}

void PostgresStore::DeleteSession(const std::string& tokenDigest) {
    std::lock_guard lock(mutex);
    Run("DELETE FROM sessions WHERE token_digest = $1", {tokenDigest});
}

int64_t PostgresStore::DeleteExpiredSessions(int64_t nowMs) {
    std::lock_guard lock(mutex);
    return Run("DELETE FROM sessions WHERE expires_at <= $1", {Str(nowMs)}).Affected();
}

std::optional<SaveRow> PostgresStore::LoadSave(int64_t accountId, const std::string& slot) {
    std::lock_guard lock(mutex);
    auto q = Run("SELECT revision, played_seconds, data, updated_at FROM saves WHERE account_id = $1 AND "
                 "slot = $2",
                 {Str(accountId), slot});
    if (q.Rows() == 0) return std::nullopt;
    return SaveRow{q.Int(0, 0), q.Int(0, 1), q.Text(0, 2), q.Int(0, 3)};
}

bool PostgresStore::CompareAndSwapSave(int64_t accountId, const std::string& slot, int64_t expectedRevision,
                                       const SaveRow& row) {
    std::lock_guard lock(mutex);
    if (expectedRevision == 0) {
        return Run("INSERT INTO saves (account_id, slot, revision, played_seconds, data, updated_at) "
                   "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (account_id, slot) DO NOTHING",
                   {Str(accountId), slot, Str(row.revision), Str(row.playedSeconds), row.data,
                    Str(row.updatedAtMs)})
                   .Affected() == 1;
    }
    return Run("UPDATE saves SET revision = $3, played_seconds = $4, data = $5, updated_at = $6 "
               "WHERE account_id = $1 AND slot = $2 AND revision = $7",
               {Str(accountId), slot, Str(row.revision), Str(row.playedSeconds), row.data,
                Str(row.updatedAtMs), Str(expectedRevision)})
               .Affected() == 1;
}

int PostgresStore::AddEvents(const std::vector<EventRow>& events) {
    std::lock_guard lock(mutex);
    Run("BEGIN");
    try {
        int added = 0;
        for (const EventRow& e : events) {
            added += static_cast<int>(Run("INSERT INTO events (id, name, params, happened_at, received_at) "
                                          "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (id) DO NOTHING",
                                          {e.id, e.name, e.params, Str(e.happenedAtMs), Str(e.receivedAtMs)})
                                          .Affected());
        }
        Run("COMMIT");
        return added;
    } catch (...) {
        PQclear(PQexec(conn, "ROLLBACK"));
        throw;
    }
}

std::vector<EventRow> PostgresStore::EventsSince(int64_t sinceMs, size_t limit) {
    std::lock_guard lock(mutex);
    auto q = Run("SELECT id, name, params, happened_at, received_at FROM events WHERE happened_at >= $1 "
                 "ORDER BY happened_at LIMIT $2",
                 {Str(sinceMs), Str(static_cast<int64_t>(limit))});
    std::vector<EventRow> rows;
    for (int i = 0; i < q.Rows(); ++i)
        rows.push_back(EventRow{q.Text(i, 0), q.Text(i, 1), q.Text(i, 2), q.Int(i, 3), q.Int(i, 4)});
    return rows;
}

} // namespace moorwake::accountsvc
