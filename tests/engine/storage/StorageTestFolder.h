// A fresh temporary folder per test, removed afterwards, plus a way to plant raw rows as a hand edit would.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace moorwake::engine::testing {

class StorageTestFolder {
  public:
    StorageTestFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "moorwake-storage-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~StorageTestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    StorageTestFolder(const StorageTestFolder&) = delete;
    StorageTestFolder& operator=(const StorageTestFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

  private:
    std::filesystem::path path;
};

// Writes a save record's text straight into the file, bypassing the store, as an edit by hand would.
inline void PlantRawRecord(const std::filesystem::path& file, const std::string& key,
                           const std::string& text) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open failed");
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO save_records (key, record) VALUES (?1, ?2)", -1,
                       &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, text.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rc != SQLITE_DONE) throw std::runtime_error("planting a record failed");
}

} // namespace moorwake::engine::testing
