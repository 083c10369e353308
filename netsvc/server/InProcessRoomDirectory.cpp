// The room directory kept in this process.
#include "netsvc/server/InProcessRoomDirectory.h"

namespace moorwake::netsvc {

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
    if (it != poolIt->second.end()) it->second = room;
}

void InProcessRoomDirectory::Remove(const std::string& region, const std::string& appVersion, const std::string& name) {
    std::lock_guard lock(mutex);
    auto poolIt = pools.find({region, appVersion});
    if (poolIt == pools.end()) return;
    if (poolIt->second.erase(name) > 0) --count;
    if (poolIt->second.empty()) pools.erase(poolIt);
}

bool InProcessRoomDirectory::Exists(const std::string& region, const std::string& appVersion,
    const std::string& name) const {
    std::lock_guard lock(mutex);
    auto poolIt = pools.find({region, appVersion});
    return poolIt != pools.end() && poolIt->second.contains(name);
}

void InProcessRoomDirectory::FindJoinable(const std::string& region, const std::string& appVersion,
    std::vector<std::string>& names) const {
    names.clear();
    std::lock_guard lock(mutex);
    auto poolIt = pools.find({region, appVersion});
    if (poolIt == pools.end()) return;
    for (const auto& [name, room] : poolIt->second)
        if (room.isVisible && room.isOpen && room.playerCount < room.maxPlayers) names.push_back(name);
}

std::size_t InProcessRoomDirectory::Count() const {
    std::lock_guard lock(mutex);
    return count;
}

}  // namespace moorwake::netsvc
