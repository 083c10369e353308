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
    std::optional<uint16_t> WorkerOf(const std::string& region, const std::string& appVersion,
                                     const std::string& name) const override;
    void FindJoinable(const std::string& region, const std::string& appVersion,
                      std::vector<RoomLocation>& rooms) const override;
    std::size_t Count() const override;
    std::optional<RandomPlace> TakeRandomPlace(const std::string& region, const std::string& appVersion,
                                               const std::optional<RoomSummary>& fresh) override;
    void SetWorkerLoad(const WorkerLoad& load) override;
    void RemoveWorker(uint16_t port) override;
    std::optional<WorkerLoad> LeastLoadedWorker() const override;
    std::size_t UsersOf(uint16_t port) const override;

  private:
    using Pool = std::map<std::string, RoomSummary, std::less<>>; // by name
    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Pool> pools; // by (region, version)
    std::size_t count = 0;
    std::map<uint16_t, std::size_t> workers; // users by port
};

} // namespace moorwake::netsvc
