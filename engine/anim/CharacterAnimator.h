// The character's animator parameters (move and run flags, triggers) turned into clips.
#pragma once

#include "engine/anim/AnimPlayer.h"

#include <string>

namespace moorwake::engine::anim {

// Triggers play their clip once and then return to the locomotion clip the flags choose ("idle", "walk",
// "run"); "Death" holds its last frame until "StandUp" or a reset. Trigger and clip names are the
// animator's: "Attack" plays "attack", "Emote_Hi" plays "emote_hi", and so on.
class CharacterAnimator {
  public:
    static constexpr float FADE_SECONDS = 0.2f;

    explicit CharacterAnimator(std::shared_ptr<const Rig> rig);

    void SetBool(std::string_view name, bool value); // "IsMove", "IsRun"
    // A trigger the rig has no clip for is ignored (the T-Rex neither throws nor dances).
    void SetTrigger(std::string_view name);
    void Update(float dt);

    const AnimPlayer& Player() const { return player; }

  private:
    std::string Locomotion() const;

    AnimPlayer player;
    bool isMove = false;
    bool isRun = false;
    bool dead = false;
    bool oneShot = false;
};

} // namespace moorwake::engine::anim
