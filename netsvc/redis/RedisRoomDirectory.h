// The room directory of a deployment of several room servers, in Redis: which server and worker serve which
// room, kept alive by each server's heartbeat.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "netsvc/redis/RedisLink.h"
#include "netsvc/server/InProcessRoomDirectory.h"

namespace moorwake::netsvc {

struct RedisDirectoryOptions {
    RedisAddress address;
    std::string serverId;          // unique in the deployment; no byte 31
    int64_t heartbeatMs = 1000;    // how often the server says it lives
    int64_t heartbeatTtlMs = 3000; // a server not heard for this long is gone, and its rooms with it
    int timeoutMs = 200;           // connect and command time-out
    std::function<void(const std::string&)> log;
};

// Reads and writes go to Redis while it answers. This server's own rooms are also kept here: while Redis is
// out of reach, matchmaking and joins by name see this server's rooms only, and its rooms keep playing; once
// Redis answers again the heartbeat puts every one of them back into the listing.
// Worker loads stay within the process: new connections spread over this server's workers only.
class RedisRoomDirectory final : public RoomDirectory {
  public:
    // Connects at once and starts the heartbeat; throws std::runtime_error naming the address when Redis
    // cannot be reached.
    explicit RedisRoomDirectory(RedisDirectoryOptions options);
    ~RedisRoomDirectory() override;
    RedisRoomDirectory(const RedisRoomDirectory&) = delete;
    RedisRoomDirectory& operator=(const RedisRoomDirectory&) = delete;

    bool Add(const RoomSummary& room) override;
    void Update(const RoomSummary& room) override;
    void Remove(const std::string& region, const std::string& appVersion, const std::string& name) override;
    std::optional<uint16_t> WorkerOf(const std::string& region, const std::string& appVersion,
                                     const std::string& name) const override;
    std::optional<RoomLocation> Locate(const std::string& region, const std::string& appVersion,
                                       const std::string& name) const override;
    void FindJoinable(const std::string& region, const std::string& appVersion,
                      std::vector<RoomLocation>& rooms) const override;
    std::size_t Count() const override { return local.Count(); }
    std::optional<RandomPlace> TakeRandomPlace(const std::string& region, const std::string& appVersion,
                                               const std::optional<RoomSummary>& fresh) override;
    void SetWorkerLoad(const WorkerLoad& load) override { local.SetWorkerLoad(load); }
    void RemoveWorker(uint16_t port) override { local.RemoveWorker(port); }
    std::optional<WorkerLoad> LeastLoadedWorker() const override { return local.LeastLoadedWorker(); }
    std::size_t UsersOf(uint16_t port) const override { return local.UsersOf(port); }

    // Whether Redis answered the last time it was asked.
    bool Reachable() const { return link.Up(); }

  private:
    void Heartbeat();
    // One beat: the heartbeat key, and every own room again when the key had gone (first beat, a restarted
    // or flushed Redis, a beat missed past the time-out).
    void Beat();
    std::optional<RedisReply> Run(const std::vector<std::string>& args) const;
    void Lost(const std::string& error) const;
    std::string PoolKey(const std::string& region, const std::string& appVersion) const;
    std::string Entry(const RoomSummary& room) const;
    std::vector<std::string> Put(const RoomSummary& room, const char* mode) const;

    RedisDirectoryOptions options;
    mutable RedisLink link;
    InProcessRoomDirectory local; // this server's rooms
    mutable std::mutex ownMutex;
    std::map<std::string, RoomSummary> own; // by pool key and name
    mutable std::atomic<bool> reportedLost{false};
    std::mutex beatMutex;
    std::condition_variable beatWake;
    bool stopping = false;
    std::thread heartbeat;
};

} // namespace moorwake::netsvc
