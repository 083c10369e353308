// Small named settings and counters of the game (integers, floats, texts), kept on the device.
#pragma once

#include "engine/storage/StorageResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace moorwake::engine {

class StorageDatabase;

// Every Set and Delete is its own transaction and is on disk when it returns, so there is no separate save
// step to forget. A key holds one type at a time: reading it as another type gives the default, as does a
// read that fails (the failure is logged). Kept apart from the save store, so DeleteAll never touches the
// profile or the options. Main thread only.
class PreferenceStore {
  public:
    explicit PreferenceStore(StorageDatabase& storage);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    StorageResult SetInt(std::string_view key, int32_t value);
    // A NaN is refused: the database cannot keep one, and it would read back as a missing key.
    StorageResult SetFloat(std::string_view key, float value);
    StorageResult SetString(std::string_view key, std::string_view value);
    StorageResult DeleteKey(std::string_view key);
    StorageResult DeleteAll();

  private:
    struct Statements;

    StorageDatabase& database;
    std::unique_ptr<Statements> statements;
};

} // namespace moorwake::engine
