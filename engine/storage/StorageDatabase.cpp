// The one database file of a data directory, shared by the preference store and the save store.
#include "engine/storage/StorageDatabase.h"

#include "engine/storage/DataDirectory.h"
#include "engine/storage/StorageError.h"
#include "engine/storage/UtcStamp.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <string>
#include <system_error>

namespace moorwake::engine {
namespace {

// Preference values keep the storage class they were written with (no declared column type), so that a
// read can tell an integer from a float from a text.
constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value);
CREATE TABLE IF NOT EXISTS save_records (key TEXT PRIMARY KEY NOT NULL, record TEXT NOT NULL);
)";

// The sidecar files travel with the main file: a write-ahead log left by a crash belongs to it.
constexpr const char* COMPANION_SUFFIXES[] = {"", "-wal", "-shm", "-journal"};

void Execute(sqlite3* db, const std::string& sql, const char* what) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db), rc);
}

std::string SingleText(sqlite3* db, const char* sql, const char* what) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::string text;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(statement, 0);
            if (value != nullptr) text = reinterpret_cast<const char*>(value);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        const std::string message = std::string(what) + ": " + sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        throw StorageError(message, rc);
    }
    sqlite3_finalize(statement);
    return text;
}

bool IsUnreadableFile(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

} // namespace

StorageDatabase::StorageDatabase(const DataDirectory& directory, StorageOptions storageOptions)
    : StorageDatabase(directory.DatabaseFile(), std::move(storageOptions)) {}

StorageDatabase::StorageDatabase(std::filesystem::path databaseFile, StorageOptions storageOptions)
    : file(std::move(databaseFile)), options(std::move(storageOptions)) {
    logger = options.logger ? options.logger : spdlog::default_logger();
    try {
        try {
            Open();
        } catch (const StorageError& error) {
            if (!IsUnreadableFile(error.Code())) throw;
            logger->error("storage: {} is not a readable database ({}); starting a fresh one", file.string(),
                          error.what());
            SetAside();
            Open();
        }
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        sqlite3_close_v2(db);
        throw;
    }
}

StorageDatabase::~StorageDatabase() {
    // The _v2 close waits for statements the stores still hold instead of failing.
    sqlite3_close_v2(db);
}

void StorageDatabase::Open() {
    sqlite3_close_v2(db);
    db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        db = nullptr;
        throw StorageError("opening " + file.string() + ": " + message, rc);
    }
    sqlite3_busy_timeout(db, static_cast<int>(options.busyTimeout.count()));
    // The first statement reads the file's header: this is where a file that is not a database shows.
    const std::string journal = SingleText(db, "PRAGMA journal_mode=WAL", "opening the database");
    if (journal != "wal") logger->warn("storage: {} runs in journal mode {}", file.string(), journal);
    // FULL syncs the log at every commit: the game saves a few times a match, so the cost is small, and a
    // commit that returned is never lost to a power cut.
    Execute(db, "PRAGMA synchronous=FULL", "configuring the database");
    const std::string check = SingleText(db, "PRAGMA quick_check", "checking the database");
    if (check != "ok") throw StorageError("the database is damaged: " + check, SQLITE_CORRUPT);
    Execute(db, SCHEMA, "creating the tables");
    if (options.maxPageCount > 0) {
        Execute(db, "PRAGMA max_page_count=" + std::to_string(options.maxPageCount),
                "configuring the database");
    }
    if (options.readOnly) Execute(db, "PRAGMA query_only=ON", "configuring the database");
}

void StorageDatabase::SetAside() {
    sqlite3_close_v2(db);
    db = nullptr;
    const std::string suffix = ".corrupt-" + UtcStamp();
    std::filesystem::path target = file;
    target += suffix;
    for (int attempt = 1; std::filesystem::exists(target); ++attempt) {
        target = file;
        target += suffix + "-" + std::to_string(attempt);
    }
    for (const char* companion : COMPANION_SUFFIXES) {
        std::filesystem::path from = file;
        from += companion;
        std::filesystem::path to = target;
        to += companion;
        std::error_code error;
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, to, error);
        if (error) {
            throw StorageError("cannot move the unreadable database " + from.string() +
                               " aside: " + error.message());
        }
    }
    setAsideFile = target;
    logger->error("storage: moved the unreadable database to {}", target.string());
}

} // namespace moorwake::engine
