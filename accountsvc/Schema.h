// The account database's schema as numbered steps: step k brings a database from version k - 1 to k. Both
// stores run the same steps, in their own dialect.
#pragma once

#include <string>
#include <vector>

namespace moorwake::accountsvc {

enum class SqlDialect { Sqlite, Postgres };

// Statements of each step, index 0 holding the step to version 1.
std::vector<std::vector<std::string>> SchemaSteps(SqlDialect dialect);

} // namespace moorwake::accountsvc
