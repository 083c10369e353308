// The schema's steps. Names are stored as given; ids are the store's own integers.
#include "accountsvc/Schema.h"

namespace moorwake::accountsvc {

std::vector<std::vector<std::string>> SchemaSteps(SqlDialect dialect) {
    const std::string id =
        dialect == SqlDialect::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY";
    return {
        // 1: accounts, their sessions and their saves.
        {"CREATE TABLE accounts (id " + id +
             ", name TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL, created_at BIGINT NOT NULL)",
         "CREATE TABLE sessions (token_digest TEXT PRIMARY KEY, account_id BIGINT NOT NULL REFERENCES "
         "accounts(id), expires_at BIGINT NOT NULL)",
         "CREATE TABLE saves (account_id BIGINT NOT NULL REFERENCES accounts(id), slot TEXT NOT NULL, "
         "revision BIGINT NOT NULL, played_seconds BIGINT NOT NULL, data TEXT NOT NULL, updated_at BIGINT "
         "NOT NULL, PRIMARY KEY (account_id, slot))"},
        // 2: analytics events, found by when they happened.
        {"CREATE TABLE events (id TEXT PRIMARY KEY, name TEXT NOT NULL, params TEXT NOT NULL, happened_at "
         "BIGINT NOT NULL, received_at BIGINT NOT NULL)",
         "CREATE INDEX events_happened_at ON events (happened_at)",
         "CREATE INDEX sessions_expires_at ON sessions (expires_at)"},
    };
}

} // namespace moorwake::accountsvc
