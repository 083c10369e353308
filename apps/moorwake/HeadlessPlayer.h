// A player with nobody at the screen: presses the lobby's matchmaking button, the private room's start
// button once enough players are in, says one chat line if asked, plays its character on autopilot if asked,
// and quits after a number of matches.
#pragma once

#include "engine/core/Event.h"
#include "game/character/Autopilot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace moorwake::engine {
class World;
}

namespace moorwake::apps {

struct HeadlessPlay {
    std::string action;        // "random", "create", "join", "practice"; empty: press nothing
    std::string roomCode;      // for "join"
    int startWhenPlayers = 0;  // press the start button once this many players are in the room (0: never)
    int leaveAfterMatches = 0; // quit once this many matches have paid their reward (0: never)
    bool autopilot = false;    // drive the character through its command (else it stands still)
    // "save" or "load": press that options button once the lobby has loaded, sign in when asked, then go
    // on with the action (or quit when there is none). Empty: no cloud action.
    std::string cloud;
    std::string accountName;
    std::string accountPassword;
    // The first lobby press waits for this wall-clock time (Unix milliseconds; 0: press at once), so that
    // several clients press together.
    int64_t pressAtUnixMs = 0;
    std::string say; // one chat line typed and sent once the room is joined (empty: none)
};

class HeadlessPlayer {
  public:
    HeadlessPlayer(engine::World& world, HeadlessPlay play);

    // The lobby answered a press with an error notice (its content in Failure()); the player has quit.
    bool Failed() const { return failed; }
    const std::string& Failure() const { return failure; }

  private:
    void OnSceneLoaded(const std::string& scene);
    // The cloud action's presses and answers; true while it holds the lobby's buttons back.
    bool CloudStep();
    void CloudDone(bool ok, const std::string& failure);
    void OnFrame();
    const char* LobbyButton() const;
    void Say();

    engine::World& world;
    HeadlessPlay play;
    game::Autopilot autopilot;
    int matchesDone = 0;
    bool failed = false;
    std::string failure;
    bool pressInLobby = false;
    enum class Cloud { Idle, Waiting, Done } cloudState = Cloud::Idle;
    int quitAfterFrames = 0;
    int64_t signInFrame = -1; // the frame the sign-in popup was asked for; the fields are filled one later
    std::vector<engine::Subscription> cloudSubs;
    double nextStartPressAt = 0.0;
    bool said = false;
    double sayAfter = 0.0; // unscaled seconds: the match scene has been up a moment
    std::vector<engine::Subscription> subs;
    engine::Subscription matchSub; // the match's reset, or the lobby's failures
};

} // namespace moorwake::apps
