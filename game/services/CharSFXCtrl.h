// One per character, on every peer: turns the character's attacks, hits, death, roar and footsteps into
// sounds on the character's own source.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/boot/Enums.h"

#include <memory>
#include <vector>

namespace moorwake::game {

class SoundMgr;

// What the control reads of its character each time a footstep is due.
struct CharSFXState {
    bool isMove = false;    // animator bool "IsMove"
    bool isRun = false;     // animator bool "IsRun"
    bool isInWater = false; // the character's water state
};

// The character's events the control listens to; any may be missing.
struct CharSFXEvents {
    engine::Event<>* OnTakeDamage = nullptr;
    engine::Event<>* OnDeath = nullptr;
    engine::Event<>* OnAttack = nullptr;
    engine::Event<ItemType, CharType>* OnActiveSkill = nullptr;
};

// The character as the sound control sees it; the character side implements it.
class CharSFXCharacter {
  public:
    virtual ~CharSFXCharacter() = default;
    virtual bool IsHuman() const = 0;
    // A human whose shown skin is a man's.
    virtual bool IsMan() const = 0;
    virtual CharSFXState State() const = 0;
    virtual CharSFXEvents Events() = 0;
};

// The footstep for a state: in water a step whether walking or running, on ground only when running.
SFXType FootstepType(bool isHuman, const CharSFXState& state);

class CharSFXCtrl : public engine::Component {
  public:
    static constexpr float HUMAN_RUN_DELAY = 0.3f;
    static constexpr float HUMAN_WALK_DELAY = 0.5f;
    static constexpr float TREX_RUN_DELAY = 0.52f;
    static constexpr float TREX_WALK_DELAY = 0.59f;

    // Set when the character is built.
    std::unique_ptr<CharSFXCharacter> character;
    // The character's source; when unset, the one on this object, or a new 3-D one.
    engine::Ref<engine::AudioSource> ados;

    float runDelay = HUMAN_RUN_DELAY;
    float walkDelay = HUMAN_WALK_DELAY;
    float nowMoveDelay = 0.0f; // seconds to the next footstep check
    bool isHuman = true;
    bool isMove = false;
    bool isRun = false;
    bool isInWater = false;

    SFXType GetWalkType() const { return FootstepType(isHuman, {isMove, isRun, isInWater}); }

    void Start() override;
    void Update() override;

  private:
    void Play(SFXType type);
    void OnAttack();
    void OnTakeDamage();
    void OnDeath();
    void OnActiveSkill(ItemType type, CharType charType);

    engine::Ref<SoundMgr> mgr;
    std::vector<engine::Subscription> subscriptions;
};

} // namespace moorwake::game
