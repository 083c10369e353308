// The game's link to the account service: one thread that makes the service's blocking calls in order, so
// the main thread never waits on the network. Jobs hand their answers back through GameManager.EnqueueAct.
#pragma once

#include "accountsvc/client/AccountClient.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace moorwake::engine {
class World;
}

namespace moorwake::game {

class AccountLink {
  public:
    explicit AccountLink(accountsvc::AccountEndpoint endpoint);
    // Finishes the job under way, drops the rest and joins the thread.
    ~AccountLink();
    AccountLink(const AccountLink&) = delete;
    AccountLink& operator=(const AccountLink&) = delete;

    using Job = std::function<void(accountsvc::AccountClient&)>;
    // Runs job on the link's thread after the jobs posted before it.
    void Post(Job job);
    // No job waiting or running.
    bool Idle() const;

    // The World's link, made on first use; null when the game has no account service configured.
    static AccountLink* Of(engine::World& world);
    // Where the account service is: the one set here (an embedded service, started once the data directory
    // is the game's), else the settings' (port 0: none).
    static accountsvc::AccountEndpoint Address(engine::World& world);
    static void SetAddress(engine::World& world, accountsvc::AccountEndpoint endpoint);

  private:
    void Run();

    accountsvc::AccountClient client;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool busy = false;
    bool stopping = false;
    std::thread thread;
};

} // namespace moorwake::game
