// Picks the store a server's settings name.
#include "accountsvc/AccountStore.h"
#include "accountsvc/PostgresStore.h"
#include "accountsvc/SqliteStore.h"

#include <filesystem>

namespace moorwake::accountsvc {

std::unique_ptr<AccountStore> OpenStore(const StoreSettings& settings) {
    const std::string& url = settings.database;
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(url);
    if (!url.empty()) throw StoreError("--database: expected a postgresql:// URL");
    std::error_code ec;
    std::filesystem::create_directories(settings.dataDir, ec);
    if (ec) throw StoreError("cannot make " + settings.dataDir + ": " + ec.message());
    return std::make_unique<SqliteStore>(std::filesystem::path(settings.dataDir) / "accounts.sqlite3");
}

} // namespace moorwake::accountsvc
