// One room: its players in actor order, the master client, networked objects and the buffer replayed to
// joiners.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "netsvc/protocol/Messages.h"
#include "netsvc/server/MemoryCost.h"
#include "netsvc/server/Outcome.h"
#include "netsvc/server/Relay.h"
#include "netsvc/server/RoomDirectory.h"
#include "netsvc/server/ServerSettings.h"

namespace moorwake::netsvc {

struct RoomContext {
    Relay& relay;
    const ServerSettings& settings;
    int64_t nowMs;
    std::size_t workerRetainedBytes = 0; // all that the worker keeps for clients, this room included
};

struct JoiningPlayer {
    PeerId peer = 0;
    std::string nickname;
    std::string userId;
    std::string secret;    // what the peer's connection holds; it must match to take back a kept place
    Properties properties; // set before joining
};

class Room {
  public:
    Room(RoomSummary summary, bool publishUserId);

    const RoomSummary& Summary() const { return summary; }
    bool HasActivePlayers() const { return !activePeers.empty(); }
    bool IsEmpty() const { return players.empty(); }
    bool HasInactivePlayers() const { return players.size() > activePeers.size(); }
    int32_t MasterActor() const { return masterActor; }
    std::size_t BufferedCount() const { return buffer.size(); }
    // What the room keeps for its players, as the memory budgets count it.
    std::size_t RetainedBytes() const {
        return bufferBytes + playerBytes + objects.size() * memory_cost::OBJECT;
    }

    // Checks capacity and flags; a user with an inactive place takes it back even when the room is full or
    // closed, but only with the secret of the player who left it. Refuses a joiner the room could not be sent
    // to.
    Outcome CanJoin(const JoiningPlayer& joining) const;
    // After CanJoin: returns the actor number; sends the room to the joiner, replays the buffer, and tells
    // the others.
    int32_t Join(JoiningPlayer joining, RoomContext& context);
    void Leave(int32_t actor, bool keepInactive, RoomContext& context);
    // Inactive places whose time is up are removed as if the player had left for good.
    void ExpireInactive(RoomContext& context);

    Outcome SetMaster(int32_t sender, int32_t target, RoomContext& context);
    Outcome SetFlags(int32_t sender, const SetRoomFlagsRequest& request, RoomContext& context);
    Outcome SetProperties(int32_t sender, Properties properties, RoomContext& context);
    Outcome Call(int32_t sender, RpcRequest request, RoomContext& context);
    Outcome RemoveBuffered(int32_t sender, const RemoveBufferedRequest& request);
    Outcome Instantiate(int32_t sender, InstantiateRequest request, RoomContext& context);
    Outcome Destroy(int32_t sender, int32_t viewId, RoomContext& context);
    Outcome RelayState(int32_t sender, StateRequest request, RoomContext& context);

  private:
    struct Player {
        int32_t actor = 0;
        PeerId peer = 0;
        bool inactive = false;
        int64_t inactiveUntilMs = 0;
        std::string nickname;
        std::string userId;
        std::string secret; // never sent to anyone
        Properties properties;
        std::size_t buffered = 0;
        std::size_t objects = 0;
        std::size_t cost = 0; // this entry's share of playerBytes
    };
    struct NetObject {
        int32_t owner = 0;
    };
    struct Buffered {
        int32_t sender = 0;
        int32_t viewId = 0;
        bool instantiation = false;
        std::vector<uint8_t> bytes; // the relayed message as first sent, timestamp included
    };

    Player* Find(int32_t actor);
    // Whether more bytes fit the room's and the worker's memory budgets.
    bool Fits(std::size_t more, const RoomContext& context) const;
    void Reprice(Player& player);
    PlayerInfo InfoOf(const Player& player, bool withUserId) const;
    JoinedRoomEvent AnswerTo(int32_t actor, int64_t nowMs) const;
    bool AnswerFits(const JoiningPlayer& joining) const;
    bool OwnsView(int32_t actor, int32_t viewId) const;
    bool IsSceneView(int32_t viewId) const { return viewId > 0 && viewId < VIEW_ID_BLOCK; }
    void Store(int32_t sender, int32_t viewId, bool instantiation, std::span<const uint8_t> bytes);
    template <typename Match> void Purge(Match match);
    void RemoveForGood(int32_t actor, RoomContext& context);
    int32_t NextMasterAfter(int32_t actor) const;
    void RefreshPeers();
    std::span<const PeerId> OthersThan(PeerId peer);

    RoomSummary summary;
    bool publishUserId = false;
    int32_t nextActor = 1;
    int32_t masterActor = 0;
    std::vector<Player> players;     // actor order
    std::vector<PeerId> activePeers; // actor order
    std::vector<PeerId> scratchPeers;
    std::unordered_map<int32_t, NetObject> objects;
    std::deque<Buffered> buffer;
    std::size_t bufferBytes = 0;
    std::size_t playerBytes = 0;
};

} // namespace moorwake::netsvc
