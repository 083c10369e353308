// A bot's timed routines: walking and resting, wandering, turning, stamina, and the senses of each side.
// They run independently and meet only in the bot's flags, each looking again at its own pace.
#include "game/bots/LobbyAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/WorldNavigation.h"
#include "engine/physics/WorldPhysics.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace moorwake::game {

using engine::Vec3;

// A zero id means not running, so repeated calls, such as two delayed ones after two quick kills,
// leave a single routine.
void LobbyAI::StartMove() {
    if (moveRoutine == 0) moveRoutine = StartRoutine(MoveRoutine());
}

void LobbyAI::StartRandPos() {
    if (wanderRoutine == 0) wanderRoutine = StartRoutine(WanderRoutine());
}

void LobbyAI::StartLook() {
    if (lookRoutine == 0) lookRoutine = StartRoutine(TurnRoutine());
}

void LobbyAI::StopLook() {
    StopRoutine(lookRoutine);
    lookRoutine = 0;
}

// Stopping drops the walk and the velocity; the agent stands until something resumes it.
void LobbyAI::StopAgent() {
    if (auto* agent = Agent()) {
        agent->Warp(agent->Position());
        agent->Stop();
    }
}

void LobbyAI::ResumeAgent() {
    if (auto* agent = Agent()) agent->Resume();
}

// Only sets the goal and does not resume a stopped agent; callers that want it walking call
// ResumeAgent themselves. The fallback matters most for FleeDestination, whose point 30 units away
// can lie off the mesh.
void LobbyAI::SetDestination(Vec3 destination) {
    auto* agent = Agent();
    if (agent == nullptr) return;
    if (agent->SetDestination(destination)) return;
    // Far out over water there is no ground to aim at: head as far that way as the ground goes.
    auto* mesh = engine::Navigation(world()).Mesh();
    if (mesh != nullptr) agent->SetDestination(mesh->MoveAlongSurface(agent->Position(), destination));
}

// Without terrain, or outside its bounds, the height stays as given.
Vec3 LobbyAI::OnGround(Vec3 p) const {
    if (terrain != nullptr && terrain->Contains(p.x, p.z)) p.y = terrain->HeightAt(p.x, p.z);
    return p;
}

// With no patrol points the bot's own position is returned, so a wander step keeps it in place.
Vec3 LobbyAI::RandomDestination() {
    if (patrolPoints.empty()) return transform().Position();
    const auto pick = static_cast<size_t>(rand.Range(0, static_cast<int32_t>(patrolPoints.size())));
    return OnGround(patrolPoints[pick]);
}

// Walks for 8 to 12 whole seconds, then rests for 2 to 4. Time with a target in sight does not
// count, so a 10 s walk with a 4 s chase lasts 14 s. Resting ends without resuming the agent:
// WanderRoutine does that, or HuntRoutine once it has a target, and either may do so before
// `resting` clears.
engine::Routine LobbyAI::MoveRoutine() {
    for (;;) {
        float timeLeft = static_cast<float>(rand.Range(8, 13));
        while (timeLeft > 0.0f) {
            // Set each frame because isRun can change at any time, and always from `speed`, not
            // the agent's current value, so the doubling never compounds.
            if (auto* agent = Agent()) agent->Params().speed = MoveSpeed(speed, isRun);
            timeLeft = WalkTimeLeft(timeLeft, world().GetTime().deltaTime, isFindTarget);
            co_await engine::NextFrame{};
        }
        StopAgent();
        resting = true;
        co_await engine::WaitRealSeconds(rand.Range(2, 5));
        resting = false;
    }
}

// Every 4 to 10 s picks a new patrol point. With a target in sight the whole step is skipped,
// ResumeAgent included, so it does not overwrite the goal of the flight or chase.
engine::Routine LobbyAI::WanderRoutine() {
    for (;;) {
        if (!isFindTarget) {
            StopAgent();
            SetDestination(RandomDestination());
            ResumeAgent();
        }
        co_await engine::WaitRealSeconds(rand.Range(4, 11));
    }
}

engine::Routine LobbyAI::TurnRoutine() {
    for (;;) {
        const auto* agent = Agent();
        if (agent != nullptr && glm::length(agent->Velocity()) > 0.0f) {
            // The heading is read back from the transform, so a bot turned by someone else turns on from
            // there.
            const Vec3 forward = transform().Forward();
            // atan2 takes x before z so that 0 faces +z, as TurnTowards expects.
            const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
            const float turned = TurnTowards(yaw, agent->Velocity(), turnSpeed, world().GetTime().deltaTime);
            // The rotation is rebuilt from yaw alone, which keeps the bot upright.
            transform().SetRotation(glm::angleAxis(glm::radians(turned), Vec3(0.0f, 1.0f, 0.0f)));
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine LobbyAI::StaminaProcess() {
    const engine::WaitRealSeconds tick(BOT_TICK_SECONDS);
    for (;;) {
        // The step uses the default tick of BOT_TICK_SECONDS, the same as the wait, so the two
        // must change together. With the default settings 100 points drain in 50 ticks of running,
        // about 5 s.
        stamina = StaminaAfterTick(stamina, isMove, isRun, {maxStamina, recovStaminaSec, decStaminaSec});
        co_await tick;
    }
}

// Fills `sensed` and `sensedPositions` in step, so one index serves both. They are cleared before
// the service check, so without physics nothing is sensed, rather than the last result.
void LobbyAI::Sense(float range) {
    sensed.clear();
    sensedPositions.clear();
    hits.clear();
    auto* service = world().FindService<engine::WorldPhysics>();
    if (service == nullptr) return;
    service->Physics().OverlapSphere(transform().Position(), range, findLayer, hits);
    for (const engine::OverlapHit& hit : hits) {
        if (!hit.owner || hit.owner.Get() == &gameObject()) continue;
        sensed.push_back(hit.owner);
        sensedPositions.push_back(hit.owner->transform().Position());
    }
}

// A human senses all round, with no cone, and flees the first hit the overlap reports. `target`
// keeps its last value when nothing is near, so isFindTarget tells whether it is current.
engine::Routine LobbyAI::FleeRoutine() {
    const engine::WaitRealSeconds tick(BOT_TICK_SECONDS);
    for (;;) {
        Sense(detectRange);
        isFindTarget = !sensed.empty();
        if (isFindTarget) {
            target = sensed.front();
            // Only a new destination: a resting bot keeps standing until its next wander step.
            SetDestination(FleeDestination(transform().Position(), sensedPositions.front()));
        }
        co_await tick;
    }
}

bool LobbyAI::FindTargets(float range, float minRange) {
    Sense(range);
    const auto best =
        game::FindTargets(transform().Position(), transform().Forward(), sensedPositions, angle, minRange);
    if (best) target = sensed[*best];
    return best.has_value();
}

engine::Routine LobbyAI::HuntRoutine() {
    const engine::WaitRealSeconds tick(BOT_TICK_SECONDS);
    for (;;) {
        // With a detectRange of 10, prey 8 units behind goes unnoticed, but at 6 it is within
        // BOT_NEAR_SENSE and is found.
        isFindTarget = FindTargets(detectRange, BOT_NEAR_SENSE);
        if (isFindTarget && target) {
            ResumeAgent();
            // The goal is only a fifth of the way and is set again on each look, so the path keeps
            // bending toward where the prey is now.
            SetDestination(
                OnGround(ChaseDestination(transform().Position(), target->transform().Position())));
        }
        // Passing attackRange twice makes direction irrelevant this close. The search runs before
        // the isAttack test, so it can change `target` even during an attack.
        if (FindTargets(attackRange, attackRange) && !isAttack) {
            StartRoutine(Attack());
            co_await engine::WaitRealSeconds(rand.Range(0.2f, 0.8f));
        }
        co_await tick;
    }
}

// Runs beside HuntRoutine so the chase continues. The hunter's pause of at most 0.8 s is shorter
// than these 1.5 s, so isAttack is what prevents overlapping attacks.
engine::Routine LobbyAI::Attack() {
    isAttack = true;
    if (anim) anim->SetTrigger("Attack");
    co_await engine::WaitRealSeconds(1.5);
    isAttack = false;
}

} // namespace moorwake::game
