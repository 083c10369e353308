// The character sound control: event sounds at once, footsteps on a per-kind rhythm.
#include "game/services/CharSFXCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/services/SoundMgr.h"

namespace moorwake::game {

SFXType FootstepType(bool isHuman, const CharSFXState& s) {
    if (!s.isMove) return SFXType::none;
    if (s.isInWater) return isHuman ? SFXType::humanWalk_Water : SFXType::trexWalk_Water;
    if (s.isRun) return isHuman ? SFXType::humanRun_Ground : SFXType::trexRun_Ground;
    return SFXType::none; // walking on ground is quiet: the player is sneaking
}

void CharSFXCtrl::Start() {
    if (SoundMgr* found = SoundMgr::GetInstance(world())) mgr = found->SelfRef<SoundMgr>();
    if (!ados) {
        auto* own = gameObject().GetComponent<engine::AudioSource>();
        if (own == nullptr) { // a character is heard where it stands, fading with distance
            own = &gameObject().AddComponent<engine::AudioSource>();
            own->spatial = true;
        }
        ados = own->SelfRef<engine::AudioSource>();
    }
    if (character == nullptr) return;
    isHuman = character->IsHuman();
    runDelay = isHuman ? HUMAN_RUN_DELAY : TREX_RUN_DELAY;
    walkDelay = isHuman ? HUMAN_WALK_DELAY : TREX_WALK_DELAY;
    const CharSFXEvents events = character->Events();
    if (events.OnTakeDamage != nullptr)
        subscriptions.push_back(events.OnTakeDamage->Subscribe([this] { OnTakeDamage(); }));
    if (events.OnDeath != nullptr) subscriptions.push_back(events.OnDeath->Subscribe([this] { OnDeath(); }));
    if (events.OnAttack != nullptr)
        subscriptions.push_back(events.OnAttack->Subscribe([this] { OnAttack(); }));
    if (events.OnActiveSkill != nullptr) {
        subscriptions.push_back(events.OnActiveSkill->Subscribe(
            [this](ItemType type, CharType charType) { OnActiveSkill(type, charType); }));
    }
}

void CharSFXCtrl::Update() {
    if (character == nullptr) return;
    nowMoveDelay -= world().GetTime().deltaTime;
    if (nowMoveDelay > 0.0f) return;
    const CharSFXState state = character->State();
    isMove = state.isMove;
    isRun = state.isRun;
    isInWater = state.isInWater;
    nowMoveDelay = isRun ? runDelay : walkDelay;
    Play(GetWalkType());
}

void CharSFXCtrl::Play(SFXType type) {
    SoundMgr* m = mgr.Get();
    engine::AudioSource* source = ados.Get();
    if (m == nullptr || source == nullptr || type == SFXType::none) return;
    m->PlaySFX(*source, type);
}

void CharSFXCtrl::OnAttack() {
    if (!isHuman) return Play(SFXType::trexAttack);
    Play(character->IsMan() ? SFXType::manAttack : SFXType::womanAttack);
}

// A hit that does not kill plays the voice's death cry; only the T-Rex has a hurt sound of its own.
void CharSFXCtrl::OnTakeDamage() {
    if (!isHuman) return Play(SFXType::trexDamaged);
    Play(character->IsMan() ? SFXType::manDead : SFXType::womanDead);
}

void CharSFXCtrl::OnDeath() {
    if (!isHuman) {
        Play(SFXType::trexDead);
    } else {
        Play(character->IsMan() ? SFXType::manDead : SFXType::womanDead);
    }
    // Nothing more from a dead character: no events and no footsteps.
    subscriptions.clear();
    SetEnabled(false);
}

void CharSFXCtrl::OnActiveSkill(ItemType type, CharType charType) {
    if (type == ItemType::TrexSkill && charType == CharType::T_Rex) Play(SFXType::trexRoar);
}

} // namespace moorwake::game
