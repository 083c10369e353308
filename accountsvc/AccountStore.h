// Where the account service keeps accounts, sessions, cloud saves and analytics events: one interface, a
// SQLite file for one machine and PostgreSQL for several servers sharing a database.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace moorwake::accountsvc {

// Raised for a store that cannot be opened, migrated or written; the message never holds a password.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AccountRow {
    int64_t id = 0;
    std::string name;
    std::string passwordHash; // the encoded memory-hard hash, never the password
};

struct SessionRow {
    int64_t accountId = 0;
    std::string tokenDigest;
    int64_t expiresAtMs = 0;
};

struct SaveRow {
    int64_t revision = 0; // 1 for the first save, one more for every save that lands
    int64_t playedSeconds = 0;
    std::string data; // the record as JSON text
    int64_t updatedAtMs = 0;
};

struct EventRow {
    std::string id;
    std::string name;
    std::string params; // a JSON object of integer parameters
    int64_t happenedAtMs = 0;
    int64_t receivedAtMs = 0;
};

// The schema's version this build writes; a database made by a newer server is refused.
inline constexpr int SCHEMA_VERSION = 2;

// Every call is one transaction; a call that returns has committed. Implementations are safe to call from
// several threads at once.
class AccountStore {
  public:
    virtual ~AccountStore() = default;
    virtual std::string Kind() const = 0; // "sqlite" or "postgresql", for the log
    virtual int SchemaVersion() = 0;

    // Empty when the name is taken (another server may have created it a moment ago).
    virtual std::optional<int64_t> CreateAccount(const std::string& name, const std::string& passwordHash,
                                                 int64_t nowMs) = 0;
    virtual std::optional<AccountRow> FindAccount(const std::string& name) = 0;

    virtual void CreateSession(const SessionRow& session) = 0;
    virtual std::optional<SessionRow> FindSession(const std::string& tokenDigest) = 0;
    virtual void DeleteSession(const std::string& tokenDigest) = 0;
    virtual int64_t DeleteExpiredSessions(int64_t nowMs) = 0;

    virtual std::optional<SaveRow> LoadSave(int64_t accountId, const std::string& slot) = 0;
    // Writes row as the slot's content when the slot's revision is still expectedRevision (0: the slot does
    // not exist yet); false, with nothing written, when another save landed first.
    virtual bool CompareAndSwapSave(int64_t accountId, const std::string& slot, int64_t expectedRevision,
                                    const SaveRow& row) = 0;

    // Events whose id is already stored are skipped; the answer is how many were new.
    virtual int AddEvents(const std::vector<EventRow>& events) = 0;
    virtual std::vector<EventRow> EventsSince(int64_t sinceMs, size_t limit) = 0;
};

struct StoreSettings {
    std::string dataDir;  // the SQLite file's folder
    std::string database; // "postgresql://..." for PostgreSQL; empty: SQLite under dataDir
};

// Opens the store the settings name and brings its schema to SCHEMA_VERSION.
std::unique_ptr<AccountStore> OpenStore(const StoreSettings& settings);

} // namespace moorwake::accountsvc
