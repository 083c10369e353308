// Small named settings and counters of the game (integers, floats, texts), kept on the device.
#include "engine/storage/PreferenceStore.h"

#include "engine/storage/SqliteStatement.h"
#include "engine/storage/StorageDatabase.h"
#include "engine/storage/StorageError.h"

#include <cmath>
#include <limits>
#include <optional>
#include <spdlog/spdlog.h>

namespace moorwake::engine {

// Keeps typed values in one key/value table through four SQL statements, built once with the store
// and reused by its calls. The typed getters go through Lookup and the setters through Upsert,
// which hold the shared binding and error handling. StorageError does not leave those calls: a
// failed read is logged and becomes the default, while a failed write comes back as a
// StorageResult for the caller to handle. As the const getters use the same statements, const does
// not make them usable from several threads.
struct PreferenceStore::Statements {
    explicit Statements(sqlite3* db)
        : select(db, "SELECT value FROM preferences WHERE key = ?1"),
          upsert(db, "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
          remove(db, "DELETE FROM preferences WHERE key = ?1"), removeAll(db, "DELETE FROM preferences") {}

    SqliteStatement select;
    SqliteStatement upsert;
    SqliteStatement remove;
    SqliteStatement removeAll;
};

namespace {

using Kind = SqliteStatement::ColumnKind;

// Runs the lookup and hands the row to read; nullopt when the key is absent, of another type, or the read
// failed.
template <class Value, class Read>
std::optional<Value> Lookup(SqliteStatement& select, spdlog::logger& logger, std::string_view key,
                            Kind wanted, Read read) {
    try {
        auto use = select.Begin();
        select.Bind(1, key);
        // The stored type is checked before reading because SQLite would otherwise convert without
        // complaint: the text "abc" read as an integer would come back as 0 instead of the
        // caller's default.
        if (!select.Step() || select.Kind(0) != wanted) return std::nullopt;
        // Called inside the try, so an error while fetching the column also ends in the log and
        // nullopt.
        return read(select);
    } catch (const StorageError& error) {
        logger.error("storage: reading preference \"{}\" failed: {}", key, error.what());
        return std::nullopt;
    }
}

// Value selects the Bind overload and with it the stored type, so setters must pass the type whose
// kind the matching getter asks for. Writing an existing key replaces its value, even one of
// another type.
template <class Value>
StorageResult Upsert(SqliteStatement& upsert, std::string_view key, const Value& value) {
    try {
        auto use = upsert.Begin();
        upsert.Bind(1, key);
        upsert.Bind(2, value);
        upsert.Run();
        return StorageResult::Success();
    } catch (const StorageError& error) {
        return StorageResult::Failure("writing preference \"" + std::string(key) +
                                      "\" failed: " + error.what());
    }
}

} // namespace

// The statements are built on this database's connection and the store keeps a reference to it, so
// the StorageDatabase must outlive the store.
PreferenceStore::PreferenceStore(StorageDatabase& storage)
    : database(storage), statements(std::make_unique<Statements>(storage.Handle())) {}

// Defined here because unique_ptr needs the complete Statements type to delete it, and the header
// only declares it.
PreferenceStore::~PreferenceStore() = default;

// Reads 64 bits and then checks the range, so a stored 3000000000 gives the default rather than a
// wrapped negative number.
int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto value = Lookup<int64_t>(statements->select, database.Logger(), key, Kind::Integer,
                                       [](SqliteStatement& row) { return row.Int64(0); });
    // A value outside 32 bits can only come from an edited file; it is not this key's integer.
    if (!value || *value < std::numeric_limits<int32_t>::min() ||
        *value > std::numeric_limits<int32_t>::max()) {
        return defaultValue;
    }
    return static_cast<int32_t>(*value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto value = Lookup<double>(statements->select, database.Logger(), key, Kind::Float,
                                      [](SqliteStatement& row) { return row.Double(0); });
    // SetFloat widened the value to double, which is exact, so narrowing it again returns the same
    // float.
    return value ? static_cast<float>(*value) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = Lookup<std::string>(statements->select, database.Logger(), key, Kind::Text,
                                     [](SqliteStatement& row) { return row.Text(0); });
    return value ? std::move(*value) : std::string(defaultValue);
}

// Looks only for a row, whatever its type. A key holding text makes this true while GetInt still
// returns its default. A failed read also gives false, so false alone does not prove the key is
// absent.
bool PreferenceStore::HasKey(std::string_view key) const {
    try {
        auto use = statements->select.Begin();
        statements->select.Bind(1, key);
        return statements->select.Step();
    } catch (const StorageError& error) {
        database.Logger().error("storage: reading preference \"{}\" failed: {}", key, error.what());
        return false;
    }
}

StorageResult PreferenceStore::SetInt(std::string_view key, int32_t value) {
    // Widened to match the 64-bit read in GetInt.
    return Upsert(statements->upsert, key, static_cast<int64_t>(value));
}

StorageResult PreferenceStore::SetFloat(std::string_view key, float value) {
    // Checked before the statement runs, so a refused NaN leaves the earlier value in place.
    if (std::isnan(value)) {
        return StorageResult::Failure("writing preference \"" + std::string(key) + "\" failed: not a number");
    }
    return Upsert(statements->upsert, key, static_cast<double>(value));
}

StorageResult PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Upsert(statements->upsert, key, value);
}

// A key that is not there is no error in SQL: the DELETE just matches no rows.
StorageResult PreferenceStore::DeleteKey(std::string_view key) {
    try {
        auto use = statements->remove.Begin();
        statements->remove.Bind(1, key);
        statements->remove.Run();
        return StorageResult::Success();
    } catch (const StorageError& error) {
        return StorageResult::Failure("deleting preference \"" + std::string(key) +
                                      "\" failed: " + error.what());
    }
}

// Empties the whole preferences table, not only the keys this run has written.
StorageResult PreferenceStore::DeleteAll() {
    try {
        auto use = statements->removeAll.Begin();
        statements->removeAll.Run();
        return StorageResult::Success();
    } catch (const StorageError& error) {
        return StorageResult::Failure(std::string("deleting all preferences failed: ") + error.what());
    }
}

} // namespace moorwake::engine
