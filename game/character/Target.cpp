// The marker's following and its return to the pool.
#include "game/character/Target.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/match/GameHandler.h"
#include "game/match/ObjectPooler.h"

namespace moorwake::game {

void Target::OnEnable() {
    focused = false;
    targetTr.Reset();
}

void Target::Start() {
    if (auto* gh = GameHandler::GetInstance(world())) {
        endSub = gh->OnGameEnd.Subscribe([this] { OffFocus(); });
        resetSub = gh->OnGameReset.Subscribe([this] { OffFocus(); });
    }
}

void Target::OnFocus(engine::GameObject& target) {
    ++focusCount;
    focused = true;
    targetTr = target.SelfRef();
    LateUpdate();
}

void Target::OffFocus() {
    if (!focused) return;
    focused = false;
    StartRoutine(ReleaseLater(focusCount));
}

void Target::LateUpdate() {
    if (!focused) return;
    if (const engine::GameObject* t = targetTr.Get())
        transform().SetPosition(t->transform().Position() + engine::Vec3(0.0f, HEIGHT, 0.0f));
}

engine::Routine Target::ReleaseLater(uint64_t forFocus) {
    co_await engine::WaitSeconds(RELEASE_DELAY);
    // Focused again meanwhile: the marker stays with its new character.
    if (forFocus != focusCount || focused) co_return;
    targetTr.Reset();
    if (auto* pooler = ObjectPooler::GetInstance(world())) pooler->RemoveTarget(*this);
}

} // namespace moorwake::game
