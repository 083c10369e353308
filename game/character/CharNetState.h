// A character's place on every peer: the owner's copy streams its feet, heading and walk flags through
// the network identity's object state; the other copies show it a little in the past, between the two
// states around that moment, and hold the newest one rather than guess beyond it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "netsvc/client/NetTypes.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace moorwake::game {

class CharSim;
class NetworkIdentity;
struct CharMotionState;

// One streamed state of a character.
struct CharPose {
    engine::Vec3 position{0.0f};
    float heading = 0.0f;
    bool isMove = false;
    bool isRun = false;
};

// States arrive at the client's serialization rate (10 a second, every 100 ms). A copy shows the
// character this far behind the server clock: one interval plus room for a late state under 60 ± 20 ms
// of jitter, so it nearly always lies between two states it holds.
inline constexpr int64_t CHAR_INTERP_DELAY_MS = 150;
// A character that has stopped is streamed this many times more, so a lost state (2 % of them on a poor
// link) is made good at once; then it is quiet until it moves again.
inline constexpr int CHAR_STILL_REPEATS = 3;

netsvc::ValueList WritePose(const CharPose& pose);
// None when the values are not a pose (a wrong count, a wrong type or a number that is not finite).
std::optional<CharPose> ReadPose(const netsvc::ValueList& values);

// The pose at `atMs` between the stamped states `a` (earlier) and `b`: headings turn the short way round;
// before `a` or after `b` it is that state (a copy never extrapolates).
CharPose Interpolate(const CharPose& a, int64_t aMs, const CharPose& b, int64_t bMs, int64_t atMs);

class CharNetState : public engine::Component {
  public:
    void Awake() override;

    // Another peer walks this character: this copy only shows where the network says it is.
    bool Remote() const { return remote; }
    // The character's step on a remote copy: the place a little in the past, between two held states.
    void Follow(CharMotionState& motion);

    // States held by a remote copy (for checks of the buffer).
    size_t Held() const { return states.size(); }

  private:
    struct Stamped {
        int64_t serverMs = 0;
        CharPose pose;
    };
    void Receive(const netsvc::StateUpdate& update);

    NetworkIdentity* id = nullptr;
    bool remote = false;
    std::deque<Stamped> states;
    std::optional<CharPose> lastSent; // the owner's last streamed pose
    int repeatsLeft = 0;
};

} // namespace moorwake::game
