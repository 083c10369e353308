// The game's saved records (the profile, the options) as whole JSON documents under text keys.
#pragma once

#include "engine/storage/StorageResult.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace moorwake::engine {

class StorageDatabase;

enum class LoadStatus {
    Loaded,
    // No record under the key: a first run.
    Missing,
    // A record is there but is not the JSON (or the record type) expected: a damaged file, a hand edit or a
    // later version. Its text is untouched; QuarantineRecord sets it aside before the game starts afresh.
    Corrupt,
    // The database could not be read. Not a first run: the caller must not overwrite the record.
    Failed,
};

struct [[nodiscard]] LoadResult {
    LoadStatus status = LoadStatus::Missing;
    std::string message;

    explicit operator bool() const { return status == LoadStatus::Loaded; }
};

struct [[nodiscard]] QuarantineResult {
    bool ok = false;
    std::string message;
    // The key the damaged text now lives under: "<key>.corrupt-<UTC stamp>".
    std::string backupKey;

    explicit operator bool() const { return ok; }
};

// Each Save replaces the whole record in one transaction that is on disk when it returns: after a crash,
// a full disk or a lock held by another process the previous record is still there, whole. On a failed
// Save the caller keeps its in-memory state and reports the message. Main thread only.
class SaveStore {
  public:
    explicit SaveStore(StorageDatabase& storage);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // out is written only when the result is Loaded.
    LoadResult Load(std::string_view key, nlohmann::json& out) const;
    // The stored text as it is, parsed or not: for backups and support.
    LoadResult LoadText(std::string_view key, std::string& out) const;
    // Text that is not valid UTF-8 (a pasted nickname, say) is stored with U+FFFD in its place rather than
    // making every later save of the record fail.
    StorageResult Save(std::string_view key, const nlohmann::json& record);
    bool Has(std::string_view key) const;
    // The keys that begin with prefix, in order: finds the records set aside under "<key>.corrupt-".
    std::vector<std::string> KeysStartingWith(std::string_view prefix) const;
    StorageResult Delete(std::string_view key);
    // Moves the record's text to a backup key in one transaction, so the game can start as on a first run
    // without destroying what was there.
    QuarantineResult QuarantineRecord(std::string_view key);

    // Typed forms through the record's to_json/from_json. A record that parses but does not convert is
    // Corrupt, and obj is left as it was.
    template <class T> LoadResult LoadRecord(std::string_view key, T& obj) const {
        nlohmann::json document;
        LoadResult result = Load(key, document);
        if (!result) return result;
        try {
            T loaded = document.get<T>();
            obj = std::move(loaded);
        } catch (const nlohmann::json::exception& error) {
            return {LoadStatus::Corrupt,
                    "record \"" + std::string(key) + "\" has the wrong shape: " + error.what()};
        }
        return result;
    }

    template <class T> StorageResult SaveRecord(std::string_view key, const T& obj) {
        nlohmann::json document;
        try {
            document = obj;
        } catch (const nlohmann::json::exception& error) {
            return StorageResult::Failure("saving \"" + std::string(key) + "\" failed: " + error.what());
        }
        return Save(key, document);
    }

  private:
    struct Statements;

    StorageDatabase& database;
    std::unique_ptr<Statements> statements;
};

} // namespace moorwake::engine
