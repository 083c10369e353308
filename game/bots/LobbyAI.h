// A computer-driven character of bot mode: a human that wanders between patrol points, rests and runs from
// the T-Rex, or the T-Rex that wanders, searches its cone, chases and kills. It walks with a navigation
// agent, has a kinematic body on its layer (the T-Rex also a bite trigger) and nothing on the network: each
// peer runs its own.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/geometry/HeightField.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Text.h"
#include "game/bots/BotAnimator.h"
#include "game/bots/BotRules.h"

#include <cstdint>
#include <vector>

namespace moorwake::game {

class LobbyAI : public engine::Component, public engine::ContactReceiver {
  public:
    // Set before Awake, as the scene's author does. `nav` and `collider` are made in Awake when empty.
    engine::NavAgentId nav;
    engine::NavAgentParams agentParams; // the agent's speed at start is the walking speed
    const engine::HeightField* terrain = nullptr;
    engine::Ref<BotAnimator> anim;
    engine::Ref<engine::Text> nicknameTxt; // optional
    float speed = 0.0f;
    float turnSpeed = 360.0f;
    float detectRange = 10.0f;
    float attackRange = 2.0f;
    engine::LayerMask findLayer = 0;
    float angle = 90.0f;
    float stamina = BOT_DEFAULT_MAX_STAMINA;
    float maxStamina = BOT_DEFAULT_MAX_STAMINA;
    float recovStaminaSec = 10.0f;
    float decStaminaSec = 5.0f;
    bool isMove = false;
    bool isRun = false;
    bool isDino = false;
    bool isAttack = false;
    bool isFindTarget = false;
    engine::BodyId collider;
    engine::Ref<engine::GameObject> patrolZoneParent;
    // The bot's own generator (its draws are nobody else's business); 0 seeds it from the device.
    uint32_t randomSeed = 0;
    // A human's skins to pick from; the chosen index is SkinIdx() from Start on.
    int32_t skinCount = 1;
    float bodyRadius = 0.4f;
    float bodyHeight = 1.8f;
    float biteRadius = 2.5f; // the T-Rex's contact trigger round its middle: its jaws reach past its body

    void StartMove();
    void StartRandPos();
    void StartLook();
    void StopLook();

    // The bot has been caught: it falls where it stands and keeps only its body and animation.
    void Die();

    int32_t SkinIdx() const { return skinIdx; }
    // Between walking phases: the agent stands for 2 to 4 s.
    bool Resting() const { return resting; }
    bool IsDead() const { return dead; }
    const std::vector<engine::Vec3>& PatrolPoints() const { return patrolPoints; }
    engine::Ref<engine::GameObject> Target() const { return target; }
    engine::BodyId BiteTrigger() const { return biteTrigger; }
    engine::NavAgent* Agent();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(const engine::Contact& contact) override;

  private:
    engine::Routine MoveRoutine();
    engine::Routine WanderRoutine();
    engine::Routine TurnRoutine();
    engine::Routine LookRoutine();
    engine::Routine StaminaProcess();
    engine::Routine FleeRoutine();
    engine::Routine HuntRoutine();
    engine::Routine Attack();

    void StopAgent();
    void ResumeAgent();
    void SetDestination(engine::Vec3 destination);
    engine::Vec3 OnGround(engine::Vec3 p) const;
    engine::Vec3 RandomDestination();
    // The colliders on findLayer within `range`, with their owners' positions.
    void Sense(float range);
    bool FindTargets(float range, float minRange);
    void SyncBodies();
    void ReleaseBodies();

    engine::Random rand;
    std::vector<engine::Vec3> patrolPoints;
    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::GameObject>> sensed;
    std::vector<engine::Vec3> sensedPositions;
    std::vector<engine::OverlapHit> hits;
    engine::BodyId biteTrigger;
    uint64_t moveRoutine = 0;
    uint64_t wanderRoutine = 0;
    uint64_t lookRoutine = 0;
    int32_t skinIdx = -1;
    bool resting = false;
    bool dead = false;
};

} // namespace moorwake::game
