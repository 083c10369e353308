// The meal as a component: steps the meal's pose on game time and puts it on the jaw model.
#include "game/character/CharMeal.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace moorwake::game {

namespace {
engine::GameObject& Child(engine::World& world, const char* name, engine::Transform& parent,
                          engine::Vec3 local) {
    auto& obj = world.CreateObject(name);
    obj.transform().SetParent(&parent, false);
    obj.transform().localPosition = local;
    return obj;
}
} // namespace

CharMeal& CharMeal::AddTo(engine::GameObject& dino, engine::Transform& jaws) {
    engine::World& world = dino.world();
    auto& holder = Child(world, "EatOffset", jaws, engine::Vec3(0.0f));
    // Down and back into the throat.
    auto& swallow = Child(world, "EatMoveOffset", jaws, engine::Vec3(0.0f, -0.4f, -1.0f));
    auto& model = Child(world, "EatenHuman", holder.transform(), engine::Vec3(0.0f));
    model.SetActive(false);
    auto& stomach = Child(world, "StomachOffset", dino.transform(), engine::Vec3(0.0f, 0.2f, -0.3f));
    return dino.AddComponentWith<CharMeal>([&](CharMeal& m) {
        m.eatOffsetTr = holder.SelfRef();
        m.eatMoveOffsetTr = swallow.SelfRef();
        m.eatenHuman = model.SelfRef();
        m.stomachOffset = stomach.SelfRef();
        m.firstEatenHumanPos = holder.transform().localPosition;
        m.firstEatenHumanRotate = holder.transform().localRotation;
    });
}

void CharMeal::Begin(int32_t skinIdx) {
    eatenSkin = skinIdx;
    running = true;
    eating = false;
    elapsed = 0.0f;
    if (engine::GameObject* holder = eatOffsetTr.Get())
        holder->transform().localRotation = firstEatenHumanRotate;
    Apply(MealAt(0.0f, firstEatenHumanPos, firstEatenHumanPos));
}

engine::Vec3 CharMeal::JawsPosition() const {
    if (const engine::GameObject* holder = eatOffsetTr.Get()) return holder->transform().Position();
    return transform().Position();
}

engine::Vec3 CharMeal::StomachPosition() const {
    if (const engine::GameObject* stomach = stomachOffset.Get()) return stomach->transform().Position();
    return transform().Position();
}

void CharMeal::Update() {
    if (!running) return;
    elapsed += world().GetTime().deltaTime; // game time, as the animation it goes with
    const engine::GameObject* swallow = eatMoveOffsetTr.Get();
    const engine::Vec3 to = swallow != nullptr ? swallow->transform().localPosition : firstEatenHumanPos;
    const MealPose pose = MealAt(elapsed, firstEatenHumanPos, to);
    if (pose.eating && !eating) ++eatTriggers;
    eating = pose.eating;
    Apply(pose);
    if (!pose.shown) running = false;
}

void CharMeal::Apply(const MealPose& pose) {
    if (engine::GameObject* holder = eatOffsetTr.Get()) holder->transform().localPosition = pose.offsetLocal;
    if (engine::GameObject* model = eatenHuman.Get()) {
        model->transform().localScale = engine::Vec3(pose.scale);
        if (model->ActiveSelf() != pose.shown) model->SetActive(pose.shown);
    }
}

} // namespace moorwake::game
