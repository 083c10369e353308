// The directory of a deployment's rooms, which matchmaking reads: behind an interface so a shared store can
// serve it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace moorwake::netsvc {

struct RoomSummary {
    std::string region;
    std::string appVersion;
    std::string name;
    uint8_t playerCount = 0; // inactive places included: they are taken
    uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    uint16_t port = 0; // the worker that serves it
    std::string host;  // the server that serves it, as its players reach it; empty within one process
    bool operator==(const RoomSummary&) const = default;
};

struct RoomLocation {
    std::string name;
    uint16_t port = 0;
    std::string host = {}; // empty: the host of the server that asked
};

// Where random matchmaking put a player: a place in a listed room of some worker, or the new room it asked
// for.
struct RandomPlace {
    RoomLocation room;
    bool created = false;
};

// A worker of the deployment (one ENet host and the thread that drives it) and its connected users.
struct WorkerLoad {
    uint16_t port = 0;
    std::size_t users = 0;
};

// Rooms are keyed by (region, application version, name): each region's and each version's rooms are apart.
class RoomDirectory {
  public:
    virtual ~RoomDirectory() = default;
    // False when a room of that key exists already.
    virtual bool Add(const RoomSummary& room) = 0;
    virtual void Update(const RoomSummary& room) = 0;
    virtual void Remove(const std::string& region, const std::string& appVersion,
                        const std::string& name) = 0;
    bool Exists(const std::string& region, const std::string& appVersion, const std::string& name) const {
        return WorkerOf(region, appVersion, name).has_value();
    }
    // The port of the worker that serves the room; none when there is no such room.
    virtual std::optional<uint16_t> WorkerOf(const std::string& region, const std::string& appVersion,
                                             const std::string& name) const = 0;
    // The server and worker that serve the room; none when there is no such room.
    virtual std::optional<RoomLocation> Locate(const std::string& region, const std::string& appVersion,
                                               const std::string& name) const {
        const auto port = WorkerOf(region, appVersion, name);
        if (!port) return std::nullopt;
        return RoomLocation{name, *port};
    }
    // Listed, open, not full rooms of that region and version, on any worker.
    virtual void FindJoinable(const std::string& region, const std::string& appVersion,
                              std::vector<RoomLocation>& rooms) const = 0;
    virtual std::size_t Count() const = 0;
    // Random matchmaking's one decision, atomic against every other caller of any worker: of the listed, open
    // rooms of that region and version with a free place, the one with the most players; when there is
    // none, `fresh` (that region's and version's) is added. Either way one place is counted taken at once
    // for the player on its way, so players who ask together fill one room; the room's worker corrects the
    // count with its next Update. None when no room has a place and `fresh` is none or its name is taken.
    virtual std::optional<RandomPlace> TakeRandomPlace(const std::string& region,
                                                       const std::string& appVersion,
                                                       const std::optional<RoomSummary>& fresh) = 0;

    // Workers report their users so that new connections spread over them.
    virtual void SetWorkerLoad(const WorkerLoad& load) = 0;
    virtual void RemoveWorker(uint16_t port) = 0;
    virtual std::optional<WorkerLoad> LeastLoadedWorker() const = 0;
    virtual std::size_t UsersOf(uint16_t port) const = 0;
};

} // namespace moorwake::netsvc
