// The Redis directory: every change is one script run by Redis; the heartbeat runs on a thread of its own.
#include "netsvc/redis/RedisRoomDirectory.h"

#include <charconv>

#include "netsvc/redis/RedisScripts.h"

namespace moorwake::netsvc {
namespace {

constexpr char SEPARATOR = '\x1f'; // names hold no control characters, so it cannot be forged

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == SEPARATOR) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

template <typename T> bool Number(const std::string& text, T& out) {
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), out);
    return fault == std::errc{} && end == text.data() + text.size();
}

// An entry as the scripts store it; none when it is not one (a foreign writer of the same keys).
std::optional<RoomSummary> ParseEntry(const std::string& name, const std::string& entry) {
    const auto p = Split(entry);
    RoomSummary room;
    unsigned port = 0, players = 0, capacity = 0;
    if (p.size() != 7 || !Number(p[2], port) || !Number(p[3], players) || !Number(p[4], capacity) ||
        port > 65535 || players > 255 || capacity > 255)
        return std::nullopt;
    room.name = name;
    room.host = p[1];
    room.port = static_cast<uint16_t>(port);
    room.playerCount = static_cast<uint8_t>(players);
    room.maxPlayers = static_cast<uint8_t>(capacity);
    room.isOpen = p[5] == "1";
    room.isVisible = p[6] == "1";
    return room;
}

} // namespace

RedisRoomDirectory::RedisRoomDirectory(RedisDirectoryOptions optionsIn)
    : options(std::move(optionsIn)), link(options.address, options.timeoutMs) {
    if (!options.log) options.log = [](const std::string&) {};
    Beat();
    heartbeat = std::thread([this] { Heartbeat(); });
}

RedisRoomDirectory::~RedisRoomDirectory() {
    {
        std::lock_guard lock(beatMutex);
        stopping = true;
    }
    beatWake.notify_all();
    heartbeat.join();
    // A server that stops on purpose leaves the listing at once rather than when its heartbeat runs out.
    std::string error;
    if (link.Up()) link.Command({"DEL", "mw:alive:" + options.serverId}, error);
}

void RedisRoomDirectory::Heartbeat() {
    std::unique_lock lock(beatMutex);
    while (!beatWake.wait_for(lock, std::chrono::milliseconds(options.heartbeatMs),
                              [this] { return stopping; })) {
        lock.unlock();
        Beat();
        lock.lock();
    }
}

void RedisRoomDirectory::Beat() {
    std::string error;
    if (!link.Up() && !link.Reconnect(error)) {
        Lost(error);
        return;
    }
    // SET ... GET answers the key's old value: nil when it had gone.
    const auto answer = link.Command(
        {"SET", "mw:alive:" + options.serverId, "1", "PX", std::to_string(options.heartbeatTtlMs), "GET"},
        error);
    if (!answer) {
        Lost(error);
        return;
    }
    if (!answer->nil) return;
    std::vector<std::vector<std::string>> puts;
    {
        std::lock_guard lock(ownMutex);
        for (const auto& [key, room] : own)
            puts.push_back(Put(room, "put"));
    }
    if (!puts.empty() && !link.Pipeline(puts, error)) {
        Lost(error);
        return;
    }
    if (reportedLost.exchange(false))
        options.log("Redis at " + options.address.Text() + " answers again; " + std::to_string(puts.size()) +
                    " rooms of this server are listed again");
}

void RedisRoomDirectory::Lost(const std::string& error) const {
    if (!reportedLost.exchange(true))
        options.log("Redis at " + options.address.Text() + " is out of reach (" + error +
                    "): rooms keep playing; matchmaking and joins by name see this server's rooms only");
}

std::optional<RedisReply> RedisRoomDirectory::Run(const std::vector<std::string>& args) const {
    if (!link.Up()) return std::nullopt; // the heartbeat reconnects; a worker never waits for it
    std::string error;
    auto reply = link.Command(args, error);
    if (!reply) Lost(error);
    return reply;
}

std::string RedisRoomDirectory::PoolKey(const std::string& region, const std::string& appVersion) const {
    return "mw:pool:" + region + SEPARATOR + appVersion;
}

std::string RedisRoomDirectory::Entry(const RoomSummary& room) const {
    std::string s = options.serverId;
    for (const std::string& part : {room.host, std::to_string(room.port), std::to_string(room.playerCount),
                                    std::to_string(room.maxPlayers), std::string(room.isOpen ? "1" : "0"),
                                    std::string(room.isVisible ? "1" : "0")})
        s.append(1, SEPARATOR).append(part);
    return s;
}

std::vector<std::string> RedisRoomDirectory::Put(const RoomSummary& room, const char* mode) const {
    return {"EVAL",      redis_scripts::PUT, "1", PoolKey(room.region, room.appVersion), room.name,
            Entry(room), options.serverId,   mode};
}

bool RedisRoomDirectory::Add(const RoomSummary& room) {
    if (!local.Add(room)) return false;
    const std::string key = PoolKey(room.region, room.appVersion) + SEPARATOR + room.name;
    if (const auto reply = Run(Put(room, "add")); reply && reply->integer == 0) {
        local.Remove(room.region, room.appVersion, room.name); // another server holds that name
        return false;
    }
    // Out of reach: the room is this server's alone until the heartbeat lists it.
    std::lock_guard lock(ownMutex);
    own[key] = room;
    return true;
}

void RedisRoomDirectory::Update(const RoomSummary& room) {
    const std::string key = PoolKey(room.region, room.appVersion) + SEPARATOR + room.name;
    {
        std::lock_guard lock(ownMutex);
        auto it = own.find(key);
        if (it == own.end()) return;
        // Written even when unchanged here: a random place taken in Redis for a player who never came is
        // given back this way.
        it->second = room;
    }
    local.Update(room);
    Run(Put(room, "put"));
}

void RedisRoomDirectory::Remove(const std::string& region, const std::string& appVersion,
                                const std::string& name) {
    {
        std::lock_guard lock(ownMutex);
        own.erase(PoolKey(region, appVersion) + SEPARATOR + name);
    }
    local.Remove(region, appVersion, name);
    Run({"EVAL", redis_scripts::REMOVE, "1", PoolKey(region, appVersion), name, options.serverId});
}

std::optional<uint16_t> RedisRoomDirectory::WorkerOf(const std::string& region, const std::string& appVersion,
                                                     const std::string& name) const {
    const auto location = Locate(region, appVersion, name);
    if (!location) return std::nullopt;
    return location->port;
}

std::optional<RoomLocation> RedisRoomDirectory::Locate(const std::string& region,
                                                       const std::string& appVersion,
                                                       const std::string& name) const {
    const auto reply = Run({"EVAL", redis_scripts::LOCATE, "1", PoolKey(region, appVersion), name});
    if (!reply) {
        const auto port = local.WorkerOf(region, appVersion, name);
        if (!port) return std::nullopt;
        std::lock_guard lock(ownMutex);
        const auto it = own.find(PoolKey(region, appVersion) + SEPARATOR + name);
        return RoomLocation{name, *port, it != own.end() ? it->second.host : std::string()};
    }
    if (reply->nil) return std::nullopt;
    const auto room = ParseEntry(name, reply->text);
    if (!room) return std::nullopt;
    return RoomLocation{name, room->port, room->host};
}

std::optional<RandomPlace> RedisRoomDirectory::TakeRandomPlace(const std::string& region,
                                                               const std::string& appVersion,
                                                               const std::optional<RoomSummary>& fresh) {
    std::optional<RoomSummary> added;
    if (fresh) {
        added = *fresh;
        added->region = region;
        added->appVersion = appVersion;
        added->playerCount = 1;
    }
    const auto reply = Run({"EVAL", redis_scripts::TAKE_RANDOM_PLACE, "1", PoolKey(region, appVersion),
                            added ? added->name : std::string(), added ? Entry(*added) : std::string()});
    std::optional<RandomPlace> place;
    if (!reply) {
        // Out of reach: this server's own rooms, or a new one of its own.
        place = local.TakeRandomPlace(region, appVersion, fresh);
    } else if (reply->items.size() == 3 && reply->items[0] && reply->items[1]) {
        const auto room = ParseEntry(*reply->items[0], *reply->items[1]);
        if (!room) return std::nullopt;
        place = RandomPlace{{room->name, room->port, room->host}, reply->items[2] == std::string("1")};
        if (place->created) local.Add(*added);
    }
    if (place && place->created) {
        std::lock_guard lock(ownMutex);
        own[PoolKey(region, appVersion) + SEPARATOR + added->name] = *added;
    }
    return place;
}

void RedisRoomDirectory::FindJoinable(const std::string& region, const std::string& appVersion,
                                      std::vector<RoomLocation>& rooms) const {
    const auto reply = Run({"EVAL", redis_scripts::LIST, "1", PoolKey(region, appVersion)});
    if (!reply) {
        local.FindJoinable(region, appVersion, rooms);
        return;
    }
    rooms.clear();
    for (std::size_t i = 0; i + 1 < reply->items.size(); i += 2) {
        if (!reply->items[i] || !reply->items[i + 1]) continue;
        const auto room = ParseEntry(*reply->items[i], *reply->items[i + 1]);
        if (room && room->isVisible && room->isOpen && room->playerCount < room->maxPlayers)
            rooms.push_back({room->name, room->port, room->host});
    }
}

} // namespace moorwake::netsvc
