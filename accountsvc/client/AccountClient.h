// The game's side of the account service: blocking calls over HTTP with a time bound, each answering with
// what happened in plain values. Call it off the main thread; one client serves one thread at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace moorwake::accountsvc {

struct AccountEndpoint {
    std::string host = "127.0.0.1";
    uint16_t port = 0;
};

enum class CallStatus {
    Ok,
    Refused,     // the service said no: a wrong password, a token of another account, a record out of range
    SignInAgain, // the session is unknown or expired
    Throttled,   // too many failed sign-ins from here; wait and try again
    NotFound,    // nothing saved yet
    Unreachable, // no answer: no network, no server, a time-out
};

struct SignInAnswer {
    CallStatus status = CallStatus::Unreachable;
    std::string token;
    int64_t expiresAtMs = 0;
    bool created = false;
    std::string message; // the service's reason, for the log
};

struct CloudSave {
    int64_t revision = 0;
    int64_t playedSeconds = 0;
    std::string data; // the record's JSON text
};

struct LoadAnswer {
    CallStatus status = CallStatus::Unreachable;
    CloudSave save;
    std::string message;
};

struct SaveAnswer {
    CallStatus status = CallStatus::Unreachable;
    bool keptYours = false; // false: the cloud's version had more played time and stays
    bool conflict = false;  // the save was built on another revision than the cloud's
    CloudSave cloud;        // the cloud's record after the save (its data only when the cloud's was kept)
    std::string message;
};

struct EventsAnswer {
    CallStatus status = CallStatus::Unreachable;
    int accepted = 0;
    int duplicates = 0;
    std::string message;
};

class AccountClient {
  public:
    AccountClient(AccountEndpoint endpoint, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    ~AccountClient();
    AccountClient(const AccountClient&) = delete;
    AccountClient& operator=(const AccountClient&) = delete;

    SignInAnswer SignIn(const std::string& name, const std::string& password);
    void SignOut(const std::string& token);
    LoadAnswer Load(const std::string& name, const std::string& token, const std::string& slot);
    SaveAnswer Save(const std::string& name, const std::string& token, const std::string& slot,
                    int64_t baseRevision, int64_t playedSeconds, const std::string& dataJson);
    // eventsJson: a JSON array of events (id, name, params, happenedAt); sentAt is stamped here.
    EventsAnswer SendEvents(const std::string& eventsJson);

  private:
    struct Link;
    std::unique_ptr<Link> link;
};

} // namespace moorwake::accountsvc
