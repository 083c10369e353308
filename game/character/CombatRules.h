// How characters fight and what hits do to them, as plain rules on a character's combat state: the bite,
// damage, stun, knock-back, the T-Rex–human collision push and its protection, the held item dropped on a
// hit, the throw's force and aim point, and the attack area's choice of target. World queries come in as
// arguments or callbacks; the components decide nothing of their own.
#pragma once

#include "engine/core/Math.h"
#include "game/boot/Enums.h"
#include "game/character/CharState.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace moorwake::game {

// Seconds a T-Rex bite keeps its jaws open for a victim; meanwhile it turns toward its target at this rate.
inline constexpr float ATTACK_DELAY = 1.2f;
inline constexpr float BITE_TURN_RATE = 7.0f;
// A human's throw locks its movement this long, and turns it toward the throw (at this rate, for this
// long) before the weapon leaves its hand.
inline constexpr float THROW_LOCK_TIME = 0.65f;
inline constexpr float THROW_TURN_RATE = 11.0f;
inline constexpr float THROW_TURN_TIME = 0.35f;
// A collision between the T-Rex and a human pushes the human this hard and stuns it this long, and the
// human cannot be pushed again for the protection time.
inline constexpr float DINO_COLLISION_FORCE = 5.0f;
inline constexpr float DINO_COLLISION_STUN = 1.0f;
inline constexpr float COLLISION_PROTECTION_TIME = 3.0f;
// A human hit by another human's command drops its item and reels back.
inline constexpr float HUMAN_HIT_FORCE = 2.5f;
inline constexpr float HUMAN_HIT_STUN = 2.2f;
// The aim ray skips surfaces nearer than this to the camera.
inline constexpr float AIM_MIN_DISTANCE = 9.0f;
inline constexpr float AIM_MAX_DISTANCE = 10000.0f;
// Where a throw at nothing aims, along the view: past any throw's reach, well inside the wire's limits.
inline constexpr float AIM_SKY_DISTANCE = 1000.0f;
// How much a throw rises per unit of distance to the aim point.
inline constexpr float THROW_RISE_PER_UNIT = 0.0017f;

// Stun. Nothing for a time of 0. A first stun starts (true: the debuff is announced); a stun during a
// stun only sets the time left, without a new announcement.
bool SetStun(CombatState& s, float time);
// Runs the stun down; true on the step the character stands up. A stun also ends a running bite.
bool TickStun(CombatState& s, float dt);

enum class DamageOutcome {
    Ignored,     // the character was already dead
    Hurt,        // it lives on
    Dies,        // HP reached 0 on the owner's copy: it starts the death
    AwaitsDeath, // HP reached 0 on another copy: the owner's death call will follow
};
// A hit decided by the hit character's owner and applied on every copy: stun, then the HP loss.
DamageOutcome TakeDamage(CharState& s, float damage, float stunTime, bool isOwner);

// Starts a knock-back, stunning the character; nothing while it is already stunned.
std::optional<KnockBack> StartKnockBack(CombatState& s, engine::Vec3 position, engine::Vec3 attackerPos,
                                        float force, float stunTime);
// This step's push; `done` once the push has died away (that step pushes nothing).
engine::Vec3 StepKnockBack(KnockBack& k, float dt, bool& done);

// A knock-back under way: the character faces the attacker and is pushed on the following steps.
void BeginPush(CharState& s, const KnockBack& k);
// A throw under way: the thrower turns toward it, and the weapon leaves the hand when the turn is over. A
// throw still turning is handed back, to leave at once (the server's order is the order of the throws).
std::optional<PendingThrow> BeginThrow(CombatState& s, const PendingThrow& t);

// The T-Rex ran into a human or a human into the T-Rex: the push and the protection that follows it.
std::optional<KnockBack> CollideWithDino(CombatState& human, engine::Vec3 humanPos, engine::Vec3 dinoPos);
// Whether a collision between these two sends the push at all.
bool CollisionPushes(const CombatState& human);
void TickCollisionProtection(CombatState& s, float dt);

// The bite. Starts unless one runs; ends after ATTACK_DELAY, at the first victim or with a stun.
bool StartBite(CombatState& s);
void TickBite(CombatState& s, float dt);
// A contact of the T-Rex's jaws: true when it kills (the owner's copy of a biting T-Rex touching a human).
// Any contact during a bite ends it: one victim per bite.
bool BiteContact(CombatState& attacker, bool isOwner, CharType attackerType, CharType victimType);

// A human hit by another: the item it drops (None: nothing drops); the owner's copy empties its hand.
ItemType DropOnHit(CombatState& s, bool isOwner);

// The command a peer asks of a character; an unknown value throws std::out_of_range.
RPCCmd CommandFromIndex(uint8_t commandIdx);

// The push that launches a thrown weapon from `anchor` toward `target`: along the line, lifted a little
// with the distance, counted at most to the thrower's sight.
engine::Vec3 ThrowForce(engine::Vec3 anchor, engine::Vec3 target, float sight, float throwPower);

// Where a throw aims: the first surface along the camera's view at least AIM_MIN_DISTANCE away, or far
// along the view when there is none. `ray(origin, direction, maxDistance)` gives the nearest hit.
using RayFn = std::function<std::optional<engine::Vec3>(engine::Vec3, engine::Vec3, float)>;
engine::Vec3 AimPoint(engine::Vec3 cameraPos, engine::Vec3 cameraForward, const RayFn& ray);

// The attack area's choice among what it found within its radius: the nearest one inside the forward
// cone of `angle` degrees, measured flat; none when nothing is inside.
std::optional<size_t> ChooseTarget(engine::Vec3 position, engine::Vec3 forward, float angle,
                                   std::span<const engine::Vec3> candidates);
// The flat angle between two directions in degrees; 0 when either has no horizontal part.
float FlatAngle(engine::Vec3 a, engine::Vec3 b);

} // namespace moorwake::game
