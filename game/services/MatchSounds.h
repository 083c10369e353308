// The match's sounds wired to what happens in it: a sound control on every character as it appears, and
// grenades heard where they burst. (A held item's pick-up and potion sounds belong to the character's skill.)
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/boot/Enums.h"
#include "game/services/CharSFXCtrl.h"

#include <map>
#include <vector>

namespace moorwake::engine {
class AudioSource;
}

namespace moorwake::game {

class CharHandler;
class GameHandler;
class Projectile;

// A character as its sound control sees it: kind, voice, motion and water from the character and its body,
// and the events of the character and its fight.
class CharHandlerSounds : public CharSFXCharacter {
  public:
    explicit CharHandlerSounds(CharHandler& character);
    bool IsHuman() const override;
    bool IsMan() const override;
    CharSFXState State() const override;
    CharSFXEvents Events() override;

  private:
    engine::Ref<CharHandler> character;
};

class MatchSounds : public engine::Component {
  public:
    // Set in the scene: the rules whose characters are heard.
    engine::Ref<GameHandler> gameHandler;

    void Update() override;
    void OnDestroy() override;

  private:
    void Attach(CharHandler& character);
    // Grenades come from the pool when thrown; each one is heard from its first throw on.
    void FollowProjectiles();
    void Explode(engine::Vec3 at);

    struct Heard {
        engine::Ref<CharHandler> character; // reads empty once the character is gone
        std::vector<engine::Subscription> subs;
    };
    std::vector<Heard> heard;
    std::map<const Projectile*, engine::Subscription> projectiles;
    engine::Ref<engine::AudioSource> blast; // moved to each explosion
    bool nextBlast = false;                 // the two explosion clips take turns
};

} // namespace moorwake::game
