// An effect's timer, its early end and its following of a character.
#include "game/match/GameCFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/match/GameHandler.h"
#include "game/match/ObjectPooler.h"

namespace moorwake::game {

void GameCFX::OnEnable() {
    ++handOut;
    emitting = true;
    elapsed = 0.0f;
    StartRoutine(ReturnAfter(autoDestroyTimer, handOut));
}

void GameCFX::Start() {
    if (auto* gh = GameHandler::GetInstance(world())) {
        // The match is over: everything still playing stops and fades.
        endSub = gh->OnGameEnd.Subscribe([this] { RemoveImmediately(handOut); });
    }
}

void GameCFX::Follow(engine::GameObject* parent, engine::Vec3 localPos) {
    follow = parent != nullptr ? parent->SelfRef() : engine::Ref<engine::GameObject>();
    followed = parent != nullptr;
    followOffset = localPos;
    Place();
}

void GameCFX::Place() {
    // Kept under the pool's owner and moved along instead of parented, so a character that leaves the scene
    // never takes a pooled effect with it.
    if (engine::GameObject* f = follow.Get()) {
        transform().SetPosition(f->transform().TransformPoint(followOffset));
    } else if (!followed) {
        transform().SetPosition(followOffset);
    }
}

void GameCFX::Update() {
    elapsed += static_cast<float>(world().GetTime().deltaTime);
}

void GameCFX::LateUpdate() {
    if (followed && !follow && emitting) {
        // What it sat on is gone: it ends where it last was.
        RemoveImmediately(handOut);
        return;
    }
    Place();
}

void GameCFX::RemoveImmediately(uint64_t forHandOut) {
    if (forHandOut != handOut || !emitting || !gameObject().ActiveInHierarchy()) return;
    emitting = false;
    StopAllRoutines();
    StartRoutine(ReturnAfter(autoDestroyTimer, handOut));
}

engine::Routine GameCFX::ReturnAfter(float seconds, uint64_t forHandOut) {
    co_await engine::WaitSeconds(seconds);
    if (auto* pooler = ObjectPooler::GetInstance(world())) pooler->RemoveCFX(*this, forHandOut);
}

} // namespace moorwake::game
