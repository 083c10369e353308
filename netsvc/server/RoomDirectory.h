// The directory of a deployment's rooms, which matchmaking reads: behind an interface so a shared store can serve it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::netsvc {

struct RoomSummary {
    std::string region;
    std::string appVersion;
    std::string name;
    uint8_t playerCount = 0;  // inactive places included: they are taken
    uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    bool operator==(const RoomSummary&) const = default;
};

// Rooms are keyed by (region, application version, name): each region's and each version's rooms are apart.
class RoomDirectory {
public:
    virtual ~RoomDirectory() = default;
    // False when a room of that key exists already.
    virtual bool Add(const RoomSummary& room) = 0;
    virtual void Update(const RoomSummary& room) = 0;
    virtual void Remove(const std::string& region, const std::string& appVersion, const std::string& name) = 0;
    virtual bool Exists(const std::string& region, const std::string& appVersion, const std::string& name) const = 0;
    // Names of listed, open, not full rooms of that region and version.
    virtual void FindJoinable(const std::string& region, const std::string& appVersion,
        std::vector<std::string>& names) const = 0;
    virtual std::size_t Count() const = 0;
};

}  // namespace moorwake::netsvc
