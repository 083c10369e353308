// The link's thread and its queue of calls.
#include "game/services/AccountLink.h"

#include "engine/core/World.h"
#include "game/boot/GameServices.h"

namespace moorwake::game {

AccountLink::AccountLink(accountsvc::AccountEndpoint endpoint)
    : client(std::move(endpoint), std::chrono::seconds(10)), thread([this] { Run(); }) {}

AccountLink::~AccountLink() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    thread.join();
}

void AccountLink::Post(Job job) {
    {
        std::lock_guard lock(mutex);
        jobs.push_back(std::move(job));
    }
    wake.notify_one();
}

bool AccountLink::Idle() const {
    std::lock_guard lock(mutex);
    return jobs.empty() && !busy;
}

void AccountLink::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
        }
        job(client);
        std::lock_guard lock(mutex);
        busy = false;
    }
}

namespace {
struct AccountServiceAddress {
    accountsvc::AccountEndpoint endpoint;
};
} // namespace

accountsvc::AccountEndpoint AccountLink::Address(engine::World& world) {
    if (auto* set = world.FindService<AccountServiceAddress>()) return set->endpoint;
    const AppConfig& cfg = Services(world).Config();
    return {cfg.accountServerHost, cfg.accountServerPort};
}

void AccountLink::SetAddress(engine::World& world, accountsvc::AccountEndpoint endpoint) {
    world.EmplaceService<AccountServiceAddress>(AccountServiceAddress{std::move(endpoint)});
}

AccountLink* AccountLink::Of(engine::World& world) {
    if (auto* link = world.FindService<AccountLink>()) return link;
    const accountsvc::AccountEndpoint address = Address(world);
    if (address.port == 0) return nullptr;
    return &world.EmplaceService<AccountLink>(address);
}

} // namespace moorwake::game
