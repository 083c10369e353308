// The match session's second half: characters on admission, the T-Rex's choice and the roles, item zones,
// deaths and departures to the end, and the start-over of a private room.
#include "game/match/GameNetworkMgr.h"

#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/character/CharHandler.h"
#include "game/match/Item.h"
#include "game/match/MatchRules.h"
#include "game/match/ObjectPooler.h"
#include "game/match/Probability.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"
#include "game/services/AdMgr.h"
#include "game/ui/text/DataText.h"

#include <algorithm>
#include <stdexcept>

namespace moorwake::game {

using netsvc::RpcTarget;

namespace {
// Carries a match from spawning to reset by keeping the play list, the humans and the T-Rex in
// step. DinoTimerComplete rebuilds both role lists from the play list, later deaths and departures
// remove from them, and an empty side leads to EndGame, where matchEnded lets a single end
// through. Spawn order, teleport points and final item zones are not sent: peers shuffle from a
// shared seed, sort by actor number and handle item calls in server order, so each reaches the
// same result alone. Changing any of these orders on one peer makes the scenes differ.
bool Contains(const PlayerList& list, int32_t actor) {
    return std::any_of(list.begin(), list.end(),
                       [&](const netsvc::Player& p) { return p.actorNumber == actor; });
}
// Returns whether the actor was in the list, which OnRemovePlayerInList uses to find out the role
// of a leaver.
bool Erase(PlayerList& list, int32_t actor) {
    return std::erase_if(list, [&](const netsvc::Player& p) { return p.actorNumber == actor; }) > 0;
}
engine::Quat RandomYaw(engine::Random& random) {
    // Draws whole degrees and converts them, since glm::angleAxis takes radians: 90 becomes about
    // 1.571.
    const float yaw = glm::radians(static_cast<float>(random.Range(0, 360)));
    return glm::angleAxis(yaw, engine::Vec3(0, 1, 0));
}
} // namespace

// Only a Spectator asks for a character, so a repeated call in a later state does nothing. The
// points are shuffled before the call goes out, so the order is ready when it returns to this
// peer.
void GameNetworkMgr::CreatePlayer() {
    if (localState != GameState::Spectator) return;
    ShuffleSpawnZone();
    Identity().Rpc("RPCCreatePlayer", RpcTarget::AllBufferedViaServer);
}

void GameNetworkMgr::ShuffleSpawnZone() {
    // Every peer orders the points alike from the room's seed; its own generator stays untouched.
    engine::Random shared(static_cast<uint32_t>(randSeed));
    spawnZoneRandList = spawnZoneList;
    const auto n = static_cast<int32_t>(spawnZoneRandList.size());
    for (int32_t i = 0; i < n; ++i) {
        // Swaps each place with itself or a later one, which makes every order possible. With 4
        // points, step 1 picks from places 1 to 3 and leaves place 0 as settled. The number and
        // order of draws must stay the same on all peers.
        const int32_t j = shared.Range(i, n);
        std::swap(spawnZoneRandList[static_cast<size_t>(i)], spawnZoneRandList[static_cast<size_t>(j)]);
    }
}

// Actor numbers are the same on every peer, while the order in which players were added may not
// be. Teleport points are handed out by position in the sorted list.
void GameNetworkMgr::ArrangePlayerList(PlayerList& list) {
    std::stable_sort(list.begin(), list.end(), [](const netsvc::Player& a, const netsvc::Player& b) {
        return a.actorNumber < b.actorNumber;
    });
}

// Rebuilds the lists from the characters that exist now. A player without a character is left out
// entirely; a dead one stays in the play list but gets no role, so it does not count as a
// survivor.
void GameNetworkMgr::FindCharObj() {
    GameHandler& gh = Lists();
    gh.playUserList.clear();
    gh.humanPlayerList.clear();
    gh.dinoPlayerList.clear();
    for (const auto& p : Net(world()).Room().players) {
        auto it = gh.CharCtrlDic.find(p.actorNumber);
        CharHandler* ch = it != gh.CharCtrlDic.end() ? it->second.Get() : nullptr;
        if (ch == nullptr) continue;
        gh.playUserList.push_back(p);
        if (!ch->isDeath) {
            if (ch->IsHuman()) {
                gh.humanPlayerList.push_back(p);
                profileIcons[p.actorNumber] = SpriteType::Icon_Profile_Human;
            } else {
                gh.dinoPlayerList.push_back(p);
                profileIcons[p.actorNumber] = SpriteType::Icon_Profile_Dino;
            }
        } else {
            profileIcons[p.actorNumber] = SpriteType::Icon_Profile_RIP;
        }
    }
    ArrangePlayerList(gh.playUserList);
    ArrangePlayerList(gh.humanPlayerList);
}

// Turns the choice into a running match on this peer: roles first, then positions, items and the
// clock. A peer that is still in None, Spectator or Ready was not admitted to this match and gives
// up its permission instead.
void GameNetworkMgr::DinoTimerComplete(int32_t actorNumber) {
    GameHandler& gh = Lists();
    if (localState == GameState::None || localState == GameState::Spectator ||
        localState == GameState::Ready) {
        gh.PermissionRevoke();
        return;
    }
    // Has to be reset before the checks below, or an immediate EndGame would be swallowed by the
    // flag of the previous match.
    matchEnded = false;
    SetGameState(GameState::InGame);
    gh.dinoPlayerList.clear();
    gh.humanPlayerList.clear();
    // The roles of the match before: a match that ends right here must not be rewarded by them.
    gh.dinoPlayerAttributeList.clear();
    gh.startHumanPlayerList.clear();
    auto& net = Net(world());
    // A peer without a character of its own takes itself off the play list so that it gets no
    // role. Both role lists are empty at this point, so the removal cannot end the match.
    if (!myCharCtrl) OnRemovePlayerInList(net.LocalActor());
    for (const auto& p : gh.playUserList) {
        if (p.actorNumber == actorNumber) {
            gh.dinoPlayerList.push_back(p);
            profileIcons[p.actorNumber] = SpriteType::Icon_Profile_Dino;
        } else {
            gh.humanPlayerList.push_back(p);
        }
    }
    OnDinoChosen.Invoke(actorNumber);
    // The T-Rex's list stays empty when the chosen actor has already left the play list, and the
    // humans' list when nobody else remains. Either way there is no match to play.
    if (gh.humanPlayerList.empty() || gh.dinoPlayerList.empty()) {
        EndGame(GameEndReason::player_left);
        return;
    }
    ArrangePlayerList(gh.playUserList);
    ArrangePlayerList(gh.humanPlayerList);
    if (actorNumber == net.LocalActor()) {
        // The chosen player's human is destroyed across the network before the T-Rex is created,
        // so the player never has two characters.
        if (CharHandler* human = myCharCtrl.Get()) net.Destroy(human->Identity().viewId);
        // The T-Rex takes teleport point 0; without such a point it appears at the origin.
        engine::Vec3 pos(0.0f);
        if (!teleportZoneList.empty()) {
            if (engine::GameObject* pt = teleportZoneList[0].Get()) pos = pt->transform().Position();
        }
        const engine::Quat rot = RandomYaw(world().Rand());
        engine::GameObject* obj =
            net.Instantiate(CharHandler::PREFAB_T_REX, {pos.x, pos.y, pos.z}, {rot.x, rot.y, rot.z, rot.w});
        CharHandler* dino = obj != nullptr ? obj->GetComponent<CharHandler>() : nullptr;
        myCharCtrl = dino != nullptr ? dino->SelfRef<CharHandler>() : engine::Ref<CharHandler>();
        gh.SetMyCharCtrl(dino);
    } else if (CharHandler* mine = myCharCtrl.Get()) {
        size_t k = 0;
        while (k < gh.humanPlayerList.size() && gh.humanPlayerList[k].actorNumber != net.LocalActor())
            ++k;
        // Point 0 belongs to the T-Rex, so humans start at 1. With actors 2, 5 and 9 and 5 as the
        // T-Rex, actor 2 goes to point 1 and actor 9 to point 2. A human beyond the last point
        // stays where it is.
        const size_t point = k + 1;
        if (point < teleportZoneList.size()) {
            if (engine::GameObject* pt = teleportZoneList[point].Get())
                mine->transform().SetPosition(pt->transform().Position());
        }
    }
    // One peer draws for all, or the items would multiply by the number of players. Four humans
    // get 7 foods and 4 active items.
    if (net.IsMasterClient()) {
        const size_t humans = gh.humanPlayerList.size();
        for (size_t i = 0; i < humans + 3; ++i)
            CreateItemToZone(ItemGroup::Food);
        for (size_t i = 0; i < humans; ++i)
            CreateItemToZone(ItemGroup::Active);
    }
    if (myCharCtrl) gh.SetDino();
    gh.StartTimer();
}

void GameNetworkMgr::CreateItemToZone(ItemGroup group) {
    static constexpr ItemType FOODS[] = {ItemType::Food_Apple, ItemType::Food_Meat, ItemType::Food_Ham};
    static constexpr ItemType ACTIVES[] = {ItemType::Bullet_Grenade, ItemType::Active_Potion_SteamPack,
                                           ItemType::Active_GPS};
    if (group != ItemGroup::Food && group != ItemGroup::Active) throw std::out_of_range("itemGroup");
    const bool food = group == ItemGroup::Food;
    const size_t zones = food ? foodZoneList.size() : potionZoneList.size();
    if (zones == 0) return;
    const ItemType* types = food ? FOODS : ACTIVES;
    DataPool& data = Services(world()).Data();
    std::vector<float> weights;
    for (int i = 0; i < 3; ++i) {
        float w = 0.0f;
        try {
            w = data.GetItemData(types[i], "dropProbability");
        } catch (const std::exception&) {
            w = 0.0f; // a table without the row weighs nothing; the last entry takes the rest
        }
        weights.push_back(w);
    }
    // Occupied zones are not excluded here; GenerateItemToZone moves the item when the drawn zone
    // is taken. The index travels as one byte, so only the first 256 zones can be addressed.
    const int32_t zone = world().Rand().Range(0, static_cast<int32_t>(zones));
    const size_t idx = Probability::GetRandIdx(world().Rand(), weights);
    // Going through the server gives all peers, the sender included, the same order of placements.
    // The fallback to a free zone depends on what was placed before, so a local shortcut for the
    // master would break it.
    Identity().Rpc(
        "RPCCreateItemToZone", RpcTarget::AllViaServer,
        {static_cast<uint8_t>(zone), static_cast<uint8_t>(group), static_cast<uint8_t>(types[idx])});
}

void GameNetworkMgr::GenerateItemToZone(uint8_t spawnIdx, int32_t itemGroupIdx, int32_t itemTypeIdx) {
    const bool food = itemGroupIdx == static_cast<int32_t>(ItemGroup::Food);
    auto& flags = food ? isHaveFoodItem : isHavePotionItem;
    auto& zones = food ? foodZoneList : potionZoneList;
    size_t zone = spawnIdx;
    // Falls back to the first free zone: with zones 0 and 2 taken, a draw of 2 lands in 1. When
    // all are taken the item is dropped.
    if (zone >= flags.size() || flags[zone]) {
        auto it = std::find(flags.begin(), flags.end(), false);
        if (it == flags.end()) return;
        zone = static_cast<size_t>(it - flags.begin());
    }
    ObjectPooler* pooler = objPooler.Get();
    engine::GameObject* zoneObj = zones[zone].Get();
    if (pooler == nullptr || zoneObj == nullptr) return;
    Item* item = pooler->GetItem(itemTypeIdx);
    if (item == nullptr) return;
    item->transform().SetParent(&zoneObj->transform(), false);
    item->transform().localPosition = engine::Vec3(0.0f);
    // Marked only once an item has really been obtained, so a failed fetch does not block the
    // zone.
    flags[zone] = true;
    item->spawnZoneIdx = static_cast<uint8_t>(zone);
    // Item::RemoveItem reads this flag to choose between freeing a zone and clearing a registry
    // entry, and Item::OnDisable resets it, so each placement has to set it again.
    item->isZoneItem = true;
    OnItemPlaced.Invoke(static_cast<uint8_t>(zone), food ? ItemGroup::Food : ItemGroup::Active,
                        static_cast<ItemType>(itemTypeIdx));
}

// Does nothing for an unknown or already free zone, so releasing twice is harmless. The zone is
// freed even if no item is found under it.
void GameNetworkMgr::RemoveItemByZone(uint8_t zone, ItemGroup group) {
    auto& flags = GetHaveItems(group);
    auto& zones = group == ItemGroup::Food ? foodZoneList : potionZoneList;
    if (zone >= flags.size() || !flags[zone]) return;
    Item* item = nullptr;
    if (engine::GameObject* z = zones[zone].Get()) item = z->GetComponentInChildren<Item>();
    flags[zone] = false;
    if (item != nullptr && objPooler) objPooler->RemoveItem(*item);
}

void GameNetworkMgr::ClearItemsOfLastMatch() {
    // A watcher has no end routine, so its items never cleared themselves at the reset; clear what is left,
    // or its zone flags would differ from everyone else's and the next spawns would land elsewhere.
    std::vector<Item*> left;
    for (engine::GameObject* obj : world().Objects()) {
        if (auto* item = obj->GetComponent<Item>(); item != nullptr && obj->ActiveInHierarchy())
            left.push_back(item);
    }
    // Runs after the search so that no item is removed while the world's objects are being walked.
    for (Item* item : left)
        item->RemoveItem();
    std::fill(isHaveFoodItem.begin(), isHaveFoodItem.end(), false);
    std::fill(isHavePotionItem.begin(), isHavePotionItem.end(), false);
    GameHandler& gh = Lists();
    gh.item_active_Dic.clear();
    gh.potionIdx = 0;
}

// A dead T-Rex ends the match at once. A dead human moves to the dead list, and the notice appears
// only if other humans are still alive.
void GameNetworkMgr::OnDeadPlayer(CharHandler& character, DeathType deathType) {
    GameHandler& gh = Lists();
    const int32_t actor = character.ownerActor;
    if (!character.IsHuman()) {
        EndGame(GameEndReason::human_win);
        return;
    }
    auto it = std::find_if(gh.playUserList.begin(), gh.playUserList.end(),
                           [&](const netsvc::Player& p) { return p.actorNumber == actor; });
    netsvc::Player player;
    // The play list is asked first, then the room, in case the player is no longer listed. If both
    // fail, the bare actor number is enough for the dead list, and the notice takes its name from
    // the character.
    if (it != gh.playUserList.end()) {
        player = *it;
    } else if (const netsvc::Player* p = FindRoomPlayer(actor)) {
        player = *p;
    } else {
        player.actorNumber = actor;
    }
    if (!Contains(gh.deadPlayerList, actor)) gh.deadPlayerList.push_back(player);
    profileIcons[actor] = SpriteType::Icon_Profile_RIP;
    Erase(gh.humanPlayerList, actor);
    if (gh.humanPlayerList.empty()) {
        EndGame(GameEndReason::dino_win);
        return;
    }
    const char* key =
        deathType == DeathType::Be_Hunted
            ? (world().Rand().Range(0, 2) == 0 ? "TOP_NOTICE_TXT_DEAD_DINO1" : "TOP_NOTICE_TXT_DEAD_DINO2")
            : "TOP_NOTICE_TXT_DEAD_HUNGRY";
    std::string nick = player.nickname.empty() ? character.nickname : player.nickname;
    gh.ShowNotice(DataText::GetTextValue(Services(world()).Data(), key, {nick}), 4.0f);
}

// A leaver who had already died is in the play list but in neither role list, so the departure
// does not end the match.
void GameNetworkMgr::OnRemovePlayerInList(int32_t actor) {
    GameHandler& gh = Lists();
    if (!Erase(gh.playUserList, actor)) return;
    if (Erase(gh.dinoPlayerList, actor)) {
        EndGame(GameEndReason::dino_left);
    } else if (Erase(gh.humanPlayerList, actor)) {
        if (gh.humanPlayerList.empty()) EndGame(GameEndReason::human_left);
    }
}

void GameNetworkMgr::EndGame(GameEndReason reason) {
    // Ends can race (the clock and a death, a leaver during the end): only the first one of a match counts.
    if (matchEnded) return;
    // Set before GameEnd runs, so an end raised from within it returns at the check above.
    matchEnded = true;
    CharHandler* mine = myCharCtrl.Get();
    // A watcher has no character, and the result is then worked out without a role.
    const bool isWin = EndIsWin(reason, mine != nullptr, mine != nullptr && mine->IsHuman());
    Lists().GameEnd(reason, isWin);
}

void GameNetworkMgr::OnGameEndAct() {
    GameHandler& gh = Lists();
    gh.deadPlayerList.clear();
    SetGameState(GameState::GameEnd);
    if (!IsMasterClient()) return;
    // Only the master tells the others, skipping itself and players who have left the room since.
    for (const auto& p : gh.playUserList) {
        if (p.actorNumber != Net(world()).LocalActor() && FindRoomPlayer(p.actorNumber) != nullptr) {
            Identity().RpcToPlayer("RPCGameEnd", p.actorNumber);
        }
    }
    // Drops the buffered RPCCreatePlayer calls, which would otherwise be replayed to someone who
    // joins after the end.
    Identity().RemoveBufferedCalls();
}

engine::Routine GameNetworkMgr::ResetProcess() {
    if (IsPublicRoom()) {
        co_await engine::WaitRealSeconds(15.0);
        if (AdMgr* ads = AdMgr::Instance(world())) ads->ShowInterstitialAds();
        co_return;
    }
    co_await engine::WaitRealSeconds(4.5);
    GameHandler& gh = Lists();
    gh.dinoPlayerList.clear();
    gh.humanPlayerList.clear();
    // The state may have changed during the wait; only a peer still in GameEnd starts over. The
    // role lists have been cleared by then in either case.
    if (localState != GameState::GameEnd) co_return;
    myCharCtrl.Reset();
    SetGameState(GameState::None);
    Net(world()).Client().SetKeepAliveInBackgroundMs(20000);
    if (IsMasterClient()) {
        // The master alone draws the number, from 0 to 9999, so that the whole room gets the same
        // one.
        Identity().Rpc("RPCResetComplete", RpcTarget::AllViaServer, {world().Rand().Range(0, 10000)});
    }
}

} // namespace moorwake::game
