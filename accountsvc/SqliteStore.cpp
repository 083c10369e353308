// SQLite statements of the account store, every value bound as a parameter.
#include "accountsvc/SqliteStore.h"

#include "accountsvc/Schema.h"

#include <sqlite3.h>

namespace moorwake::accountsvc {

namespace {
// One prepared statement, finalised on every path.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail("prepare");
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, int64_t v) {
        sqlite3_bind_int64(stmt, i, v);
        return *this;
    }
    Statement& Bind(int i, const std::string& v) {
        sqlite3_bind_text(stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True while a row is there.
    bool Step() {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail("step");
        return false;
    }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt, col); }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return p != nullptr ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : "";
    }

  private:
    [[noreturn]] void Fail(const char* what) const {
        throw StoreError(std::string("sqlite ") + what + ": " + sqlite3_errmsg(db));
    }
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw StoreError("sqlite: " + text);
    }
}

// BEGIN IMMEDIATE ... COMMIT, rolled back when the scope is left by an exception.
class Transaction {
  public:
    explicit Transaction(sqlite3* db) : db(db) { Exec(db, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Exec(db, "COMMIT");
        done = true;
    }

  private:
    sqlite3* db;
    bool done = false;
};
} // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db = nullptr;
        throw StoreError("cannot open " + file.string() + ": " + message);
    }
    try {
        sqlite3_busy_timeout(db, 5000);
        // A committed save survives a killed process and a lost power: the log is synced at every commit.
        Exec(db, "PRAGMA journal_mode=WAL");
        Exec(db, "PRAGMA synchronous=FULL");
        Exec(db, "PRAGMA foreign_keys=ON");
        Migrate();
    } catch (...) {
        sqlite3_close(db);
        db = nullptr;
        throw;
    }
}

SqliteStore::~SqliteStore() {
    sqlite3_close(db);
}

void SqliteStore::Migrate() {
    std::lock_guard lock(mutex);
    Exec(db, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const auto steps = SchemaSteps(SqlDialect::Sqlite);
    Transaction tx(db);
    int version = 0;
    {
        Statement q(db, "SELECT version FROM schema_version");
        if (q.Step()) {
            version = static_cast<int>(q.Int(0));
        } else {
            Statement(db, "INSERT INTO schema_version (version) VALUES (0)").Step();
        }
    }
    if (version > SCHEMA_VERSION) {
        throw StoreError("the database has schema version " + std::to_string(version) +
                         ", newer than this "
                         "server's " +
                         std::to_string(SCHEMA_VERSION));
    }
    for (int v = version; v < SCHEMA_VERSION; ++v) {
        for (const std::string& sql : steps[static_cast<size_t>(v)])
            Exec(db, sql);
    }
    Statement(db, "UPDATE schema_version SET version = ?1").Bind(1, SCHEMA_VERSION).Step();
    tx.Commit();
}

int SqliteStore::SchemaVersion() {
    std::lock_guard lock(mutex);
    Statement q(db, "SELECT version FROM schema_version");
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

std::optional<int64_t> SqliteStore::CreateAccount(const std::string& name, const std::string& passwordHash,
                                                  int64_t nowMs) {
    std::lock_guard lock(mutex);
    Statement q(db, "INSERT INTO accounts (name, password_hash, created_at) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (name) DO NOTHING RETURNING id");
    q.Bind(1, name).Bind(2, passwordHash).Bind(3, nowMs);
    if (!q.Step()) return std::nullopt;
    const int64_t id = q.Int(0);
    while (q.Step()) {
    }
    return id;
}

std::optional<AccountRow> SqliteStore::FindAccount(const std::string& name) {
    std::lock_guard lock(mutex);
    Statement q(db, "SELECT id, name, password_hash FROM accounts WHERE name = ?1");
    q.Bind(1, name);
    if (!q.Step()) return std::nullopt;
    return AccountRow{q.Int(0), q.Text(1), q.Text(2)};
}

void SqliteStore::CreateSession(const SessionRow& s) {
    std::lock_guard lock(mutex);
    Statement(db, "INSERT INTO sessions (token_digest, account_id, expires_at) VALUES (?1, ?2, ?3)")
        .Bind(1, s.tokenDigest)
        .Bind(2, s.accountId)
        .Bind(3, s.expiresAtMs)
        .Step();
}

std::optional<SessionRow> SqliteStore::FindSession(const std::string& tokenDigest) {
    std::lock_guard lock(mutex);
    Statement q(db, "SELECT account_id, token_digest, expires_at FROM sessions WHERE token_digest = ?1");
    q.Bind(1, tokenDigest);
    if (!q.Step()) return std::nullopt;
    return SessionRow{q.Int(0), q.Text(1), q.Int(2)};
}

void SqliteStore::DeleteSession(const std::string& tokenDigest) {
    std::lock_guard lock(mutex);
    Statement(db, "DELETE FROM sessions WHERE token_digest = ?1").Bind(1, tokenDigest).Step();
}

int64_t SqliteStore::DeleteExpiredSessions(int64_t nowMs) {
    std::lock_guard lock(mutex);
    Statement(db, "DELETE FROM sessions WHERE expires_at <= ?1").Bind(1, nowMs).Step();
    return sqlite3_changes(db);
}

std::optional<SaveRow> SqliteStore::LoadSave(int64_t accountId, const std::string& slot) {
    std::lock_guard lock(mutex);
    Statement q(db, "SELECT revision, played_seconds, data, updated_at FROM saves WHERE account_id = ?1 AND "
                    "slot = ?2");
    q.Bind(1, accountId).Bind(2, slot);
    if (!q.Step()) return std::nullopt;
    return SaveRow{q.Int(0), q.Int(1), q.Text(2), q.Int(3)};
}

bool SqliteStore::CompareAndSwapSave(int64_t accountId, const std::string& slot, int64_t expectedRevision,
                                     const SaveRow& row) {
    std::lock_guard lock(mutex);
    if (expectedRevision == 0) {
        Statement q(db, "INSERT INTO saves (account_id, slot, revision, played_seconds, data, updated_at) "
                        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (account_id, slot) DO NOTHING");
        q.Bind(1, accountId).Bind(2, slot).Bind(3, row.revision).Bind(4, row.playedSeconds).Bind(5, row.data);
        q.Bind(6, row.updatedAtMs).Step();
    } else {
        Statement q(db, "UPDATE saves SET revision = ?3, played_seconds = ?4, data = ?5, updated_at = ?6 "
                        "WHERE account_id = ?1 AND slot = ?2 AND revision = ?7");
        q.Bind(1, accountId).Bind(2, slot).Bind(3, row.revision).Bind(4, row.playedSeconds).Bind(5, row.data);
        q.Bind(6, row.updatedAtMs).Bind(7, expectedRevision).Step();
    }
    return sqlite3_changes(db) == 1;
}

int SqliteStore::AddEvents(const std::vector<EventRow>& events) {
    std::lock_guard lock(mutex);
    Transaction tx(db);
    int added = 0;
    for (const EventRow& e : events) {
        Statement q(db, "INSERT INTO events (id, name, params, happened_at, received_at) VALUES (?1, ?2, ?3, "
                        "?4, ?5) ON CONFLICT (id) DO NOTHING");
        q.Bind(1, e.id).Bind(2, e.name).Bind(3, e.params).Bind(4, e.happenedAtMs).Bind(5, e.receivedAtMs);
        q.Step();
        added += sqlite3_changes(db);
    }
    tx.Commit();
    return added;
}

std::vector<EventRow> SqliteStore::EventsSince(int64_t sinceMs, size_t limit) {
    std::lock_guard lock(mutex);
    Statement q(db, "SELECT id, name, params, happened_at, received_at FROM events WHERE happened_at >= ?1 "
                    "ORDER BY happened_at LIMIT ?2");
    q.Bind(1, sinceMs).Bind(2, static_cast<int64_t>(limit));
    std::vector<EventRow> rows;
    while (q.Step())
        rows.push_back(EventRow{q.Text(0), q.Text(1), q.Text(2), q.Int(3), q.Int(4)});
    return rows;
}

} // namespace moorwake::accountsvc
