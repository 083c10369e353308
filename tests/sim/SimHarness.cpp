// The simulation harness: peers on one time line, scripted presses, and the comparison of their views.
#include "SimHarness.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/boot/GameManagerStatics.h"
#include "game/character/CharHandler.h"
#include "game/net/NetworkService.h"
#include "game/scenes/BootScene.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace moorwake::sim {

namespace {
// The day every simulated peer's wall clock starts on (2026-06-01, 12:00 UTC).
const std::chrono::system_clock::time_point SIM_EPOCH{std::chrono::seconds{1780315200}};
} // namespace

// Keeps the list's order, so two equal results mean the same players in the same order.
std::vector<int32_t> Actors(const game::PlayerList& list) {
    std::vector<int32_t> out;
    for (const auto& p : list)
        out.push_back(p.actorNumber);
    return out;
}

// The directory name reads the member tag, not the moved-from parameter, so tag has to be declared
// ahead of dataDir in the class.
SimPeer::SimPeer(SimHarness& h, std::string peerTag, uint32_t seed, game::AppConfig cfg)
    : tag(std::move(peerTag)), harness(h), dataDir(testkit::FreshDir("sim-" + tag)) {
    game = std::make_unique<testkit::GameWorld>(dataDir, std::move(cfg), 4096, seed);
    // Subscribed before the first LoadScene, so that no scene change of this peer goes uncounted.
    sceneSub = World().sceneLoaded.Subscribe([this](const std::string& scene) { Hook(scene); });
    World().LoadScene("Boot");
}

// The subscriptions go first because their handlers capture this peer and its record. The world
// goes before the directory it was given. The error code keeps a failed removal from throwing out
// of a destructor.
SimPeer::~SimPeer() {
    matchSubs.clear();
    sceneSub.Reset();
    game.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

game::NetworkService& SimPeer::Net() {
    return game::Net(World());
}
game::GameNetworkMgr* SimPeer::Mgr() {
    return game::GameNetworkMgr::GetInstance(World());
}
game::GameHandler* SimPeer::Rules() {
    return game::GameHandler::GetInstance(World());
}
int32_t SimPeer::Actor() {
    return Net().LocalActor();
}

// Without a match manager the state is None, so a wait for a real match state simply keeps waiting
// while the peer is elsewhere.
game::GameState SimPeer::State() {
    game::GameNetworkMgr* mgr = Mgr();
    return mgr != nullptr ? mgr->GetGameState() : game::GameState::None;
}

// False covers a missing object, an object without a Button and a press that the button itself
// turned down.
bool SimPeer::Press(const std::string& buttonName) {
    engine::GameObject* obj = World().Find(buttonName);
    if (obj == nullptr) return false;
    auto* btn = obj->GetComponent<engine::Button>();
    return btn != nullptr && btn->Press();
}

void SimPeer::TypeRoomCode(const std::string& code) {
    if (engine::GameObject* obj = World().Find("RoomCodeInput"))
        obj->GetComponent<engine::Text>()->text = code;
}

// Runs on each scene load. The record is emptied on entering a match, not on returning to the
// lobby, so a test can still read the rewards of the finished match from there.
void SimPeer::Hook(const std::string& scene) {
    if (scene == "Lobby") {
        ++lobbyScenesEntered;
        matchSubs.clear();
        return;
    }
    if (scene != "Game") return;
    ++matchScenesEntered;
    // Handlers from an earlier match must be gone before the record is emptied, or they could
    // write into the new one.
    matchSubs.clear();
    record = {};
    game::GameHandler* gh = Rules();
    game::GameNetworkMgr* mgr = Mgr();
    if (gh == nullptr || mgr == nullptr) return;
    matchSubs.push_back(
        gh->OnChangeTimerTxt.Subscribe([this](const std::string& t) { record.timerTexts.push_back(t); }));
    matchSubs.push_back(gh->OnTimeEvent_60.Subscribe([this] { ++record.timeEvent60; }));
    matchSubs.push_back(gh->OnTimeEvent_End.Subscribe([this] { ++record.timeEventEnd; }));
    matchSubs.push_back(gh->OnSetDinoCancel.Subscribe([this] { ++record.dinoCancel; }));
    matchSubs.push_back(gh->OnPermissionRevoke.Subscribe([this] { ++record.permissionRevoke; }));
    matchSubs.push_back(
        gh->OnSetDinoComplete.Subscribe([this](bool d) { record.setDinoComplete.push_back(d); }));
    matchSubs.push_back(
        gh->OnShowNotice.Subscribe([this](const std::string& t, float) { record.notices.push_back(t); }));
    matchSubs.push_back(gh->OnGameEndWithResult.Subscribe(
        [this](const game::RewardInfo& r) { record.rewards.push_back(r); }));
    matchSubs.push_back(gh->OnGameReset.Subscribe([this] { ++record.gameResets; }));
    // The end event carries no reason, so the handler reads it from the rules when the event
    // fires. It goes through a checked reference rather than the raw pointer.
    auto ghRef = gh->SelfRef<game::GameHandler>();
    matchSubs.push_back(gh->OnGameEnd.Subscribe([this, ghRef] {
        if (ghRef) record.ends.push_back(ghRef->State().lastEndReason);
    }));
    // The choice of the T-Rex is the zero point for item times, and whatever was placed before it
    // is dropped.
    matchSubs.push_back(mgr->OnDinoChosen.Subscribe([this](int32_t actor) {
        record.dino = actor;
        record.chosenAt = harness.Now();
        record.itemsPlaced.clear();
    }));
    matchSubs.push_back(mgr->OnItemPlaced.Subscribe([this](uint8_t, game::ItemGroup g, game::ItemType) {
        // With the choice at 20.0 s, an item placed at 27.5 s is stored as 7.5. Before any choice
        // the time is -1.0, which a count starting from 0 leaves out.
        record.itemsPlaced.emplace_back(record.chosenAt ? harness.Now() - *record.chosenAt : -1.0, g);
    }));
}

SimHarness::SimHarness(SimOptions opts)
    : options(std::move(opts)), nextSeed(options.seed),
      network([this] { return NowMs(); }, options.conditions) {
    netsvc::ServerSettings settings;
    settings.regions = {"eu", "asia", "ru", "kr", "usw"};
    settings.seed = 7;
    settings.inactiveKeepMs = options.inactiveKeepMs;
    settings.maxPlayersPerRoom = 16;
    server = std::make_unique<netsvc::RoomServer>(
        network.Server(), settings, [this] { return NowMs(); }, [](const std::string&) {});
}

// Peers go first, while the server and the network that made their transports still exist.
SimHarness::~SimHarness() {
    peers.clear();
    server.reset();
}

SimPeer& SimHarness::AddPeer(const std::function<void(game::AppConfig&)>& tweak) {
    game::AppConfig cfg;
    cfg.autoConfirmLanguage = "eng";
    cfg.netTransportFactory = [this] { return network.CreateClient(); };
    cfg.netBackgroundThread = false;
    cfg.minPlayerCntOverride = options.minPlayerCnt;
    cfg.gameTimeOverride = options.gameTime;
    cfg.gameWaitingTimeOverride = options.gameWaitingTime;
    cfg.fillerWaitTimeOverride = options.fillerWaitTime;
    // The peers' wall clock runs with the harness's, from a fixed day: the master's admission seed (the
    // clock's millisecond) and every date the game keeps come out the same on every run.
    cfg.utcNow = [this] {
        const auto sinceStart = std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(nowSeconds));
        return SIM_EPOCH + sinceStart;
    };
    if (tweak) tweak(cfg);
    const std::string tag = "P" + std::to_string(nextTag++);
    peers.push_back(std::make_unique<SimPeer>(*this, tag, nextSeed, std::move(cfg)));
    nextSeed = nextSeed * 2654435761u + 17u;
    SimPeer& peer = *peers.back();
    const bool booted = RunUntil([&] { return peer.InScene("Lobby"); }, 60.0);
    if (booted) {
        peer.Statics().SetNickname(tag);
        RunFor(0.1);
    }
    return peer;
}

// Destroys the peer at once, so the caller's reference and any stored pointer to it dangle
// afterwards. The other peers keep their addresses.
void SimHarness::RemovePeer(SimPeer& peer) {
    std::erase_if(peers, [&](const std::unique_ptr<SimPeer>& p) { return p.get() == &peer; });
}

std::vector<SimPeer*> SimHarness::Peers() {
    std::vector<SimPeer*> out;
    for (auto& p : peers)
        out.push_back(p.get());
    return out;
}

// One frame: the server handles what is due, the peers step in joining order, and the server then
// picks up what they have just sent. The clock moves only at the end, so all of them see the same
// time within a frame.
void SimHarness::Step() {
    server->Poll(0);
    bool booting = false;
    for (auto& p : peers) {
        p->World().Step(options.frameSeconds);
        booting = booting || p->InScene("Boot") || p->World().ActiveSceneName().empty();
    }
    server->Poll(0);
    nowSeconds += options.frameSeconds;
    // The boot's version check runs on a thread of its own: give it real time to report.
    if (booting) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// The condition is tested before each step and once more at the limit, so one already met costs no
// time and one met by the last step still counts.
bool SimHarness::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double until = nowSeconds + maxSeconds;
    while (nowSeconds < until) {
        if (done()) return true;
        Step();
    }
    return done();
}

// Runs whole frames and may overshoot by part of one: from zero, 0.05 s in frames of 0.02 s takes
// three steps.
void SimHarness::RunFor(double seconds) {
    const double until = nowSeconds + seconds;
    while (nowSeconds < until)
        Step();
}

// Allows for two trips, one up to the server and one down, plus three frames of waiting. With 40
// ms delay, 40 ms jitter, some loss and 20 ms frames that is 160 + 180 + 3 × 21 = 403 ms.
int64_t SimHarness::TransitBoundMs() const {
    const auto& c = options.conditions;
    // The added millisecond makes up for the fraction cut off by the cast: a frame of 16.67 ms
    // counts as 17.
    const int64_t frame = static_cast<int64_t>(options.frameSeconds * 1000.0) + 1;
    const int64_t retransmission = c.lossRate > 0.0 ? 2 * c.delayMs + 2 * c.jitterMs + 20 : 0;
    return 2 * (c.delayMs + c.jitterMs) + retransmission + 3 * frame;
}

namespace {
std::string Describe(const std::vector<int32_t>& v) {
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < v.size(); ++i)
        out << (i ? "," : "") << v[i];
    out << "]";
    return out.str();
}
} // namespace

std::string CompareMatchStates(const game::MatchState& a, int64_t aClockMs, const game::MatchState& b,
                               int64_t bClockMs, int64_t clockToleranceMs) {
    auto lists = [](const char* name, const game::PlayerList& x, const game::PlayerList& y) -> std::string {
        if (Actors(x) == Actors(y)) return "";
        return std::string(name) + " " + Describe(Actors(x)) + " vs " + Describe(Actors(y));
    };
    for (const std::string& diff : {lists("playUserList", a.playUserList, b.playUserList),
                                    lists("dinoPlayerList", a.dinoPlayerList, b.dinoPlayerList),
                                    lists("humanPlayerList", a.humanPlayerList, b.humanPlayerList),
                                    lists("deadPlayerList", a.deadPlayerList, b.deadPlayerList),
                                    lists("fillerList", a.fillerList, b.fillerList)}) {
        if (!diff.empty()) return diff;
    }
    if (a.isHaveFoodItem != b.isHaveFoodItem) return "food zone flags";
    if (a.isHavePotionItem != b.isHavePotionItem) return "active-item zone flags";
    if (a.droppedItems != b.droppedItems) return "dropped items";
    if (a.gameState != b.gameState) {
        return "game state " + std::string(game::ToName(a.gameState)) + " vs " +
               std::string(game::ToName(b.gameState));
    }
    if (a.gameState == game::GameState::InGame && std::llabs(aClockMs - bClockMs) > clockToleranceMs) {
        return "match clock " + std::to_string(aClockMs) + " vs " + std::to_string(bClockMs) + " ms";
    }
    return "";
}

std::string CompareMatchViews(const std::vector<SimPeer*>& peers, int64_t clockToleranceMs) {
    if (peers.empty()) return "";
    SimPeer& first = *peers.front();
    game::GameHandler* a = first.Rules();
    if (a == nullptr || first.Mgr() == nullptr) return first.tag + " is not in the match scene";
    for (size_t i = 1; i < peers.size(); ++i) {
        SimPeer& other = *peers[i];
        game::GameHandler* b = other.Rules();
        if (b == nullptr || other.Mgr() == nullptr) return other.tag + " is not in the match scene";
        const std::string who = first.tag + " vs " + other.tag + ": ";
        const std::string diff = CompareMatchStates(a->State(), a->MatchElapsedMs(), b->State(),
                                                    b->MatchElapsedMs(), clockToleranceMs);
        if (!diff.empty()) return who + diff;
        // What each peer raised: the T-Rex's choice and the ends.
        if (first.record.dino != other.record.dino) return who + "T-Rex";
        if (first.record.ends != other.record.ends) return who + "end reasons";
        if (!first.record.rewards.empty() && !other.record.rewards.empty()) {
            const auto& ra = a->State().rewardInfo;
            const auto& rb = b->State().rewardInfo;
            if (ra.startedPlayerCnt != rb.startedPlayerCnt ||
                ra.dinoPlayerAttributeList != rb.dinoPlayerAttributeList ||
                ra.humanPlayerAttributeList != rb.humanPlayerAttributeList ||
                ra.deadPlayerAttributeList != rb.deadPlayerAttributeList) {
                return who + "result lists";
            }
        }
    }
    return "";
}

} // namespace moorwake::sim
