// What the account service answers, apart from HTTP: sign-in (an unknown name makes the account), the cloud
// save with its conflict rule, analytics batches and the balancing page. The HTTP front end only maps
// requests onto Handle.
#pragma once

#include "accountsvc/AccountStore.h"
#include "accountsvc/CloudRecord.h"
#include "accountsvc/Credentials.h"
#include "accountsvc/SignInThrottle.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace spdlog {
class logger;
}

namespace moorwake::accountsvc {

struct ServiceSettings {
    HashCost hashCost;
    ThrottleSettings throttle;
    RecordLimits limits;
    int64_t sessionLifetimeMs = 30LL * 24 * 3600 * 1000;
    int balancingDays = 14;                 // days the balancing page shows
    std::function<int64_t()> nowMs;         // empty: the system clock
    std::shared_ptr<spdlog::logger> logger; // empty: silent
};

struct Request {
    std::string method; // "GET", "POST", "PUT"
    std::string path;
    std::string body;
    std::string remoteAddress;
    std::string bearerToken; // from "Authorization: Bearer ..."
    std::string query;       // the text after '?', if any
};

struct Response {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    int retryAfterSeconds = 0; // sent as Retry-After when above 0
};

// Account names: 3 to 32 of letters, digits, '_', '-', '.'. Passwords: 8 to 256 bytes.
inline constexpr size_t MIN_NAME = 3, MAX_NAME = 32, MIN_PASSWORD = 8, MAX_PASSWORD = 256;
// The largest request body taken; larger ones are refused unread with 413.
inline constexpr size_t MAX_BODY_BYTES = 64 * 1024;

class AccountService {
  public:
    AccountService(AccountStore& store, ServiceSettings settings);

    // Safe to call from several threads at once.
    Response Handle(const Request& request);
    AccountStore& Store() { return store; }

  private:
    Response SignIn(const Request& r);
    Response SignOut(const Request& r);
    Response LoadSave(const Request& r, const std::string& account, const std::string& slot);
    Response StoreSave(const Request& r, const std::string& account, const std::string& slot);
    Response Events(const Request& r);
    Response Balancing(const Request& r);
    // The account the request's token signs in as, checked against the account the path names.
    std::variant<int64_t, Response> Authorise(const Request& r, const std::string& account);
    int64_t Now() const;

    AccountStore& store;
    ServiceSettings settings;
    SignInThrottle throttle;
};

// {"error": code, "message": message} with the status.
Response ErrorResponse(int status, const std::string& code, const std::string& message);

} // namespace moorwake::accountsvc
