// The arrow's frame: the rule steps it toward its target.
#include "game/character/CharArrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace moorwake::game {

engine::Vec3 CharArrow::Position() const {
    return transform().Position() + engine::Vec3(0.0f, HEIGHT, 0.0f);
}

void CharArrow::ShowArrow(engine::GameObject& target, float time) {
    if (time == 0.0f) return;
    targetTr = target.SelfRef();
    state = StepArrow(game::ShowArrow(state, time), Position(), target.transform().Position(), 0.0f);
}

void CharArrow::Disable() {
    targetTr.Reset();
    state = {};
}

void CharArrow::Update() {
    if (!state.shown) return;
    const engine::GameObject* t = targetTr.Get();
    std::optional<engine::Vec3> at;
    if (t != nullptr) at = t->transform().Position();
    const float dt = world().GetTime().deltaTime;
    state = StepArrow(state, Position(), at, dt);
    if (!state.shown) targetTr.Reset();
}

} // namespace moorwake::game
