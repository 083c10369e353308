// The rules that change a character's state outside the fight: its start, hunger and stamina, the slow
// and the speed-up, the movement lock, emotes, water, death and the ghost. Plain functions on a CharState,
// run by the step (CharStep.h) or by the calls that reach a copy.
#pragma once

#include "game/character/CharData.h"
#include "game/character/CharState.h"
#include "game/character/DeathRules.h"

#include <optional>

namespace moorwake::game {

// An emote locks the character's movement this long, and the emote buttons wait this long after one.
inline constexpr float EMOTE_LOCK_TIME = 0.3f;
inline constexpr float EMOTE_DELAY_TIME = 1.0f;
// A dance plays one of this many dances, chosen by the animator's "RandIdx".
inline constexpr int32_t DANCE_COUNT = 6;
// Below this much stamina a drained character keeps walking.
inline constexpr float STAMINA_UNDRAINED = 30.0f;

// A character as it comes into being at `feet`, facing `heading`.
CharState StartState(const CharData& data, engine::Vec3 feet, float heading);

// HP is capped at the maximum only (no lower bound); stamina is stored as given.
void SetHp(CharState& s, float value);
void SetStamina(CharState& s, float value);

// Hunger runs on every copy once the cage opens; stamina on the owner's copy only, started at most once.
void StartHunger(CharState& s);
void StartStamina(CharState& s);
// Stamina no longer drains, for the rest of the character's life.
void SetInfinityStamina(CharState& s);

// The timed modifiers: a second call while one runs only restarts its time.
void SetSlow(CharState& s, int32_t percentage, float time);
void ImproveSpeed(CharState& s, int32_t percentage, float time);

// The movement control let go (or a lock or a stun stops the character): it neither runs nor moves.
void StopMoving(CharMotionState& m);
// The movement lock; a lock requested while one holds is ignored (it is not lengthened). True when it began.
bool AddStatic(CharState& s, float time);

// Whether the owner's emote buttons act: not locked and not within a second of the last emote.
bool MayEmote(const CharState& s);
// An emote on this copy: the delay starts; a smile and a dance lock the character briefly. The animator
// trigger it plays ("Emote_Hi", "Emote_Dance"), or none for a sad face.
std::optional<const char*> Emote(CharState& s, EmoteType type);
// The dance a copy plays for a character's n-th emote (counted in the server's order, the same on every
// peer): in [0, DANCE_COUNT).
int32_t DanceIndex(int32_t viewId, int32_t emoteCount);

// The T-Rex ate a human: counted on every copy as the meal's call arrives.
void CountKill(CharState& s);

// Whether the character may walk this step: not stunned or locked, and not a dead T-Rex or a human not yet
// risen as a ghost.
bool CanMove(const CharState& s);

// Water volumes the character stands in.
void EnterWater(CharMotionState& m);
void LeaveWater(CharMotionState& m);

// The death call on this copy: every timer and routine of the character ends and the hand is empty.
void ApplyDeath(CharState& s);
// What follows the death as the steps say: a human's stamina no longer drains and it starts turning ghost
// (and its owner's camera rides into the jaws after a bite).
void BeginGhost(CharState& s, const DeathSteps& steps);
// The ghost as it starts turning, on the owner's copy: full HP and stamina, neutral modifiers, a ghost's
// speed, its camera drawing the other ghosts.
void ResetForGhost(CharState& s);

} // namespace moorwake::game
