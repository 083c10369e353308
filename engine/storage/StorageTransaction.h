// One write transaction on the storage database: all of it lands, or none of it.
#pragma once

struct sqlite3;

namespace moorwake::engine {

// Takes the write lock at the start (waiting up to the busy timeout), so a writer in another process
// makes this fail up front rather than halfway through. Rolls back unless Commit succeeded.
class StorageTransaction {
  public:
    explicit StorageTransaction(sqlite3* connection);
    ~StorageTransaction();
    StorageTransaction(const StorageTransaction&) = delete;
    StorageTransaction& operator=(const StorageTransaction&) = delete;

    void Commit();

  private:
    sqlite3* db;
    bool open = false;
};

} // namespace moorwake::engine
