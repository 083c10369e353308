// The room directory kept in this process; thread-safe, so several server hosts of one process may share it.
#pragma once

#include <map>
#include <mutex>

#include "netsvc/server/RoomDirectory.h"

namespace moorwake::netsvc {

class InProcessRoomDirectory final : public RoomDirectory {
public:
    bool Add(const RoomSummary& room) override;
    void Update(const RoomSummary& room) override;
    void Remove(const std::string& region, const std::string& appVersion, const std::string& name) override;
    bool Exists(const std::string& region, const std::string& appVersion, const std::string& name) const override;
    void FindJoinable(const std::string& region, const std::string& appVersion,
        std::vector<std::string>& names) const override;
    std::size_t Count() const override;

private:
    using Pool = std::map<std::string, RoomSummary, std::less<>>;  // by name
    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Pool> pools;  // by (region, version)
    std::size_t count = 0;
};

}  // namespace moorwake::netsvc
