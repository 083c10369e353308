// Filler seats, characters, brains and the hand-over to a new master.
#include "game/match/Fillers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/CharHandler.h"
#include "game/match/FillerBrain.h"
#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"

#include <glm/trigonometric.hpp>

namespace moorwake::game {

namespace {
bool IsBeforeTheMatch(GameState s) {
    return s == GameState::Ready || s == GameState::WaitingTimer;
}
} // namespace

void Fillers::Setup(Scene scene) {
    gameHandler = std::move(scene.gameHandler);
    mgr = std::move(scene.mgr);
    net = scene.net;
}

NetworkIdentity& Fillers::Identity() const {
    return *gameObject().GetComponent<NetworkIdentity>();
}

int32_t Fillers::SeatTarget() const {
    if (practice) return PRACTICE_SEATS;
    return net->Room().isVisible ? Rules().Settings().minPlayerCnt : 0;
}

void Fillers::Awake() {
    if (net == nullptr || !gameHandler || !mgr) throw std::logic_error("Fillers needs its scene handed in");
    const auto* asked = world().FindService<PracticeRequest>();
    practice = asked != nullptr && asked->requested && net->InRoom() && !net->Room().isVisible;
    Identity().On<SeatFillerCall>([this](const SeatFillerCall& c, const CallContext& ctx) {
        if (ctx.senderActor == net->LocalActor() && callsInFlight > 0) --callsInFlight;
        OnSeatCall(c);
    });
    subs.push_back(net->OnMasterClientSwitched.Subscribe(
        [this](const netsvc::Player& p) { OnMasterSwitched(p.isLocal); }));
}

void Fillers::Start() {
    subs.push_back(mgr->OnDinoChosen.Subscribe([this](int32_t seat) { OnDinoChosen(seat); }));
    subs.push_back(Rules().OnGameEnd.Subscribe([this] {
        heldAfterMatch = practice;
        StartRoutine(ClearAfterEnd());
    }));
}

void Fillers::OnDestroy() {
    subs.clear();
    brains.clear();
}

void Fillers::OnSeatCall(const SeatFillerCall& call) {
    const netsvc::Player filler = FillerPlayer(call.fillerId, call.nickname);
    const bool changed = Rules().Apply(
        [&](MatchState& s) { return call.seated ? SeatFiller(s, filler) : UnseatFiller(s, call.fillerId); });
    if (!changed) return;
    if (call.seated) lastSeen.erase(call.fillerId);
    if (!net->IsMasterClient()) return;
    // The seats changed as every peer sees them now: the start checks count them.
    if (net->Room().isVisible) {
        mgr->CheckStartGame();
    } else {
        mgr->CheckStartBtn();
    }
}

void Fillers::FixedUpdate() {
    Remember();
    if (!net->InRoom() || !net->IsMasterClient()) return;
    StepMaster();
}

void Fillers::Remember() {
    for (const auto& f : Rules().State().fillerList) {
        const CharHandler* ch = Rules().CharOf(f.actorNumber);
        if (ch == nullptr) continue;
        lastSeen[f.actorNumber] = {ch->Position(), ch->transform().Rotation(), ch->Hp(), ch->IsHuman(),
                                   ch->IsDeath()};
    }
}

void Fillers::StepMaster() {
    StepSeats();
    RemoveStrayCharacters();
    const MatchState& s = Rules().State();
    const bool running = s.announcedPhase == GameState::InGame && !s.matchEnded;
    const bool before = IsBeforeTheMatch(mgr->GetGameState()) || s.announcedPhase == GameState::DinoTimer;
    for (const auto& f : std::vector<netsvc::Player>(s.fillerList)) {
        if (Rules().CharOf(f.actorNumber) != nullptr) continue;
        auto seen = lastSeen.find(f.actorNumber);
        if (running && seen != lastSeen.end() && !seen->second.isDead) {
            // Its character left with the old master: it carries on where every peer last saw it.
            Create(f, seen->second.isHuman, seen->second);
        } else if (before && !running) {
            Create(f, true, std::nullopt);
        }
    }
    Drive();
}

void Fillers::StepSeats() {
    const GameState local = mgr->GetGameState();
    if (!IsBeforeTheMatch(local) || Rules().MyChar() == nullptr) {
        shortSinceMs.reset();
        startAsked = false;
        return;
    }
    const auto people = static_cast<int32_t>(net->Room().PlayerCount());
    const int32_t target = SeatTarget();
    const int64_t now = Rules().NowMs();
    if (people >= target) {
        shortSinceMs.reset();
    } else if (!shortSinceMs) {
        shortSinceMs = now;
    }
    const bool waited = practice || (shortSinceMs && now - *shortSinceMs >=
                                                         int64_t{Rules().Settings().fillerWaitTime} * 1000);
    const int32_t wanted = FillersWanted(people, target, waited);
    const MatchState& s = Rules().State();
    const auto seated = static_cast<int32_t>(s.fillerList.size());
    if (callsInFlight == 0 && seated < wanted) {
        if (const auto id = FreeFillerId(s)) {
            ++callsInFlight;
            Identity().Send(SeatFillerCall{*id, FillerNickname(world().Rand().Range(0, 10000)), true});
        }
    } else if (callsInFlight == 0 && seated > wanted) {
        // A person came: the last filler seated gives its seat up.
        const netsvc::Player& last = s.fillerList.back();
        ++callsInFlight;
        Identity().Send(SeatFillerCall{last.actorNumber, last.nickname, false});
    }
    // A practice match starts on its own once every filler stands in the scene (once: the start call is on
    // its way until this peer's state moves on).
    if (local != GameState::Ready) startAsked = false;
    if (practice && !heldAfterMatch && !startAsked && local == GameState::Ready && callsInFlight == 0 &&
        seated == wanted && seated > 0) {
        bool allThere = true;
        for (const auto& f : s.fillerList)
            allThere = allThere && Rules().CharOf(f.actorNumber) != nullptr;
        if (allThere && mgr->CheckStartBtn()) {
            startAsked = true;
            mgr->OnClickStartBtn();
        }
    }
}

void Fillers::RemoveStrayCharacters() {
    std::vector<int32_t> stray;
    for (const auto& [seat, ref] : Rules().Characters()) {
        const CharHandler* ch = ref.Get();
        if (ch == nullptr || !ch->isFiller || !ch->isMine) continue;
        if (FindFiller(Rules().State(), seat) == nullptr) stray.push_back(ch->Identity().viewId);
    }
    for (int32_t view : stray)
        net->Destroy(view);
}

void Fillers::Drive() {
    for (const auto& [seat, ref] : Rules().Characters()) {
        CharHandler* ch = ref.Get();
        if (ch == nullptr || !ch->isFiller || !ch->isMine || ch->fillerCommand) continue;
        auto brain = std::make_shared<FillerBrain>();
        brains[ch->Identity().viewId] = brain;
        ch->fillerCommand = [brain](const CharHandler& me) { return brain->Next(me); };
    }
    std::erase_if(brains, [&](const auto& b) { return net->FindObject(b.first) == nullptr; });
}

CharHandler* Fillers::Create(const netsvc::Player& filler, bool asHuman, std::optional<LastSeen> from) {
    const SpawnPoints& points = mgr->Points();
    engine::Vec3 at;
    engine::Quat turn;
    if (from) {
        at = from->position;
        turn = from->rotation;
    } else {
        // After the people's spawn points, in seat order.
        const size_t index = net->Room().players.size() + static_cast<size_t>(-filler.actorNumber - 1);
        at = asHuman ? points.SpawnPosition(Rules().State().randSeed, index) : points.TeleportPosition(0);
        const float yaw = glm::radians(static_cast<float>(world().Rand().Range(0, 360)));
        turn = glm::angleAxis(yaw, engine::Vec3(0, 1, 0));
    }
    const FillerCharData data{filler.actorNumber, filler.nickname, from ? from->hp : 0.0f, from.has_value()};
    engine::GameObject* obj =
        net->Instantiate(asHuman ? CharHandler::PREFAB_HUMAN : CharHandler::PREFAB_T_REX, {at.x, at.y, at.z},
                         {turn.x, turn.y, turn.z, turn.w}, WriteCall(data));
    return obj != nullptr ? obj->GetComponent<CharHandler>() : nullptr;
}

void Fillers::OnDinoChosen(int32_t dinoSeat) {
    if (!net->IsMasterClient()) return;
    const MatchState& s = Rules().State();
    if (s.humanPlayerList.empty() || s.dinoPlayerList.empty()) return; // the choice ends the match at once
    for (const auto& f : std::vector<netsvc::Player>(s.fillerList)) {
        CharHandler* ch = Rules().CharOf(f.actorNumber);
        if (f.actorNumber == dinoSeat) {
            if (ch != nullptr) net->Destroy(ch->Identity().viewId);
            Create(f, false, std::nullopt);
        } else if (ch != nullptr) {
            mgr->Points().TeleportHuman(*ch, s.humanPlayerList, f.actorNumber);
        }
    }
}

void Fillers::OnMasterSwitched(bool isLocal) {
    callsInFlight = 0;
    shortSinceMs.reset();
    // A master that fills no seats (a private room that is no practice of its own) takes no fillers over:
    // those of the old master leave their seats (StepSeats) rather than stand for anyone.
    if (!isLocal || SeatTarget() == 0) return;
    // The old master's buffered seats left with it: a peer arriving from now on learns them from here.
    for (const auto& f : std::vector<netsvc::Player>(Rules().State().fillerList))
        Identity().Send(SeatFillerCall{f.actorNumber, f.nickname, true});
}

engine::Routine Fillers::ClearAfterEnd() {
    // As long as a person's character stays after the end.
    co_await engine::WaitRealSeconds(3.0);
    if (!net->InRoom() || !net->IsMasterClient()) co_return;
    std::vector<int32_t> views;
    for (const auto& [seat, ref] : Rules().Characters()) {
        const CharHandler* ch = ref.Get();
        if (ch != nullptr && ch->isFiller && ch->isMine) views.push_back(ch->Identity().viewId);
    }
    for (int32_t view : views)
        net->Destroy(view);
}

} // namespace moorwake::game
