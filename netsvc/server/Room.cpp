// One room's rules: who may do what, and the order in which every peer hears of it.
#include "netsvc/server/Room.h"

#include <algorithm>
#include <limits>

#include "netsvc/protocol/MessageSize.h"
#include "netsvc/server/PlayerSecret.h"
#include "netsvc/server/RoomJoinAnswer.h"

namespace moorwake::netsvc {
namespace {

// Actor numbers are never reused in a room, and each owns a block of view ids that must fit an int32.
constexpr int32_t MAX_ACTOR = std::numeric_limits<int32_t>::max() / VIEW_ID_BLOCK - 1;

} // namespace

// A room starts with no players and master 0, meaning none; the first Join hands out actor 1 and
// makes it master.
Room::Room(RoomSummary summary, bool publishUserId)
    : summary(std::move(summary)), publishUserId(publishUserId) {}

// Binary search, which relies on players staying in ascending actor order. Returns null for an
// actor without a place, and finds inactive ones too, so callers that need a connected player
// check the flag. The pointer goes stale once players grows or shrinks.
Room::Player* Room::Find(int32_t actor) {
    auto it = std::lower_bound(players.begin(), players.end(), actor,
                               [](const Player& p, int32_t a) { return p.actor < a; });
    return it != players.end() && it->actor == actor ? &*it : nullptr;
}

bool Room::Fits(std::size_t more, const RoomContext& context) const {
    // The worker's total already counts this room, so the same addition is tested against both
    // budgets separately.
    return RetainedBytes() + more <= context.settings.roomBudgetBytes &&
           context.workerRetainedBytes + more <= context.settings.workerBudgetBytes;
}

// Takes the old cost out of the total before adding the new one, so it must follow every change to
// a nickname, user id or properties. With a total of 1000 and an entry going from 300 to 340, the
// total becomes 1040; a fresh entry starts at cost 0 and adds its whole price.
void Room::Reprice(Player& player) {
    playerBytes -= player.cost;
    player.cost = memory_cost::PLAYER + memory_cost::Text(player.nickname) +
                  memory_cost::Text(player.userId) + memory_cost::Of(player.properties);
    playerBytes += player.cost;
}

// An empty user id in the record means it is withheld. The secret has no field here and so stays
// in the room.
PlayerInfo Room::InfoOf(const Player& player, bool withUserId) const {
    return PlayerInfo{player.actor, player.nickname, withUserId ? player.userId : std::string{},
                      player.inactive, player.properties};
}

bool Room::OwnsView(int32_t actor, int32_t viewId) const {
    // Scene views have no entry in objects: they belong to whoever is master now and change hands
    // with that role.
    if (IsSceneView(viewId)) return actor == masterActor;
    auto it = objects.find(viewId);
    return it != objects.end() && it->second.owner == actor;
}

// Rebuilds what is derived from players, so it must run after a place is added, removed, left or
// taken back. Until then broadcasts would miss a joiner or still address a leaver.
void Room::RefreshPeers() {
    activePeers.clear();
    for (const Player& p : players)
        if (!p.inactive) activePeers.push_back(p.peer);
    // Counts inactive places as well, and stops at 255 because a count of 256 would wrap to 0 in
    // the summary's single byte.
    summary.playerCount = static_cast<uint8_t>(std::min<std::size_t>(players.size(), 255));
}

// The result points into scratchPeers and holds only until the next call, so it is meant to be
// passed straight to a send.
std::span<const PeerId> Room::OthersThan(PeerId peer) {
    scratchPeers.clear();
    for (PeerId p : activePeers)
        if (p != peer) scratchPeers.push_back(p);
    return scratchPeers;
}

// Decides without changing anything. A match on user id settles the answer inside the loop, so a
// returning player never reaches the closed and full checks below. A joiner with an empty user id
// can't be matched to a kept place and is treated as new.
Outcome Room::CanJoin(const JoiningPlayer& joining) const {
    if (!joining.userId.empty()) {
        for (const Player& p : players)
            if (p.userId == joining.userId) {
                // An active place is never taken over, not even with the right secret.
                if (!p.inactive)
                    return Outcome::Refused(error_code::INVALID_OPERATION,
                                            "this user is in the room already");
                if (!SecretsMatch(p.secret, joining.secret))
                    return Outcome::Refused(error_code::PLACE_SECRET_MISMATCH,
                                            "this place is kept for the player who left it");
                return AnswerFits(joining)
                           ? Outcome::Ok()
                           : Outcome::Refused(error_code::LIMIT_EXCEEDED, "the room is too large");
            }
    }
    if (!summary.isOpen) return Outcome::Refused(error_code::ROOM_CLOSED, "the room is closed");
    // Kept places count toward the maximum: with 4 places, 3 active players and 1 inactive one
    // leave no room for a newcomer. Running out of actor numbers is reported the same way, as
    // numbers are not reused.
    if (players.size() >= summary.maxPlayers || nextActor > MAX_ACTOR)
        return Outcome::Refused(error_code::ROOM_FULL, "the room is full");
    if (!AnswerFits(joining)) return Outcome::Refused(error_code::LIMIT_EXCEEDED, "the room is too large");
    return Outcome::Ok();
}

// The player list is left empty: AnswerFits needs only the header's size, and Join fills the list
// in itself.
JoinedRoomEvent Room::AnswerTo(int32_t actor, int64_t nowMs) const {
    return JoinedRoomEvent{summary.name,
                           summary.maxPlayers,
                           summary.isOpen,
                           summary.isVisible,
                           publishUserId,
                           actor,
                           masterActor,
                           nowMs,
                           {}};
}

// Each record must fit a piece of the join answer on its own. With sound settings it always does
// (LargestServerMessageBytes), so this only turns away joiners of rooms that settings let grow past it.
bool Room::AnswerFits(const JoiningPlayer& joining) const {
    JoinedRoomEvent header = AnswerTo(MAX_ACTOR, std::numeric_limits<int64_t>::max());
    header.masterActor = MAX_ACTOR; // the numbers at their widest: the check holds whoever joins and when
    const std::size_t budget = JoinAnswerRecordBudget(header);
    // Measured with the user id, the largest a record can be.
    if (EncodedSize(PlayerInfo{MAX_ACTOR, joining.nickname, joining.userId, false, joining.properties}) >
        budget)
        return false;
    // The players already here are measured again because their nicknames and properties may have
    // changed since they joined, and the newcomer must be sent all of them.
    return std::all_of(players.begin(), players.end(),
                       [&](const Player& p) { return EncodedSize(InfoOf(p, true)) <= budget; });
}

// Seats the player first, then settles the master and the peer list, and only then sends, so that
// the answer shows the room with the joiner in it. The joiner gets the answer before the replayed
// buffer, and the others are told last.
int32_t Room::Join(JoiningPlayer joining, RoomContext& context) {
    Player* player = nullptr;
    if (!joining.userId.empty()) {
        // The secret is compared again here, so a kept place is handed over only on a match;
        // otherwise the joiner gets a fresh one.
        for (Player& p : players)
            if (p.inactive && p.userId == joining.userId && SecretsMatch(p.secret, joining.secret))
                player = &p;
    }
    if (player != nullptr) {
        // Only the connection and nickname are renewed. The actor number, properties, objects and
        // buffered calls are those kept with the place, and the properties the joiner brought are
        // not used.
        player->inactive = false;
        player->peer = joining.peer;
        player->nickname = std::move(joining.nickname);
        Reprice(*player);
    } else {
        Player fresh;
        // The number is spent for good: if actor 3 leaves for good, the next newcomer still gets
        // 4, so its view ids can't clash with older ones.
        fresh.actor = nextActor++;
        fresh.peer = joining.peer;
        fresh.nickname = std::move(joining.nickname);
        fresh.userId = std::move(joining.userId);
        fresh.secret = std::move(joining.secret);
        fresh.properties = std::move(joining.properties);
        players.push_back(std::move(fresh)); // actors only grow, so the order holds
        player = &players.back();
        Reprice(*player);
    }
    const int32_t actor = player->actor;
    // The joiner becomes master only if no active player holds the role, as when everyone else is
    // inactive. A returning former master does not get it back from a successor.
    if (masterActor == 0 || Find(masterActor) == nullptr || Find(masterActor)->inactive) masterActor = actor;
    RefreshPeers();

    JoinedRoomEvent joined = AnswerTo(actor, context.nowMs);
    // The joiner is listed too, and sees its own user id even where the room does not publish the
    // others'.
    for (const Player& p : players)
        joined.players.push_back(InfoOf(p, publishUserId || p.actor == actor));
    SendJoinAnswer(context.relay, joining.peer, std::move(joined));
    // Replayed in the order stored, so an object's instantiation reaches the joiner before later
    // calls on it.
    for (const Buffered& entry : buffer)
        context.relay.BytesToPeer(joining.peer, entry.bytes);

    const Player* self = Find(actor);
    // A returning player is announced with the same event as a new one, under its old actor
    // number.
    context.relay.ToPeers(OthersThan(joining.peer), PlayerJoinedEvent{InfoOf(*self, publishUserId)});
    return actor;
}

// Takes the next higher active actor, else wraps to the lowest. With 1, 3 and 5 active, 3 hands
// over to 5 and 5 to 1. Returns 0 when nobody else is active.
int32_t Room::NextMasterAfter(int32_t actor) const {
    for (const Player& p : players)
        if (!p.inactive && p.actor > actor) return p.actor;
    for (const Player& p : players)
        if (!p.inactive && p.actor != actor) return p.actor;
    return 0;
}

void Room::Leave(int32_t actor, bool keepInactive, RoomContext& context) {
    Player* player = Find(actor);
    // A second leave for the same place does nothing, so its expiry time is not pushed back.
    if (player == nullptr || player->inactive) return;
    PlayerLeftEvent left;
    left.actor = actor;
    if (masterActor == actor) {
        // The leaver is still marked active at this point; NextMasterAfter skips it by number. The
        // result may be 0, which leaves the room without a master until someone joins.
        masterActor = NextMasterAfter(actor);
        left.newMasterActor = masterActor;
    }
    if (keepInactive && context.settings.inactiveKeepMs > 0) {
        player->inactive = true;
        // Leaving at 10000 with a keep time of 60000 holds the place until 70000. Objects and
        // buffered calls stay in the room meanwhile.
        player->inactiveUntilMs = context.nowMs + context.settings.inactiveKeepMs;
        player->peer = 0;
        RefreshPeers();
        left.inactive = true;
        context.relay.ToPeers(activePeers, left);
        return;
    }
    player->peer = 0;
    player->inactive = true;
    // The leaver must be out of activePeers before RemoveForGood broadcasts, or the destroy events
    // would go to its cleared peer 0.
    RefreshPeers();
    // Peers hear that the objects are gone before they hear that their owner left.
    RemoveForGood(actor, context);
    context.relay.ToPeers(activePeers, left);
}

void Room::RemoveForGood(int32_t actor, RoomContext& context) {
    // Its objects vanish everywhere and its buffered calls are no longer replayed.
    std::vector<int32_t> owned;
    // Ids are gathered first because erasing from the map while walking it would invalidate the
    // iterator in use.
    for (const auto& [viewId, object] : objects)
        if (object.owner == actor) owned.push_back(viewId);
    // The binary search in the purge below needs sorted ids; it also gives the destroy events a
    // fixed order, which the unordered map would not.
    std::sort(owned.begin(), owned.end());
    for (int32_t viewId : owned) {
        objects.erase(viewId);
        context.relay.ToPeers(activePeers, DestroyedEvent{viewId, context.nowMs});
    }
    // Calls by other players on the vanished objects go too, or later joiners would be sent calls
    // for views they never got.
    Purge([&](const Buffered& b) {
        return b.sender == actor || std::binary_search(owned.begin(), owned.end(), b.viewId);
    });
    // The cost must be subtracted while the entry still exists; after the erase its share of
    // playerBytes would be lost track of.
    if (const Player* gone = Find(actor)) playerBytes -= gone->cost;
    players.erase(
        std::remove_if(players.begin(), players.end(), [actor](const Player& p) { return p.actor == actor; }),
        players.end());
    RefreshPeers();
}

void Room::ExpireInactive(RoomContext& context) {
    // Actors are collected by number first, since RemoveForGood erases from players and would
    // break a loop over it.
    std::vector<int32_t> expired;
    for (const Player& p : players)
        if (p.inactive && p.inactiveUntilMs <= context.nowMs) expired.push_back(p.actor);
    for (int32_t actor : expired) {
        RemoveForGood(actor, context);
        // No new master is named: an inactive player never holds the role, as Leave passes it on
        // at once and SetMaster refuses inactive targets.
        context.relay.ToPeers(activePeers, PlayerLeftEvent{actor, false, 0});
    }
}

// Match runs over the buffer twice, once to settle the counts and once to erase, so it must give
// the same answer both times.
template <typename Match> void Room::Purge(Match match) {
    for (const Buffered& b : buffer)
        if (match(b)) {
            // Gives the sender back its allowance under maxBufferedPerPlayer, whoever asked for
            // the removal.
            if (Player* p = Find(b.sender)) --p->buffered;
            bufferBytes -= memory_cost::Buffered(b.bytes.size());
        }
    buffer.erase(std::remove_if(buffer.begin(), buffer.end(), match), buffer.end());
}

// Copies the bytes, since the span passed in usually points at the relay's scratch, which the next
// Encode overwrites. Limits and budgets are the caller's to check beforehand. Instantiations count
// toward the sender's buffered number as calls do.
void Room::Store(int32_t sender, int32_t viewId, bool instantiation, std::span<const uint8_t> bytes) {
    buffer.push_back(Buffered{sender, viewId, instantiation, {bytes.begin(), bytes.end()}});
    bufferBytes += memory_cost::Buffered(bytes.size());
    if (Player* p = Find(sender)) ++p->buffered;
}

Outcome Room::SetMaster(int32_t sender, int32_t target, RoomContext& context) {
    if (sender != masterActor)
        return Outcome::Refused(error_code::NOT_MASTER_CLIENT, "only the master client may do this");
    const Player* player = Find(target);
    if (player == nullptr || player->inactive)
        return Outcome::Refused(error_code::INVALID_ARGUMENT, "no such player");
    // Naming the current master again succeeds without an event.
    if (target == masterActor) return Outcome::Ok();
    masterActor = target;
    context.relay.ToPeers(activePeers, MasterChangedEvent{target});
    return Outcome::Ok();
}

Outcome Room::SetFlags(int32_t sender, const SetRoomFlagsRequest& request, RoomContext& context) {
    if (sender != masterActor)
        return Outcome::Refused(error_code::NOT_MASTER_CLIENT, "only the master client may do this");
    // Only flags named in the mask change, but the event carries both, so peers always get the
    // full state.
    if ((request.mask & SetRoomFlagsRequest::OPEN) != 0) summary.isOpen = request.isOpen;
    if ((request.mask & SetRoomFlagsRequest::VISIBLE) != 0) summary.isVisible = request.isVisible;
    context.relay.ToPeers(activePeers, RoomFlagsEvent{summary.isOpen, summary.isVisible});
    return Outcome::Ok();
}

Outcome Room::SetProperties(int32_t sender, Properties properties, RoomContext& context) {
    Player* player = Find(sender);
    if (player == nullptr) return Outcome::Quiet();
    // Only new keys count against the limit: a player with 8 properties who sends 3, of which 2
    // are new, would hold 10.
    std::size_t added = 0;
    for (const auto& [key, value] : properties)
        if (!player->properties.contains(key)) ++added;
    if (player->properties.size() + added > context.settings.maxPropertiesPerPlayer)
        return Outcome::Refused(error_code::LIMIT_EXCEEDED, "too many player properties");
    // Merging into a copy leaves the kept properties untouched if the budget check refuses the
    // change.
    Properties merged = player->properties;
    for (const auto& [key, value] : properties)
        merged[key] = value;
    const std::size_t before = memory_cost::Of(player->properties);
    const std::size_t after = memory_cost::Of(merged);
    // A change that shrinks the properties or keeps their cost passes even when the budget is
    // spent.
    if (after > before && !Fits(after - before, context))
        return Outcome::Refused(error_code::BUDGET_EXCEEDED, "the memory budget is spent");
    player->properties = std::move(merged);
    Reprice(*player);
    // Everyone, the sender included, applies the change in server order.
    context.relay.ToPeers(activePeers, PropertiesEvent{sender, std::move(properties)});
    return Outcome::Ok();
}

Outcome Room::Call(int32_t sender, RpcRequest request, RoomContext& context) {
    Player* player = Find(sender);
    if (player == nullptr) return Outcome::Quiet();
    if (!IsSceneView(request.viewId) && !objects.contains(request.viewId))
        return Outcome::Quiet(); // the object is gone; its calls go with it
    const bool buffered = request.target == RpcTarget::AllBuffered ||
                          request.target == RpcTarget::OthersBuffered ||
                          request.target == RpcTarget::AllBufferedViaServer;
    // Both counts are checked before the request's parts are moved out and before anything is
    // sent.
    if (buffered && (buffer.size() >= context.settings.maxBufferedPerRoom ||
                     player->buffered >= context.settings.maxBufferedPerPlayer))
        return Outcome::Refused(error_code::LIMIT_EXCEEDED, "too many buffered calls");

    const PeerId self = player->peer;
    const auto target = request.target;
    const int32_t targetActor = request.targetActor;
    const int32_t viewId = request.viewId;
    // These bytes live in the relay's scratch: nothing may be encoded between here and Store, or
    // peers and buffer would get another message.
    auto bytes = context.relay.Encode(
        RpcEvent{sender, context.nowMs, viewId, std::move(request.operation), std::move(request.args)});
    // The size is known only after encoding. Refusing here, before any send, keeps a call from
    // reaching present players while later joiners miss it.
    if (buffered && !Fits(memory_cost::Buffered(bytes.size()), context))
        return Outcome::Refused(error_code::BUDGET_EXCEEDED, "the memory budget is spent");
    switch (target) {
    case RpcTarget::All:
    case RpcTarget::Others:
    case RpcTarget::AllBuffered:
    case RpcTarget::OthersBuffered:
        // The sender is left out for All as well as Others; the server sends the call back only
        // for the ViaServer targets.
        context.relay.BytesToPeers(OthersThan(self), bytes, Delivery::Reliable);
        break;
    case RpcTarget::AllViaServer:
    case RpcTarget::AllBufferedViaServer:
        // The sender gets its own call back, in the same order relative to other relayed calls as
        // everyone else.
        context.relay.BytesToPeers(activePeers, bytes, Delivery::Reliable);
        break;
    case RpcTarget::MasterClient:
        // With no active master the call is dropped, and the sender still gets Ok. The same holds
        // for an absent target player below.
        if (const Player* master = Find(masterActor); master != nullptr && !master->inactive)
            context.relay.BytesToPeer(master->peer, bytes);
        break;
    case RpcTarget::Player:
        if (const Player* to = Find(targetActor); to != nullptr && !to->inactive)
            context.relay.BytesToPeer(to->peer, bytes);
        break;
    }
    if (buffered) Store(sender, viewId, false, bytes);
    return Outcome::Ok();
}

// The master may clear anything; others only calls on views they own or calls they sent.
// Instantiations stay in both cases, so joiners still receive the objects, which only Destroy or
// their owner's removal takes out.
Outcome Room::RemoveBuffered(int32_t sender, const RemoveBufferedRequest& request) {
    const bool isMaster = sender == masterActor;
    if (request.kind == RemoveBufferedRequest::Kind::View) {
        if (!isMaster && !OwnsView(sender, request.id))
            return Outcome::Refused(error_code::INVALID_OPERATION, "not the owner of this view");
        Purge([&](const Buffered& b) { return !b.instantiation && b.viewId == request.id; });
    } else {
        if (!isMaster && request.id != sender)
            return Outcome::Refused(error_code::NOT_MASTER_CLIENT, "only the master client may do this");
        Purge([&](const Buffered& b) { return !b.instantiation && b.sender == request.id; });
    }
    return Outcome::Ok();
}

Outcome Room::Instantiate(int32_t sender, InstantiateRequest request, RoomContext& context) {
    Player* player = Find(sender);
    if (player == nullptr) return Outcome::Quiet();
    // Widened to 64 bits before multiplying. Actor 3 may use the ids strictly between 3 and 4
    // times VIEW_ID_BLOCK; the block's first number is refused, and block 0 is left to scene
    // views.
    const int64_t first = static_cast<int64_t>(sender) * VIEW_ID_BLOCK;
    if (request.viewId <= first || request.viewId >= first + VIEW_ID_BLOCK)
        return Outcome::Violation("view id outside the sender's block");
    if (objects.contains(request.viewId)) return Outcome::Violation("view id in use");
    if (request.prefab.empty()) return Outcome::Violation("empty prefab name");
    if (player->objects >= context.settings.maxObjectsPerPlayer)
        return Outcome::Refused(error_code::LIMIT_EXCEEDED, "too many objects");
    // Every instantiation is buffered, so a full buffer refuses new objects outright.
    if (buffer.size() >= context.settings.maxBufferedPerRoom)
        return Outcome::Refused(error_code::LIMIT_EXCEEDED, "the room's buffer is full");
    const int32_t viewId = request.viewId;
    auto bytes =
        context.relay.Encode(InstantiatedEvent{sender, context.nowMs, viewId, std::move(request.prefab),
                                               request.position, request.rotation, std::move(request.data)});
    // The object's own entry is priced together with its buffered message, as both are kept.
    if (!Fits(memory_cost::Buffered(bytes.size()) + memory_cost::OBJECT, context))
        return Outcome::Refused(error_code::BUDGET_EXCEEDED, "the memory budget is spent");
    // State changes only after the last refusal, so a refused request leaves no object behind.
    objects.emplace(viewId, NetObject{sender});
    ++player->objects;
    context.relay.BytesToPeers(OthersThan(player->peer), bytes, Delivery::Reliable);
    Store(sender, viewId, true, bytes);
    return Outcome::Ok();
}

Outcome Room::Destroy(int32_t sender, int32_t viewId, RoomContext& context) {
    Player* player = Find(sender);
    if (player == nullptr) return Outcome::Quiet();
    auto it = objects.find(viewId);
    if (it == objects.end()) return Outcome::Quiet();
    // Being master gives no right here: only the owner may destroy an object.
    if (it->second.owner != sender) return Outcome::Violation("destroy of an object the sender does not own");
    objects.erase(it);
    --player->objects;
    // Drops the instantiation along with every call on the view, whoever sent it, so joiners never
    // hear of the object.
    Purge([viewId](const Buffered& b) { return b.viewId == viewId; });
    context.relay.ToPeers(OthersThan(player->peer), DestroyedEvent{viewId, context.nowMs});
    return Outcome::Ok();
}

// States are passed on and never buffered, so they need no budget check, and a joiner sees only
// those sent after it came.
Outcome Room::RelayState(int32_t sender, StateRequest request, RoomContext& context) {
    Player* player = Find(sender);
    if (player == nullptr) return Outcome::Quiet();
    // A state for an object that was just destroyed may still be on its way: dropped, not a fault.
    if (!IsSceneView(request.viewId) && !objects.contains(request.viewId)) return Outcome::Quiet();
    // Reached only for scene views and existing objects, so a failure here means the view belongs
    // to someone else.
    if (!OwnsView(sender, request.viewId))
        return Outcome::Violation("state for an object the sender does not own");
    context.relay.ToPeers(
        OthersThan(player->peer),
        StateEvent{sender, context.nowMs, request.viewId, request.sequence, std::move(request.data)},
        Delivery::Unreliable);
    return Outcome::Ok();
}

} // namespace moorwake::netsvc
