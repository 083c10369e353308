// The T-Rex's meal on each of its copies: after a bite the eaten human shows in its jaws, then shrinks
// down its throat. The model rides on a holder below the jaws, so it follows the head wherever it turns.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/character/DeathRules.h"

#include <cstdint>

namespace moorwake::game {

class CharMeal : public engine::Component {
  public:
    // Builds the meal's points on a T-Rex: the holder (`eatOffsetTr`) and the point it is pulled to while
    // swallowing (`eatMoveOffsetTr`) below the jaws, the display model (`eatenHuman`) on the holder, and
    // the point inside the body where the eaten human's ghost is put (`stomachOffset`).
    static CharMeal& AddTo(engine::GameObject& dino, engine::Transform& jaws);

    engine::Ref<engine::GameObject> eatOffsetTr;
    engine::Ref<engine::GameObject> eatMoveOffsetTr;
    engine::Ref<engine::GameObject> stomachOffset;
    engine::Ref<engine::GameObject> eatenHuman; // active while it shows; its scale shrinks as it is eaten
    engine::Vec3 firstEatenHumanPos{0.0f};
    engine::Quat firstEatenHumanRotate = engine::IdentityRotation();

    // What the drawing reads: the skin the model shows, and how many times "Eat" has been triggered.
    int32_t eatenSkin = 0;
    int32_t eatTriggers = 0;
    bool IsEating() const { return running; }
    float Elapsed() const { return elapsed; }

    // RPCKillAct on this copy: the meal starts over with the victim's skin.
    void Begin(int32_t skinIdx);
    engine::Vec3 JawsPosition() const;
    engine::Vec3 StomachPosition() const;

    void Update() override;

  private:
    void Apply(const MealPose& pose);

    bool running = false;
    bool eating = false;
    float elapsed = 0.0f;
};

} // namespace moorwake::game
