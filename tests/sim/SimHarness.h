// The multi-peer simulation: one room server on the loopback transport and up to six client Worlds in one
// process, all on one manual time line. Each peer boots through "Boot" and "Lobby" like a real client and is
// driven by pressing the buttons a player presses; helpers run until a condition and compare the peers'
// views.
#pragma once

#include "../game/boot/BootFixture.h"
#include "game/boot/Enums.h"
#include "game/match/GameHandler.h"
#include "game/match/GameNetworkMgr.h"
#include "game/net/NetworkService.h"
#include "netsvc/server/RoomServer.h"
#include "netsvc/transport/LoopbackNetwork.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace moorwake::sim {

// What one peer saw of its current (or last) match; reset when it enters the match scene.
struct MatchRecord {
    std::vector<std::string> timerTexts;
    int timeEvent60 = 0;
    int timeEventEnd = 0;
    int dinoCancel = 0;
    int permissionRevoke = 0;
    std::vector<bool> setDinoComplete;                           // OnSetDinoComplete arguments
    std::vector<std::pair<double, game::ItemGroup>> itemsPlaced; // time since the choice, group
    std::optional<double> chosenAt;                              // harness time of the T-Rex choice
    std::optional<int32_t> dino;                                 // the chosen T-Rex's actor
    std::vector<game::GameEndReason> ends;
    std::vector<game::RewardInfo> rewards;
    std::vector<std::string> notices; // top notices with ready text
    int gameResets = 0;
};

class SimHarness;

class SimPeer {
  public:
    SimPeer(SimHarness& harness, std::string tag, uint32_t seed, game::AppConfig cfg);
    ~SimPeer();

    const std::string tag;
    engine::World& World() { return *game->world; }
    game::GameManagerStatics& Statics() { return game->Statics(); }
    game::NetworkService& Net();
    // Present while the match scene is loaded.
    game::GameNetworkMgr* Mgr();
    game::GameHandler* Rules();
    game::GameState State();
    int32_t Actor();
    bool InScene(const std::string& scene) { return World().ActiveSceneName() == scene; }
    bool InMatchScene() { return InScene("Game") && Mgr() != nullptr; }
    // Presses the active, interactable button of that name; false when there is none to press.
    bool Press(const std::string& buttonName);
    void TypeRoomCode(const std::string& code);

    MatchRecord record;
    int matchScenesEntered = 0;
    int lobbyScenesEntered = 0;

  private:
    void Hook(const std::string& scene);

    SimHarness& harness;
    std::unique_ptr<testkit::GameWorld> game;
    std::filesystem::path dataDir;
    engine::Subscription sceneSub;
    std::vector<engine::Subscription> matchSubs;
};

struct SimOptions {
    netsvc::LoopbackConditions conditions;
    int minPlayerCnt = 2;         // the scene's value for listed rooms
    int gameTime = 0;             // 0: the scene's 190 s
    int gameWaitingTime = 0;      // 0: the scene's 30 s
    int fillerWaitTime = 0;       // 0: the scene's 20 s
    double frameSeconds = 0.02;   // 50 frames a second
    uint32_t seed = 11;           // the first peer's generator seed; each later peer's follows from it
    int64_t inactiveKeepMs = 500; // how long the server keeps the place of a player who left keeping it
};

class SimHarness {
  public:
    explicit SimHarness(SimOptions options = {});
    ~SimHarness();

    // A new client World, booted to the lobby (with its own data directory and nickname).
    SimPeer& AddPeer(const std::function<void(game::AppConfig&)>& tweak = {});
    // Closes a peer's app: its World ends and its connection drops.
    void RemovePeer(SimPeer& peer);
    std::vector<SimPeer*> Peers();

    double Now() const { return nowSeconds; }
    int64_t NowMs() const { return static_cast<int64_t>(nowSeconds * 1000.0); }
    void Step();
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    void RunFor(double seconds);

    const SimOptions& Options() const { return options; }
    // Frames of another length from here on (a few milliseconds resolve a race, 20 ms play a match).
    void SetFrameSeconds(double seconds) { options.frameSeconds = seconds; }
    netsvc::RoomServer& Server() { return *server; }
    // One-way transit bound of a message, for clock comparisons.
    int64_t TransitBoundMs() const;

  private:
    SimOptions options;
    double nowSeconds = 0.0;
    uint32_t nextSeed;
    int nextTag = 1;
    netsvc::LoopbackNetwork network;
    std::unique_ptr<netsvc::RoomServer> server;
    std::vector<std::unique_ptr<SimPeer>> peers;
};

// What every peer of a match must agree on: the four player lists, zone flags, dropped-item keys, the T-Rex,
// end reasons, game states, match clocks (within the tolerance) and the result's lists. Empty when they
// agree, else the first difference.
std::string CompareMatchViews(const std::vector<SimPeer*>& peers, int64_t clockToleranceMs = 400);
// Two peers' match states, with their match clocks read at the same moment; empty when they agree.
std::string CompareMatchStates(const game::MatchState& a, int64_t aClockMs, const game::MatchState& b,
                               int64_t bClockMs, int64_t clockToleranceMs);

std::vector<int32_t> Actors(const game::PlayerList& list);

} // namespace moorwake::sim
