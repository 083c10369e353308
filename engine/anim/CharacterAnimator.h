// The character's animator parameters (move and run flags, triggers, the dance's index) turned into clips.
#pragma once

#include "engine/anim/AnimPlayer.h"

#include <cstdint>
#include <string>

namespace moorwake::engine::anim {

// Triggers play their clip once and then return to the locomotion clip the flags choose ("idle", "walk",
// "run"); "Death" holds its last frame until "StandUp" or a reset. Trigger and clip names are the
// animator's: "Attack" plays "attack", "Emote_Hi" plays "emote_hi", and so on; "Emote_Dance" plays the
// dance "RandIdx" picks ("emote_dance", "emote_dance_1" … "emote_dance_5"). A character standing idle
// now and then plays "idle_look" when its rig has one.
class CharacterAnimator {
  public:
    static constexpr float FADE_SECONDS = 0.2f;
    // Seconds of standing before the idle's variation, drawn from [MIN, MIN + SPREAD).
    static constexpr float IDLE_VARIANT_MIN = 6.0f;
    static constexpr float IDLE_VARIANT_SPREAD = 5.0f;

    // `seed` spreads the idle variations of several characters apart.
    explicit CharacterAnimator(std::shared_ptr<const Rig> rig, uint32_t seed = 1);

    void SetBool(std::string_view name, bool value);       // "IsMove", "IsRun"
    void SetInteger(std::string_view name, int32_t value); // "RandIdx"
    // A trigger the rig has no clip for is ignored (the T-Rex neither throws nor dances).
    void SetTrigger(std::string_view name);
    void Update(float dt);

    const AnimPlayer& Player() const { return player; }

  private:
    std::string Locomotion() const;
    std::string ClipOf(std::string_view trigger) const;
    float NextIdleWait();

    AnimPlayer player;
    bool isMove = false;
    bool isRun = false;
    int32_t randIdx = 0;
    bool dead = false;
    bool oneShot = false;
    uint32_t random;
    float idleFor = 0.0f;
    float idleWait = 0.0f;
};

} // namespace moorwake::engine::anim
