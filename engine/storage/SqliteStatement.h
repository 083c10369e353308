// A prepared statement of the storage database; used only inside engine/storage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace moorwake::engine {

// Values reach the database only through Bind, never by building SQL text, because keys come from outside.
// Errors throw StorageError carrying the database's result code.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3* connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Resets the statement when a use ends, so that no read snapshot or lock outlives the call that took it.
    class Use {
      public:
        explicit Use(SqliteStatement& owner) : statement(owner) {}
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

      private:
        SqliteStatement& statement;
    };

    [[nodiscard]] Use Begin() { return Use(*this); }

    // Parameter indexes start at 1, as in the SQL text's ?1, ?2.
    void Bind(int index, int64_t value);
    void Bind(int index, double value);
    void Bind(int index, std::string_view value);

    // True while a row is available; false once the statement is done.
    bool Step();
    void Run();

    // The column's storage class as the database reports it (integer, float, text, blob or null).
    enum class ColumnKind { Integer, Float, Text, Blob, Null };
    ColumnKind Kind(int column) const;
    int64_t Int64(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;

  private:
    void Check(int rc, const char* what) const;

    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
};

} // namespace moorwake::engine
