// The filler players of a match scene. On every peer it follows the seat calls and remembers where each
// filler's character was last seen; on the master it seats fillers when a listed room has waited too long
// short of people (or at once in a practice match), makes and drives their characters, places them when
// the T-Rex is chosen, and, when it has just become the master, re-creates the characters of the fillers
// it took over where they were last seen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/match/FillerCalls.h"
#include "game/match/PracticeRequest.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace moorwake::game {

class CharHandler;
class FillerBrain;
class GameHandler;
class GameNetworkMgr;
class NetworkIdentity;
class NetworkService;

class Fillers : public engine::Component {
  public:
    struct Scene {
        engine::Ref<GameHandler> gameHandler;
        engine::Ref<GameNetworkMgr> mgr;
        NetworkService* net = nullptr;
    };
    void Setup(Scene scene);

    bool IsPractice() const { return practice; }
    // A practice match starts on its own only the first time; the next waits for the player to ask.
    void PlayAgain() { heldAfterMatch = false; }
    bool HeldAfterMatch() const { return heldAfterMatch; }
    // The seats this room fills up to: the practice match's, a listed room's minimum, else none.
    int32_t SeatTarget() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    struct LastSeen {
        engine::Vec3 position{0.0f};
        engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float hp = 0.0f;
        bool isHuman = true;
        bool isDead = false;
    };

    GameHandler& Rules() const { return *gameHandler.Get(); }
    NetworkIdentity& Identity() const;
    void OnSeatCall(const SeatFillerCall& call);
    void Remember();
    void StepMaster();
    void StepSeats();
    void Drive();
    void RemoveStrayCharacters();
    CharHandler* Create(const netsvc::Player& filler, bool asHuman, std::optional<LastSeen> from);
    void OnDinoChosen(int32_t dinoSeat);
    void OnMasterSwitched(bool isLocal);
    engine::Routine ClearAfterEnd();

    engine::Ref<GameHandler> gameHandler;
    engine::Ref<GameNetworkMgr> mgr;
    NetworkService* net = nullptr;
    bool practice = false;
    std::optional<int64_t> shortSinceMs;  // master: since when the room has been short of people
    int32_t callsInFlight = 0;            // master: seat calls sent and not yet back in the server's order
    bool startAsked = false;              // master, practice: the start was pressed for this match
    bool heldAfterMatch = false;          // practice: a match has ended and the result is up
    std::map<int32_t, LastSeen> lastSeen; // by filler id
    std::map<int32_t, std::shared_ptr<FillerBrain>> brains; // by view id of the driven character
    std::vector<engine::Subscription> subs;
};

} // namespace moorwake::game
