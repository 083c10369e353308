// The autopilot's mind: from a small snapshot of what one character sees, the command a player would give
// it this step. Humans eat, pick up items, run from the T-Rex and throw spears and grenades at it; the
// T-Rex hunts the nearest human, bites and roars. It walks on the navigation mesh around trees and water,
// keeps to the buttons' cool-downs like a thumb on the screen, and draws its whims from the peer's own
// generator. Headless players, fillers and load tools all drive characters with it.
#pragma once

#include "engine/core/Math.h"
#include "game/boot/Enums.h"
#include "game/character/CharCommand.h"

#include <optional>
#include <vector>

namespace moorwake::engine {
class NavMesh;
class Random;
} // namespace moorwake::engine

namespace moorwake::game {

// Within this distance a human runs from the T-Rex.
inline constexpr float AUTOPILOT_FLEE_RANGE = 12.0f;
// The T-Rex bites from this distance (its jaws reach past its capsule).
inline constexpr float AUTOPILOT_BITE_RANGE = 2.6f;
// A grenade bursts 4.5 m wide: a human throws one only from farther than that.
inline constexpr float AUTOPILOT_GRENADE_MIN_RANGE = 5.0f;
// Humans gang up on a T-Rex that is hurt at all (below this share of its HP; its hunger sees to that) when
// this many of them, itself included, are within AUTOPILOT_GANG_RANGE of it: they close to throwing range
// instead of running. Fewer stay apart, as one or two humans are only a meal.
inline constexpr float AUTOPILOT_GANG_HP_SHARE = 0.99f;
inline constexpr int AUTOPILOT_GANG_SIZE = 3;
inline constexpr float AUTOPILOT_GANG_RANGE = 20.0f;
// Closer than this to the T-Rex even a gang steps back: its jaws reach past the bite range as it lunges.
inline constexpr float AUTOPILOT_GANG_KEEP_OFF = 4.0f;
// Below this HP a human leaves everything else for food.
inline constexpr float AUTOPILOT_HUNGRY_HP = 90.0f;
// The T-Rex's roar button's cool-down, and the one a freshly taken item waits before it can be used.
inline constexpr float AUTOPILOT_ROAR_COOLDOWN = 30.0f;
inline constexpr float AUTOPILOT_ITEM_COOLDOWN = 1.0f;

struct AutopilotPickup {
    engine::Vec3 position{0.0f};
    ItemGroup group = ItemGroup::Food;
    ItemType type = ItemType::None;
};

// One character's view of the match at one step: plain values, built from the World by the Autopilot
// adapter or by hand in a test.
struct AutopilotView {
    bool isHuman = true;
    bool isDead = false;
    bool isGhost = false;  // a dead human walking again
    bool inPlay = false;   // the roles are dealt and the match has not ended
    bool cageOpen = false; // the T-Rex is out of its cage: its bite and roar work, hunger runs
    bool canAct = true;    // not stunned, locked, biting or throwing: the buttons take a press
    engine::Vec3 position{0.0f};
    float viewYaw = 0.0f; // the camera's heading in degrees (0 looks along +z): moves are in its frame
    float hp = 100.0f;
    float stamina = 100.0f;
    float sight = 6.0f; // the longest throw; the T-Rex's roar reaches as far
    float attackCoolTime = 10.0f;
    ItemType held = ItemType::None;
    std::optional<engine::Vec3> dino;     // the living T-Rex (for a human)
    float dinoHpShare = 1.0f;             // its HP over its maximum
    std::vector<engine::Vec3> humans;     // the other living humans
    std::vector<AutopilotPickup> pickups; // items lying ready to be taken
    const engine::NavMesh* nav = nullptr; // walks follow its paths; without one they go straight
    engine::Random* rand = nullptr;       // the peer's own generator; without one nobody wanders
};

// Pure steering and choice helpers, shared with tests.
namespace autopilot {
// The command's move (the view's frame: x right, y forward) that walks along `dir` in the world; zero for
// a direction without horizontal length.
engine::Vec2 MoveInView(engine::Vec3 dir, float viewYaw);
// The heading (degrees, 0 along +z, 90 along +x) from one point to another, and the signed turn, within
// (-180, 180], from one heading to another.
float HeadingTo(engine::Vec3 from, engine::Vec3 to);
float TurnBetween(float fromYaw, float toYaw);
float FlatDistance(engine::Vec3 a, engine::Vec3 b);
// The nearest pickup of a group (any group when none is given).
std::optional<AutopilotPickup> NearestPickup(const AutopilotView& v, std::optional<ItemGroup> group);
std::optional<engine::Vec3> NearestHuman(const AutopilotView& v);
// Where to run from the T-Rex: the first of a fan of directions away from it that the mesh lets the human
// go some way along, else the one that ends farthest from the T-Rex.
engine::Vec3 FleeGoal(const AutopilotView& v, engine::Vec3 dino);
// Whether the humans near a hurt T-Rex, this one among them, are enough to fight it together.
bool GangUp(const AutopilotView& v, engine::Vec3 dino);
} // namespace autopilot

class AutopilotBrain {
  public:
    // The command for this step; dt is the fixed step the command is for.
    CharCommand Think(const AutopilotView& view, float dt);

    // The walk under way (corners still ahead), for tests and debugging.
    const std::vector<engine::Vec3>& Corners() const { return corners; }
    float AttackWait() const { return attackWait; }
    float SkillWait() const { return skillWait; }

  private:
    CharCommand Human(const AutopilotView& v, float dt);
    CharCommand Dino(const AutopilotView& v, float dt);
    CharCommand Ghost(const AutopilotView& v, float dt);
    // Walks toward `goal`; nearer than `closeEnough` a body that makes no way is not stuck, it is there.
    CharCommand WalkTo(const AutopilotView& v, engine::Vec3 goal, bool run, float dt,
                       float closeEnough = 1.0f);
    CharCommand Wander(const AutopilotView& v, bool run, float dt);
    // Faces `target` and presses attack (spear or bite) or the skill button with the held item.
    CharCommand Throw(const AutopilotView& v, engine::Vec3 target, bool skill);
    void TickCooldowns(const AutopilotView& v, float dt);

    // Button cool-downs, as the screen's buttons keep them.
    bool started = false;
    float attackWait = 0.0f;
    float skillWait = 0.0f;
    ItemType lastHeld = ItemType::None;
    // The walk: a path on the mesh toward `plannedGoal`, planned again when the goal moves or time passes.
    std::vector<engine::Vec3> corners;
    size_t nextCorner = 0;
    std::optional<engine::Vec3> plannedGoal;
    float replanIn = 0.0f;
    // Getting unstuck: a body that makes no way for a while steps aside for a moment.
    engine::Vec3 progressFrom{0.0f};
    float progressTimer = 0.0f;
    float detourLeft = 0.0f;
    engine::Vec3 detourDir{0.0f};
    // A flight keeps its goal for a moment, so the human does not dither between two escapes.
    std::optional<engine::Vec3> fleeGoal;
    float fleeKeep = 0.0f;
    std::optional<engine::Vec3> wanderGoal;
    float wanderKeep = 0.0f;
};

} // namespace moorwake::game
