// A prepared statement of the storage database; used only inside engine/storage.
#include "engine/storage/SqliteStatement.h"

#include "engine/storage/StorageError.h"

#include <sqlite3.h>

namespace moorwake::engine {

// Compiles one SQL text once and lets it run many times with fresh values. A caller takes a Use,
// binds parameters, then steps and reads columns while Step returns true; the end of the Use
// rewinds the statement, which SQLite requires before it accepts new bindings. Failing result
// codes from preparing, binding and stepping pass through Check and leave as StorageError.
SqliteStatement::SqliteStatement(sqlite3* connection, std::string_view sql) : db(connection) {
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &statement, nullptr);
    // The destructor does not run when this throws, but a failed prepare leaves the handle null,
    // so nothing leaks.
    Check(rc, "preparing a statement");
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement);
}

SqliteStatement::Use::~Use() {
    // Reset repeats the error of a failed step, which Step has already thrown, so the result is
    // dropped here.
    sqlite3_reset(statement.statement);
    // Reset keeps the bindings; without this, a parameter left unbound in the next use would still
    // hold the old value.
    sqlite3_clear_bindings(statement.statement);
}

void SqliteStatement::Bind(int index, int64_t value) {
    Check(sqlite3_bind_int64(statement, index, value), "binding a value");
}

void SqliteStatement::Bind(int index, double value) {
    Check(sqlite3_bind_double(statement, index, value), "binding a value");
}

void SqliteStatement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the view need not live
    // until Step.
    Check(sqlite3_bind_text64(statement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "binding a value");
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Check(rc, "running a statement");
    return false;
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

// Ask before reading the column through a converting getter: after a type conversion SQLite no
// longer defines what this reports.
SqliteStatement::ColumnKind SqliteStatement::Kind(int column) const {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return ColumnKind::Integer;
    case SQLITE_FLOAT:
        return ColumnKind::Float;
    case SQLITE_TEXT:
        return ColumnKind::Text;
    case SQLITE_BLOB:
        return ColumnKind::Blob;
    default:
        return ColumnKind::Null;
    }
}

int64_t SqliteStatement::Int64(int column) const {
    return sqlite3_column_int64(statement, column);
}

double SqliteStatement::Double(int column) const {
    return sqlite3_column_double(statement, column);
}

std::string SqliteStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement, column);
    // The length must be asked after the text, because fetching the text may convert the value and
    // change its byte count.
    const int length = sqlite3_column_bytes(statement, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
}

void SqliteStatement::Check(int rc, const char* what) const {
    if (rc == SQLITE_OK) return;
    // sqlite3_errmsg describes the last failure on this connection, which is the one just returned.
    throw StorageError(std::string(what) + ": " + sqlite3_errmsg(db), rc);
}

} // namespace moorwake::engine
