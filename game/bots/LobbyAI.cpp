// A bot's creation, per-frame state, contacts and death; its timed routines are in LobbyAIRoutines.cpp.
#include "game/bots/LobbyAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/WorldNavigation.h"
#include "engine/physics/WorldPhysics.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <random>

namespace moorwake::game {

using engine::Vec3;

namespace {
// Each bot's Awake calls this, so the lookup keeps the registration to once per World. The names
// must match those OnTriggerEnter passes to Invoke.
void RegisterOperations(engine::World& world) {
    auto& ops = world.Operations();
    if (ops.Find(typeid(LobbyAI), "StartMove", {}) != nullptr) return;
    ops.Register<LobbyAI>("StartMove", &LobbyAI::StartMove);
    ops.Register<LobbyAI>("StartRandPos", &LobbyAI::StartRandPos);
}
} // namespace

// Null without a navigation service, so callers test the result, and the routines ask again after
// each wait instead of keeping the pointer.
engine::NavAgent* LobbyAI::Agent() {
    auto* service = world().FindService<engine::WorldNavigation>();
    return service != nullptr ? service->Nav().Agent(nav) : nullptr;
}

// The order matters: the generator is seeded before the first draw, and the bot stands at its
// patrol point before the agent is added there. For a given seed, the draws are the patrol point,
// the yaw and, when there is a text, the nickname.
void LobbyAI::Awake() {
    rand.Seed(randomSeed != 0 ? randomSeed : std::random_device{}());
    RegisterOperations(world());
    if (patrolZoneParent) {
        for (engine::Transform* child : patrolZoneParent->transform().Children())
            patrolPoints.push_back(child->Position());
    }
    if (!patrolPoints.empty()) {
        const auto pick = static_cast<size_t>(rand.Range(0, static_cast<int32_t>(patrolPoints.size())));
        transform().SetPosition(patrolPoints[pick]);
    }
    const auto yaw = static_cast<float>(rand.Range(0, 360));
    transform().SetRotation(glm::angleAxis(glm::radians(yaw), Vec3(0.0f, 1.0f, 0.0f)));
    if (nicknameTxt) nicknameTxt->text = BotNickname(rand.Range(0, 10000));

    if (!nav) nav = engine::Navigation(world()).AddAgent(transform().Position(), agentParams);
    // The agent may have been placed elsewhere than asked, so the transform takes over its
    // position.
    if (auto* agent = Agent()) transform().SetPosition(agent->Position());
    auto& physics = engine::Physics(world());
    // The owner reference is how Sense and OnTriggerEnter get from a collider back to its bot.
    const engine::BodyInfo info{gameObject().layer, gameObject().tag, gameObject().SelfRef()};
    if (!collider.Valid()) {
        engine::RigidBodyDesc body;
        body.shape = engine::CollisionShape::Capsule(bodyRadius, bodyHeight);
        body.kinematic = true;
        body.useGravity = false;
        body.info = info;
        collider = physics.AddRigidBody(body);
    }
    if (isDino && !biteTrigger.Valid())
        biteTrigger = physics.AddTrigger(engine::CollisionShape::Sphere(biteRadius), {}, info,
                                         engine::TriggerCallsOn(gameObject().SelfRef()));
    // Neither body was given the bot's position above; without this they would wait for the first
    // Update to reach it.
    SyncBodies();
}

void LobbyAI::Start() {
    // The walking speed must be read before MoveRoutine starts, because that routine overwrites
    // the agent's speed, doubled when running.
    if (auto* agent = Agent()) speed = agent->Params().speed;
    // A skinCount of zero or less still yields index 0; the T-Rex keeps -1.
    if (!isDino) skinIdx = rand.Range(0, std::max(skinCount, 1));
    StartMove();
    StartRandPos();
    StartRoutine(TurnRoutine());
    StartRoutine(StaminaProcess());
    StartRoutine(isDino ? HuntRoutine() : FleeRoutine());
}

// Combines what the routines left in stamina and isFindTarget into isRun and isMove, which
// StaminaProcess and MoveRoutine read in turn. The agent leads: the transform copies its position,
// then the bodies copy the transform.
void LobbyAI::Update() {
    if (dead) return;
    isRun = IsRunning(isFindTarget, stamina);
    const engine::NavAgent* agent = Agent();
    isMove = agent != nullptr && glm::length(agent->Velocity()) > 0.0f;
    if (anim) {
        anim->SetBool("IsRun", isRun);
        anim->SetBool("IsMove", isMove);
    }
    if (agent != nullptr) transform().SetPosition(agent->Position());
    SyncBodies();
}

void LobbyAI::SyncBodies() {
    auto* service = world().FindService<engine::WorldPhysics>();
    if (service == nullptr) return;
    const Vec3 feet = transform().Position();
    // The transform is at the feet but the shapes are centred, so a height of 1.8 lifts them by
    // 0.9.
    const Vec3 center = feet + Vec3(0.0f, bodyHeight * 0.5f, 0.0f);
    if (collider.Valid()) service->Physics().SetPose(collider, {center, transform().Rotation()});
    if (biteTrigger.Valid()) service->Physics().SetPose(biteTrigger, {center, transform().Rotation()});
}

void LobbyAI::OnDisable() {
    // StartMove and StartRandPos do nothing while their id is non-zero, so stale ids would keep
    // them from starting again.
    moveRoutine = wanderRoutine = lookRoutine = 0; // the World stops a disabled component's routines
}

// This is where a bot dies; the Attack routine only plays the animation. After a kill the walking
// and wandering routines restart after separate random delays, while hunting goes on.
void LobbyAI::OnTriggerEnter(const engine::Contact& contact) {
    if (dead || contact.otherLayer != engine::layers::HUMAN_CHAR || !contact.otherOwner) return;
    LobbyAI* victim = contact.otherOwner->GetComponent<LobbyAI>();
    if (victim == nullptr || victim == this || victim->dead) return; // only bots die by contact
    victim->Die();
    StopRoutine(moveRoutine);
    StopRoutine(wanderRoutine);
    // Without the zeros the two delayed calls would find a routine id still set and start nothing.
    moveRoutine = wanderRoutine = 0;
    Invoke("StartMove", rand.Range(1.0f, 3.0f));
    Invoke("StartRandPos", rand.Range(0.5f, 3.0f));
}

// Destroys only this component, so the object and its BotAnimator remain to show the death. The
// agent and bodies go at once, so the fallen bot no longer blocks or gets sensed.
void LobbyAI::Die() {
    if (dead) return;
    dead = true;
    isMove = isRun = isFindTarget = false;
    gameObject().layer = engine::layers::DEFAULT;
    if (anim) anim->SetTrigger("Death");
    ReleaseBodies();
    world().Destroy(*this);
}

// Runs twice for a caught bot, from Die and then from OnDestroy; the cleared ids make the second
// pass skip both physics removals.
void LobbyAI::ReleaseBodies() {
    if (auto* service = world().FindService<engine::WorldNavigation>()) service->Nav().RemoveAgent(nav);
    nav = {};
    if (auto* service = world().FindService<engine::WorldPhysics>()) {
        if (collider.Valid()) service->Physics().Remove(collider);
        if (biteTrigger.Valid()) service->Physics().Remove(biteTrigger);
    }
    collider = {};
    biteTrigger = {};
}

void LobbyAI::OnDestroy() {
    ReleaseBodies();
}

} // namespace moorwake::game
