// The account service over HTTP/1.1 on loopback or the network: the store it opens, the routes of
// AccountService, a thread pool, and a bound on request bodies. Plain HTTP: TLS is a reverse proxy's job.
#pragma once

#include "accountsvc/AccountService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace moorwake::accountsvc {

struct AccountServerSettings {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = 0; // 0 picks a free one
    int threads = 4;
    StoreSettings store;
    ServiceSettings service;
};

class AccountServer {
  public:
    explicit AccountServer(AccountServerSettings settings);
    ~AccountServer();
    AccountServer(const AccountServer&) = delete;
    AccountServer& operator=(const AccountServer&) = delete;

    // Opens and migrates the store, binds the port and serves from a thread; throws when it cannot.
    void Start();
    void Stop();
    uint16_t Port() const { return port; }
    AccountStore& Store() { return *store; }

  private:
    AccountServerSettings settings;
    std::unique_ptr<AccountStore> store;
    std::unique_ptr<AccountService> service;
    std::unique_ptr<httplib::Server> http;
    std::thread loop;
    uint16_t port = 0;
};

} // namespace moorwake::accountsvc
