// The autopilot's choices and its walking on the navigation mesh.
#include "game/character/AutopilotBrain.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace moorwake::game {
namespace {

// A walk is planned again when its goal has moved this far, and at least this often.
constexpr float REPLAN_DISTANCE = 1.5f;
constexpr float REPLAN_SECONDS = 1.0f;
// A corner of the path counts as passed this close.
constexpr float CORNER_REACHED = 0.35f;
// Closer than this to the goal the character stands.
constexpr float ARRIVED = 0.3f;
// A body that made less way than this in this time, far from its goal, is stuck on something the mesh
// does not know (another character, the cage) and steps aside for a moment.
constexpr float STUCK_DISTANCE = 0.5f;
constexpr float STUCK_SECONDS = 1.5f;
constexpr float DETOUR_SECONDS = 0.8f;
// How far one escape from the T-Rex looks ahead, and how long it keeps its goal.
constexpr float FLEE_STEP = 10.0f;
constexpr float FLEE_KEEP_SECONDS = 1.0f;
// Wandering picks a point this far around and gives up on it after this long.
constexpr float WANDER_RADIUS = 25.0f;
constexpr float WANDER_KEEP_SECONDS = 15.0f;
// The T-Rex runs only once its prey is this close, saving its stamina for the last stretch.
constexpr float DINO_RUN_RANGE = 25.0f;
// A human runs to food when this hungry, and to anything when this far from it.
constexpr float STARVING_HP = 50.0f;
// A speed potion costs 20 HP: only a human with more than this drinks one to escape.
constexpr float STEAMPACK_MIN_HP = 40.0f;
constexpr float TIRED_STAMINA = 30.0f;

engine::Vec3 Flat(engine::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

engine::Vec3 DirOf(float headingDegrees) {
    const float h = glm::radians(headingDegrees);
    return {std::sin(h), 0.0f, std::cos(h)};
}

} // namespace

namespace autopilot {

engine::Vec2 MoveInView(engine::Vec3 dir, float viewYaw) {
    dir = Flat(dir);
    const float len = glm::length(dir);
    if (len < 1e-4f) return {0.0f, 0.0f};
    dir /= len;
    // The view's right is (cos, -sin) of its yaw and its forward (sin, cos), in world x and z.
    const float yaw = glm::radians(viewYaw);
    const engine::Vec2 m(dir.x * std::cos(yaw) - dir.z * std::sin(yaw),
                         dir.x * std::sin(yaw) + dir.z * std::cos(yaw));
    return m / glm::length(m);
}

float HeadingTo(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d = to - from;
    return glm::degrees(std::atan2(d.x, d.z));
}

float TurnBetween(float fromYaw, float toYaw) {
    float d = std::fmod(toYaw - fromYaw, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
    return glm::length(Flat(a - b));
}

std::optional<AutopilotPickup> NearestPickup(const AutopilotView& v, std::optional<ItemGroup> group) {
    std::optional<AutopilotPickup> best;
    float bestDist = std::numeric_limits<float>::max();
    for (const AutopilotPickup& p : v.pickups) {
        if (group && p.group != *group) continue;
        const float d = FlatDistance(p.position, v.position);
        if (d < bestDist) {
            bestDist = d;
            best = p;
        }
    }
    return best;
}

std::optional<engine::Vec3> NearestHuman(const AutopilotView& v) {
    std::optional<engine::Vec3> best;
    float bestDist = std::numeric_limits<float>::max();
    for (const engine::Vec3& h : v.humans) {
        const float d = FlatDistance(h, v.position);
        if (d < bestDist) {
            bestDist = d;
            best = h;
        }
    }
    return best;
}

engine::Vec3 FleeGoal(const AutopilotView& v, engine::Vec3 dino) {
    const engine::Vec3 away = Flat(v.position - dino);
    const float awayHeading = glm::length(away) > 1e-3f ? glm::degrees(std::atan2(away.x, away.z)) : 0.0f;
    // Straight away first, then ever wider to either side: a shore or a thicket ahead turns the run.
    static constexpr std::array<float, 9> FAN = {0.0f,   35.0f,   -35.0f, 70.0f,  -70.0f,
                                                 110.0f, -110.0f, 150.0f, -150.0f};
    engine::Vec3 best = v.position;
    float bestScore = -1.0f;
    for (float turn : FAN) {
        const engine::Vec3 wish = v.position + DirOf(awayHeading + turn) * FLEE_STEP;
        const engine::Vec3 reached = v.nav != nullptr ? v.nav->MoveAlongSurface(v.position, wish) : wish;
        if (FlatDistance(reached, v.position) >= FLEE_STEP * 0.6f) return reached;
        const float score = FlatDistance(reached, dino);
        if (score > bestScore) {
            bestScore = score;
            best = reached;
        }
    }
    return best;
}

bool GangUp(const AutopilotView& v, engine::Vec3 dino) {
    if (v.dinoHpShare > AUTOPILOT_GANG_HP_SHARE || FlatDistance(v.position, dino) > AUTOPILOT_GANG_RANGE)
        return false;
    int near = 1;
    for (const engine::Vec3& h : v.humans)
        if (FlatDistance(h, dino) <= AUTOPILOT_GANG_RANGE) ++near;
    return near >= AUTOPILOT_GANG_SIZE;
}

} // namespace autopilot

using autopilot::FlatDistance;

CharCommand AutopilotBrain::Think(const AutopilotView& v, float dt) {
    if (!v.inPlay) {
        // Before the roles are dealt and after the end nobody plays; the next match starts afresh.
        *this = AutopilotBrain{};
        return {};
    }
    TickCooldowns(v, dt);
    if (v.isDead) return v.isHuman && v.isGhost ? Ghost(v, dt) : CharCommand{};
    return v.isHuman ? Human(v, dt) : Dino(v, dt);
}

void AutopilotBrain::TickCooldowns(const AutopilotView& v, float dt) {
    if (!started) {
        // Dealing the roles blocks a human's attack button for one cool-down and starts the T-Rex's roar
        // cool-down; the T-Rex's bite waits for its cage instead.
        started = true;
        attackWait = v.isHuman ? v.attackCoolTime : 0.0f;
        skillWait =
            v.isHuman ? (v.held != ItemType::None ? AUTOPILOT_ITEM_COOLDOWN : 0.0f) : AUTOPILOT_ROAR_COOLDOWN;
        lastHeld = v.held;
        return;
    }
    attackWait -= dt;
    skillWait -= dt;
    if (v.held != lastHeld) {
        lastHeld = v.held;
        if (v.held != ItemType::None)
            skillWait = v.isHuman ? AUTOPILOT_ITEM_COOLDOWN : AUTOPILOT_ROAR_COOLDOWN;
    }
}

CharCommand AutopilotBrain::Throw(const AutopilotView& v, engine::Vec3 target, bool skill) {
    // The weapon flies along the view: turn it onto the target in the same step as the press.
    CharCommand c;
    c.sightYaw = autopilot::TurnBetween(v.viewYaw, autopilot::HeadingTo(v.position, target));
    (skill ? c.skill : c.attack) = true;
    return c;
}

CharCommand AutopilotBrain::Human(const AutopilotView& v, float dt) {
    const ItemType held = v.held;
    if (v.dino) {
        const engine::Vec3 dino = *v.dino;
        const float d = FlatDistance(v.position, dino);
        if (v.canAct && attackWait <= 0.0f && d <= v.sight) {
            attackWait = v.attackCoolTime;
            return Throw(v, dino, false);
        }
        const bool grenadeFits =
            held == ItemType::Bullet_Grenade && d >= AUTOPILOT_GRENADE_MIN_RANGE && d <= v.sight + 1.0f;
        const bool spearFits = held == ItemType::Bullet_Spear && d <= v.sight;
        if (v.canAct && skillWait <= 0.0f && (grenadeFits || spearFits)) {
            skillWait = AUTOPILOT_ITEM_COOLDOWN;
            return Throw(v, dino, true);
        }
        // A hurt T-Rex with several humans about: they close in to throwing range together rather than
        // scatter, keeping clear of its jaws, and throw as their buttons allow.
        if (v.cageOpen && d > AUTOPILOT_GANG_KEEP_OFF && autopilot::GangUp(v, dino)) {
            fleeGoal.reset();
            const engine::Vec3 away = v.position - dino;
            const float len = glm::length(engine::Vec3(away.x, 0.0f, away.z));
            const float keep = std::max(AUTOPILOT_GANG_KEEP_OFF + 1.0f, v.sight - 0.5f);
            const engine::Vec3 spot =
                len > 1e-3f ? dino + engine::Vec3(away.x, 0.0f, away.z) * (keep / len) : v.position;
            return WalkTo(v, spot, true, dt, 1.0f);
        }
        if (v.cageOpen && d < AUTOPILOT_FLEE_RANGE) {
            fleeKeep -= dt;
            if (!fleeGoal || fleeKeep <= 0.0f || FlatDistance(v.position, *fleeGoal) < 2.0f) {
                fleeGoal = autopilot::FleeGoal(v, dino);
                fleeKeep = FLEE_KEEP_SECONDS;
            }
            CharCommand c = WalkTo(v, *fleeGoal, true, dt);
            const bool boost = held == ItemType::Active_Potion_SteamPack && v.hp > STEAMPACK_MIN_HP;
            const bool refill = held == ItemType::Active_Potion_Stamina && v.stamina < TIRED_STAMINA;
            if (v.canAct && skillWait <= 0.0f && (boost || refill)) {
                c.skill = true;
                skillWait = AUTOPILOT_ITEM_COOLDOWN;
            }
            return c;
        }
    }
    fleeGoal.reset();

    std::optional<AutopilotPickup> goal;
    if (v.hp < AUTOPILOT_HUNGRY_HP) goal = autopilot::NearestPickup(v, ItemGroup::Food);
    if (!goal && held == ItemType::None) goal = autopilot::NearestPickup(v, ItemGroup::Active);
    // Fed and armed, a top-up still beats wandering.
    if (!goal && v.hp < 100.0f) goal = autopilot::NearestPickup(v, ItemGroup::Food);
    CharCommand c = goal ? WalkTo(v, goal->position, v.hp < STARVING_HP, dt) : Wander(v, false, dt);
    // A quiet moment: look where the T-Rex is.
    if (v.canAct && skillWait <= 0.0f && held == ItemType::Active_GPS) {
        c.skill = true;
        skillWait = AUTOPILOT_ITEM_COOLDOWN;
    }
    return c;
}

CharCommand AutopilotBrain::Dino(const AutopilotView& v, float dt) {
    if (!v.cageOpen) return {};
    const std::optional<engine::Vec3> prey = autopilot::NearestHuman(v);
    if (!prey) return Wander(v, false, dt);
    const float d = FlatDistance(v.position, *prey);
    // At its prey it presses on into it rather than stepping aside.
    CharCommand c = WalkTo(v, *prey, d < DINO_RUN_RANGE, dt, AUTOPILOT_BITE_RANGE);
    if (!v.canAct) return c;
    if (d < AUTOPILOT_BITE_RANGE && attackWait <= 0.0f) {
        c.attack = true;
        attackWait = v.attackCoolTime;
    } else if (v.held == ItemType::TrexSkill && skillWait <= 0.0f && d > AUTOPILOT_BITE_RANGE &&
               d < v.sight) {
        // The roar slows every human within sight; it holds the T-Rex still for two seconds.
        c.skill = true;
        skillWait = AUTOPILOT_ROAR_COOLDOWN;
    }
    return c;
}

CharCommand AutopilotBrain::Ghost(const AutopilotView& v, float dt) {
    // A ghost drifts about the island, watching; it walks, since a ghost's run is fast.
    return Wander(v, false, dt);
}

CharCommand AutopilotBrain::Wander(const AutopilotView& v, bool run, float dt) {
    wanderKeep -= dt;
    if (!wanderGoal || wanderKeep <= 0.0f || FlatDistance(v.position, *wanderGoal) < 1.5f) {
        wanderGoal.reset();
        if (v.rand == nullptr) return {};
        if (v.nav != nullptr) wanderGoal = v.nav->RandomPointAround(v.position, WANDER_RADIUS, *v.rand);
        if (!wanderGoal)
            wanderGoal = v.position + DirOf(v.rand->Range(0.0f, 360.0f)) * (WANDER_RADIUS * 0.5f);
        wanderKeep = WANDER_KEEP_SECONDS;
    }
    return WalkTo(v, *wanderGoal, run, dt);
}

CharCommand AutopilotBrain::WalkTo(const AutopilotView& v, engine::Vec3 goal, bool run, float dt,
                                   float closeEnough) {
    CharCommand c;
    c.run = run;
    if (detourLeft > 0.0f) {
        detourLeft -= dt;
        if (detourLeft <= 0.0f) replanIn = 0.0f;
        c.move = autopilot::MoveInView(detourDir, v.viewYaw);
        return c;
    }
    progressTimer += dt;
    if (progressTimer >= STUCK_SECONDS) {
        if (FlatDistance(v.position, progressFrom) < STUCK_DISTANCE &&
            FlatDistance(v.position, goal) > closeEnough) {
            const float side = v.rand != nullptr ? v.rand->Range(60.0f, 120.0f) : 90.0f;
            const float sign = v.rand != nullptr && v.rand->Value() < 0.5f ? -1.0f : 1.0f;
            detourDir = DirOf(autopilot::HeadingTo(v.position, goal) + sign * side);
            detourLeft = DETOUR_SECONDS;
        }
        progressFrom = v.position;
        progressTimer = 0.0f;
    }
    engine::Vec3 target = goal;
    if (v.nav != nullptr) {
        replanIn -= dt;
        if (!plannedGoal || FlatDistance(*plannedGoal, goal) > REPLAN_DISTANCE || replanIn <= 0.0f) {
            corners = v.nav->FindPath(v.position, goal).corners;
            nextCorner = 0;
            plannedGoal = goal;
            replanIn = REPLAN_SECONDS;
        }
        while (nextCorner < corners.size() && FlatDistance(v.position, corners[nextCorner]) < CORNER_REACHED)
            ++nextCorner;
        // Past the last corner (the mesh point nearest the goal) it walks on to the goal itself.
        if (nextCorner < corners.size()) target = corners[nextCorner];
    }
    if (FlatDistance(v.position, target) < ARRIVED) {
        c.run = false;
        return c;
    }
    c.move = autopilot::MoveInView(target - v.position, v.viewYaw);
    return c;
}

} // namespace moorwake::game
