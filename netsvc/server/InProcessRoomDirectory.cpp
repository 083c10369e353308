// The room directory kept in this process.
#include "netsvc/server/InProcessRoomDirectory.h"

namespace moorwake::netsvc {

// Keeps rooms in pools by region and version, beside a table of users per worker port. Add creates
// a pool on demand and Remove drops it once empty; the other methods look pools up with find, so
// asking never creates one. Every method takes the same mutex, which keeps count in step with the
// pools. Adding a taken name returns false and leaves the stored room as it was.
bool InProcessRoomDirectory::Add(const RoomSummary& room) {
    std::lock_guard lock(mutex);
    auto& pool = pools[{room.region, room.appVersion}];
    if (!pool.emplace(room.name, room).second) return false;
    ++count;
    return true;
}

void InProcessRoomDirectory::Update(const RoomSummary& room) {
    std::lock_guard lock(mutex);
    auto poolIt = pools.find({room.region, room.appVersion});
    if (poolIt == pools.end()) return;
    auto it = poolIt->second.find(room.name);
    // Replaces the whole summary, but never inserts: an update arriving after Remove does not
    // bring the room back.
    if (it != poolIt->second.end()) it->second = room;
}

void InProcessRoomDirectory::Remove(const std::string& region, const std::string& appVersion,
                                    const std::string& name) {
    std::lock_guard lock(mutex);
    auto poolIt = pools.find({region, appVersion});
    if (poolIt == pools.end()) return;
    // Counts down only when a room was really erased, so a repeated Remove cannot wrap count below
    // zero.
    if (poolIt->second.erase(name) > 0) --count;
    if (poolIt->second.empty()) pools.erase(poolIt);
}

std::optional<uint16_t> InProcessRoomDirectory::WorkerOf(const std::string& region,
                                                         const std::string& appVersion,
                                                         const std::string& name) const {
    std::lock_guard lock(mutex);
    auto poolIt = pools.find({region, appVersion});
    if (poolIt == pools.end()) return std::nullopt;
    auto it = poolIt->second.find(name);
    if (it == poolIt->second.end()) return std::nullopt;
    return it->second.port;
}

void InProcessRoomDirectory::FindJoinable(const std::string& region, const std::string& appVersion,
                                          std::vector<RoomLocation>& rooms) const {
    rooms.clear();
    std::lock_guard lock(mutex);
    auto poolIt = pools.find({region, appVersion});
    if (poolIt == pools.end()) return;
    for (const auto& [name, room] : poolIt->second)
        if (room.isVisible && room.isOpen && room.playerCount < room.maxPlayers)
            rooms.push_back({name, room.port, room.host});
}

std::optional<RandomPlace> InProcessRoomDirectory::TakeRandomPlace(const std::string& region,
                                                                   const std::string& appVersion,
                                                                   const std::optional<RoomSummary>& fresh) {
    std::lock_guard lock(mutex);
    auto& pool = pools[{region, appVersion}];
    RoomSummary* best = nullptr;
    for (auto& [name, room] : pool)
        if (room.isVisible && room.isOpen && room.playerCount < room.maxPlayers &&
            (best == nullptr || room.playerCount > best->playerCount))
            best = &room;
    if (best != nullptr) {
        ++best->playerCount;
        return RandomPlace{{best->name, best->port, best->host}, false};
    }
    if (!fresh || pool.contains(fresh->name)) {
        if (pool.empty()) pools.erase({region, appVersion});
        return std::nullopt;
    }
    RoomSummary added = *fresh;
    added.region = region;
    added.appVersion = appVersion;
    added.playerCount = 1;
    pool.emplace(added.name, added);
    ++count;
    return RandomPlace{{added.name, added.port, added.host}, true};
}

void InProcessRoomDirectory::SetWorkerLoad(const WorkerLoad& load) {
    std::lock_guard lock(mutex);
    // Sets the total rather than adding to it, and registers a port not seen before.
    workers[load.port] = load.users;
}

void InProcessRoomDirectory::RemoveWorker(uint16_t port) {
    std::lock_guard lock(mutex);
    workers.erase(port);
}

std::optional<WorkerLoad> InProcessRoomDirectory::LeastLoadedWorker() const {
    std::lock_guard lock(mutex);
    std::optional<WorkerLoad> least;
    // Strictly less, so a tie goes to the lowest port: 7001 and 7002 with 5 users each give 7001.
    // Without workers the result stays empty.
    for (const auto& [port, users] : workers)
        if (!least || users < least->users) least = WorkerLoad{port, users};
    return least;
}

std::size_t InProcessRoomDirectory::Count() const {
    std::lock_guard lock(mutex);
    return count;
}

std::size_t InProcessRoomDirectory::UsersOf(uint16_t port) const {
    std::lock_guard lock(mutex);
    auto it = workers.find(port);
    // An unknown port reads as 0, the same as a worker without users.
    return it == workers.end() ? 0 : it->second;
}

} // namespace moorwake::netsvc
