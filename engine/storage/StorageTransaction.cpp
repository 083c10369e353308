// One write transaction on the storage database: all of it lands, or none of it.
#include "engine/storage/StorageTransaction.h"

#include "engine/storage/StorageError.h"

#include <sqlite3.h>
#include <string>

namespace moorwake::engine {
namespace {

void Execute(sqlite3* db, const char* sql, const char* what) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db), rc);
}

} // namespace

StorageTransaction::StorageTransaction(sqlite3* connection) : db(connection) {
    Execute(db, "BEGIN IMMEDIATE", "starting a write");
    open = true;
}

StorageTransaction::~StorageTransaction() {
    // After some failures (a full disk among them) the database has already rolled back by itself.
    if (open && sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void StorageTransaction::Commit() {
    Execute(db, "COMMIT", "committing a write");
    open = false;
}

} // namespace moorwake::engine
