// The holder of every sound clip: interface sounds on its own 2-D source, character sounds on the
// character's source, both at the options' volume. One per World; it survives scene loads.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/boot/Enums.h"

#include <vector>

namespace moorwake::game {

class SoundMgr : public engine::Component {
  public:
    static SoundMgr* GetInstance(engine::World& world);

    // Set when the scene is built.
    engine::AudioClip sfx_getItem;
    engine::AudioClip sfx_usedPotion;
    engine::AudioClip sfx_onClickBtn;
    std::vector<engine::AudioClip> sfx_man_Attack;
    std::vector<engine::AudioClip> sfx_woman_Attack;
    std::vector<engine::AudioClip> sfx_man_Dead;
    std::vector<engine::AudioClip> sfx_woman_Dead;
    std::vector<engine::AudioClip> sfx_humanWalk_Grounds; // at least two: steps alternate
    std::vector<engine::AudioClip> sfx_humanWalk_Waters;
    engine::AudioClip sfx_trexAttack;
    engine::AudioClip sfx_trexDamaged;
    engine::AudioClip sfx_trexDead;
    engine::AudioClip sfx_trexRoar;
    std::vector<engine::AudioClip> sfx_trexWalk_Grounds;
    std::vector<engine::AudioClip> sfx_trexWalk_Waters;
    engine::AudioClip sfx_explosion_00;
    engine::AudioClip sfx_explosion_01;

    // Interface sounds (getItem, usedPotion, onClickBtn) on the manager's own source; other types play
    // nothing.
    void PlaySFX(SFXType type);
    // Character sounds on the character's source; none, interface and explosion types play nothing.
    void PlaySFX(engine::AudioSource& ados, SFXType type);
    // The explosion clips, for effects that play their own sound; no clip for any other type.
    const engine::AudioClip* GetAudioClip(SFXType type) const;

    engine::AudioSource* Source() const { return ados.Get(); }
    // The options' volume every sound plays at.
    float GlobalVolume() const;
    // Which of the two step clips plays next: shared by every character of a kind, ground and water.
    bool HumanStepFlag() const { return humanStepFlag; }
    bool TrexStepFlag() const { return trexStepFlag; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    const engine::AudioClip* ChooseCharacterClip(SFXType type);
    const engine::AudioClip* RandomOf(const std::vector<engine::AudioClip>& list);
    static const engine::AudioClip* Alternate(const std::vector<engine::AudioClip>& list, bool& flag);

    engine::Ref<engine::AudioSource> ados;
    // Its own generator: the World's follows the room's seed, and which grunt a peer hears must not move
    // the draws that every peer has to share.
    engine::Random voices;
    bool humanStepFlag = false;
    bool trexStepFlag = false;
    bool duplicate = false;
};

} // namespace moorwake::game
