// The game's saved records (the profile, the options) as whole JSON documents under text keys.
#include "engine/storage/SaveStore.h"

#include "engine/storage/SqliteStatement.h"
#include "engine/storage/StorageDatabase.h"
#include "engine/storage/StorageError.h"
#include "engine/storage/StorageTransaction.h"
#include "engine/storage/UtcStamp.h"

#include <spdlog/spdlog.h>

namespace moorwake::engine {

// Stores whole JSON documents as text, one row per key, and moves unreadable ones out of the way.
// Load builds on LoadText and adds parsing, and the typed templates in the header build on Load
// and Save. Database errors are caught in each operation and turned into a result, or into a log
// line when listing keys. A caller that gets Corrupt can call QuarantineRecord, which copies the
// text to a new key and deletes the original in one transaction. Statements are shared by all
// calls on the store.
struct SaveStore::Statements {
    explicit Statements(sqlite3* db)
        : select(db, "SELECT record FROM save_records WHERE key = ?1"),
          upsert(db, "INSERT INTO save_records (key, record) VALUES (?1, ?2) "
                     "ON CONFLICT (key) DO UPDATE SET record = excluded.record"),
          insert(db, "INSERT INTO save_records (key, record) VALUES (?1, ?2)"),
          remove(db, "DELETE FROM save_records WHERE key = ?1"),
          // substr, not LIKE: a key may hold "%" or "_".
          prefixed(db, "SELECT key FROM save_records WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key") {}

    SqliteStatement select;
    SqliteStatement upsert;
    SqliteStatement insert;
    SqliteStatement remove;
    SqliteStatement prefixed;
};

namespace {

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

} // namespace

// Both the reference and the statements depend on the database's connection, so storage must
// outlive this store.
SaveStore::SaveStore(StorageDatabase& storage)
    : database(storage), statements(std::make_unique<Statements>(storage.Handle())) {}

SaveStore::~SaveStore() = default;

LoadResult SaveStore::LoadText(std::string_view key, std::string& out) const {
    try {
        auto use = statements->select.Begin();
        statements->select.Bind(1, key);
        // No row means Missing, while a thrown error means Failed. Callers rely on the difference,
        // since only Missing may be treated as a first run.
        if (!statements->select.Step()) return {LoadStatus::Missing, "no record " + Quoted(key)};
        out = statements->select.Text(0);
        return {LoadStatus::Loaded, {}};
    } catch (const StorageError& error) {
        return {LoadStatus::Failed, "reading record " + Quoted(key) + " failed: " + error.what()};
    }
}

LoadResult SaveStore::Load(std::string_view key, nlohmann::json& out) const {
    std::string text;
    LoadResult result = LoadText(key, text);
    if (!result) return result;
    // With exceptions turned off, bad JSON comes back as a discarded value, which becomes Corrupt
    // below.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return {LoadStatus::Corrupt, "record " + Quoted(key) + " is not valid JSON"};
    // Assigned only after parsing succeeded, so a damaged record leaves the caller's value alone.
    out = std::move(parsed);
    return result;
}

StorageResult SaveStore::Save(std::string_view key, const nlohmann::json& record) {
    try {
        // Compact output with non-ASCII characters kept as they are. The replace handler matters
        // because the default one throws a JSON exception on invalid UTF-8, which the catch below
        // does not handle.
        const std::string text = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // One statement is one transaction: the old record stays until the new one is fully written.
        auto use = statements->upsert.Begin();
        statements->upsert.Bind(1, key);
        statements->upsert.Bind(2, std::string_view(text));
        statements->upsert.Run();
        return StorageResult::Success();
    } catch (const StorageError& error) {
        return StorageResult::Failure("saving " + Quoted(key) + " failed: " + error.what());
    }
}

// Reads the full text just to test for the row, and a failed read also gives false. Use LoadText
// where Missing and Failed must be told apart.
bool SaveStore::Has(std::string_view key) const {
    std::string ignored;
    return static_cast<bool>(LoadText(key, ignored));
}

// Matches by plain prefix: "profile" finds "profile" itself as well as "profile.corrupt-...". If a
// read fails midway, the keys found so far are returned and the error is logged.
std::vector<std::string> SaveStore::KeysStartingWith(std::string_view prefix) const {
    std::vector<std::string> keys;
    try {
        auto use = statements->prefixed.Begin();
        statements->prefixed.Bind(1, prefix);
        while (statements->prefixed.Step())
            keys.push_back(statements->prefixed.Text(0));
    } catch (const StorageError& error) {
        database.Logger().error("storage: listing records failed: {}", error.what());
    }
    return keys;
}

StorageResult SaveStore::Delete(std::string_view key) {
    try {
        auto use = statements->remove.Begin();
        statements->remove.Bind(1, key);
        statements->remove.Run();
        return StorageResult::Success();
    } catch (const StorageError& error) {
        return StorageResult::Failure("deleting " + Quoted(key) + " failed: " + error.what());
    }
}

// The text is copied unparsed, so whatever made it unreadable is preserved exactly. A missing
// record is reported as a failure, as there is nothing to set aside.
QuarantineResult SaveStore::QuarantineRecord(std::string_view key) {
    try {
        // Opened before the read, so the read, the copy and the delete all belong to one
        // transaction.
        StorageTransaction transaction(database.Handle());
        std::string text;
        LoadResult read = LoadText(key, text);
        if (!read) return {false, "setting record " + Quoted(key) + " aside failed: " + read.message, {}};

        const std::string stem = std::string(key) + ".corrupt-" + UtcStamp();
        std::string backupKey = stem;
        // Two records set aside under the same stamp would share a name, so the second gets "-1"
        // on the end and the third "-2".
        for (int attempt = 1; Has(backupKey); ++attempt)
            backupKey = stem + "-" + std::to_string(attempt);
        {
            // A plain insert, not the upsert: if the backup key were taken after all, this fails
            // instead of overwriting an earlier backup.
            auto use = statements->insert.Begin();
            statements->insert.Bind(1, backupKey);
            statements->insert.Bind(2, std::string_view(text));
            statements->insert.Run();
        }
        {
            // The original goes only after its copy is in. An error in either statement skips the
            // Commit.
            auto use = statements->remove.Begin();
            statements->remove.Bind(1, key);
            statements->remove.Run();
        }
        transaction.Commit();
        // Logged after the Commit, so the message never names a backup that was not kept.
        database.Logger().warn("storage: record {} could not be read; kept as {}", Quoted(key), backupKey);
        return {true, {}, backupKey};
    } catch (const StorageError& error) {
        return {false, "setting record " + Quoted(key) + " aside failed: " + error.what(), {}};
    }
}

} // namespace moorwake::engine
