// The ghost set-up and the eaten human's camera ride.
#include "game/character/CharGhost.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/WorldPhysics.h"
#include "game/character/CharHandler.h"
#include "game/character/CharMeal.h"
#include "game/character/CharMovement.h"
#include "game/match/GameHandler.h"

namespace moorwake::game {

void SetGhostCollisions(engine::PhysicsWorld& physics) {
    for (const int layer : {engine::layers::HUMAN_CHAR, engine::layers::DINO_CHAR, engine::layers::BULLET,
                            engine::layers::ITEM, engine::layers::GHOST})
        physics.SetLayersCollide(engine::layers::GHOST, layer, false);
}

void CharGhost::Awake() {
    handler = gameObject().GetComponent<CharHandler>();
}

void CharGhost::BeginDeath(const DeathSteps& steps) {
    if (handler == nullptr) handler = gameObject().GetComponent<CharHandler>();
    if (handler == nullptr || !steps.ghost) return;
    if (steps.cameraRide) StartRoutine(RideProcess(RIDE_TIME));
    StartRoutine(GhostProcess(GHOST_LOCK_TIME));
}

void CharGhost::ToGhostLayer() {
    gameObject().layer = engine::layers::GHOST;
    CharMovement* movement = handler->Movement();
    if (movement == nullptr || !movement->Body().Valid()) return;
    engine::PhysicsWorld& physics = engine::Physics(world());
    SetGhostCollisions(physics);
    physics.SetLayer(movement->Body(), engine::layers::GHOST);
}

engine::Routine CharGhost::GhostProcess(float lockTime) {
    CharHandler& c = *handler;
    if (c.isMine) {
        c.SetHp(100.0f);
        c.SetStamina(100.0f);
        c.improveSpeedValue = 1.0f;
        c.improveSpeedTime = 0.0f;
        c.slowTime = 0.0f;
        c.slowValue = 1.0f;
        c.speed = GHOST_SPEED;
        c.isRun = true;
        c.isMove = true;
        c.isDrained = false;
        c.isStatic = false;
        // The ghost's camera draws the other ghosts.
        CameraRigState rig = c.Rig();
        rig.cullingMask = culling::MaskOf(culling::DEAD_GHOST);
        c.SetRig(rig);
    }
    ToGhostLayer();
    c.AddStatic(lockTime);
    co_await engine::WaitRealSeconds(lockTime);
    minimapIcon = ICON_MINIMAP_RIP;
    if (c.isMine) {
        CameraRigState rig = c.Rig();
        rig.minimapCullingMask = culling::MaskOf(culling::MINIMAP_REBIRTH);
        c.SetRig(rig);
    }
    c.isGhost = true;
    c.OnRebirth.Invoke(c.isMine);
}

engine::Routine CharGhost::RideProcess(float time) {
    GameHandler* rules = GameHandler::GetInstance(world());
    CharHandler* dino = rules != nullptr ? rules->DinoChar() : nullptr;
    if (dino == nullptr) co_return;
    engine::Ref<CharHandler> dinoRef = dino->SelfRef<CharHandler>();
    CharHandler& me = *handler;
    CameraRigState rig = me.Rig();
    rig.mode = CameraMode::Stopped;
    me.SetRig(rig);
    riding = true;
    float left = time;
    while (left > 0.0f) {
        co_await engine::EndOfFrame{};
        CharHandler* rex = dinoRef.Get();
        // The match ended under the ride (its camera follows the character again), or the T-Rex is gone.
        if (rex == nullptr || me.Rig().mode != CameraMode::Stopped) break;
        const float dt = world().GetTime().deltaTime;
        left -= dt;
        const CharMeal* meal = rex->gameObject().GetComponent<CharMeal>();
        const engine::Vec3 jaws = meal != nullptr ? meal->JawsPosition() : rex->Position();
        me.SetRig(RideStep(me.Rig(), jaws, rex->Position(), dt, static_cast<float>(me.charData.sightTopLimit),
                           static_cast<float>(me.charData.sightBottomLimit)));
    }
    riding = false;
    if (me.Rig().mode != CameraMode::Stopped) co_return;
    rig = me.Rig();
    rig.mode = CameraMode::ThirdPerson;
    me.SetRig(rig);
    if (CharHandler* rex = dinoRef.Get(); rex != nullptr && me.Movement() != nullptr) {
        const CharMeal* meal = rex->gameObject().GetComponent<CharMeal>();
        me.Movement()->Teleport(meal != nullptr ? meal->StomachPosition() : rex->Position());
    }
}

} // namespace moorwake::game
