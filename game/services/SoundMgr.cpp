// Clip choice and playback of the sound manager.
#include "game/services/SoundMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/boot/GameManager.h"

namespace moorwake::game {

namespace {
// Registers one sound manager per World and picks the clip for each sound type. Interface types
// map to one fixed clip on the manager's own source. Character types go through
// ChooseCharacterClip, which picks at random for human voices, alternates for footsteps and takes
// a fixed clip for the other T-Rex sounds. Both paths read the volume afresh before playing, so a
// changed option is heard from the next sound on.
struct SoundInstance {
    engine::Ref<SoundMgr> instance;
};
} // namespace

SoundMgr* SoundMgr::GetInstance(engine::World& world) {
    auto* inst = world.FindService<SoundInstance>();
    return inst != nullptr ? inst->instance.Get() : nullptr;
}

void SoundMgr::Awake() {
    auto& inst = world().Service<SoundInstance>();
    if (inst.instance && inst.instance.Get() != this) {
        // A second manager (the boot scene built again) removes itself at its first frame: destroying
        // the object now, while it is still being built, would pull it from under its builder.
        duplicate = true;
        // Leaves ados unset, so interface sounds asked of a duplicate play nothing.
        return;
    }
    inst.instance = SelfRef<SoundMgr>();
    world().DontDestroyOnLoad(gameObject());
    auto* own = gameObject().GetComponent<engine::AudioSource>();
    if (own == nullptr) own = &gameObject().AddComponent<engine::AudioSource>();
    own->spatial = false; // interface sounds are heard the same wherever the camera is
    ados = own->SelfRef<engine::AudioSource>();
}

void SoundMgr::Start() {
    if (duplicate) world().Destroy(gameObject());
}

void SoundMgr::OnDestroy() {
    auto* inst = world().FindService<SoundInstance>();
    // A duplicate's end must not unregister the manager that is in use.
    if (inst != nullptr && inst->instance.Get() == this) inst->instance.Reset();
}

float SoundMgr::GlobalVolume() const {
    return GameManager::Statics(world()).Volume();
}

void SoundMgr::PlaySFX(SFXType type) {
    const engine::AudioClip* clip = nullptr;
    switch (type) {
    case SFXType::getItem:
        clip = &sfx_getItem;
        break;
    case SFXType::usedPotion:
        clip = &sfx_usedPotion;
        break;
    case SFXType::onClickBtn:
        clip = &sfx_onClickBtn;
        break;
    default:
        return;
    }
    engine::AudioSource* source = ados.Get();
    if (source == nullptr) return;
    source->volume = GlobalVolume();
    source->PlayOneShot(*clip);
}

void SoundMgr::PlaySFX(engine::AudioSource& source, SFXType type) {
    const engine::AudioClip* clip = ChooseCharacterClip(type);
    if (clip == nullptr) return;
    source.volume = GlobalVolume();
    source.PlayOneShot(*clip);
}

const engine::AudioClip* SoundMgr::ChooseCharacterClip(SFXType type) {
    switch (type) {
    case SFXType::manAttack:
        return RandomOf(sfx_man_Attack);
    case SFXType::womanAttack:
        return RandomOf(sfx_woman_Attack);
    case SFXType::manDead:
        return RandomOf(sfx_man_Dead);
    case SFXType::womanDead:
        return RandomOf(sfx_woman_Dead);
    case SFXType::humanRun_Ground:
        // Running on ground draws on the walk clips. Ground and water flip the same flag, so the
        // order carries across: after clip 0 on ground comes clip 1 in water.
        return Alternate(sfx_humanWalk_Grounds, humanStepFlag);
    case SFXType::humanWalk_Water:
        return Alternate(sfx_humanWalk_Waters, humanStepFlag);
    case SFXType::trexRun_Ground:
        return Alternate(sfx_trexWalk_Grounds, trexStepFlag);
    case SFXType::trexWalk_Water:
        return Alternate(sfx_trexWalk_Waters, trexStepFlag);
    case SFXType::trexAttack:
        return &sfx_trexAttack;
    case SFXType::trexDamaged:
        return &sfx_trexDamaged;
    case SFXType::trexDead:
        return &sfx_trexDead;
    case SFXType::trexRoar:
        return &sfx_trexRoar;
    default:
        return nullptr;
    }
}

const engine::AudioClip* SoundMgr::RandomOf(const std::vector<engine::AudioClip>& list) {
    if (list.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: with two clips the index has to be 0 or 1.
    return &list[static_cast<size_t>(voices.Range(0, static_cast<int32_t>(list.size())))];
}

const engine::AudioClip* SoundMgr::Alternate(const std::vector<engine::AudioClip>& list, bool& flag) {
    // An empty list plays nothing and leaves the flag as it was, so the shared step order does not
    // move.
    if (list.empty()) return nullptr;
    // The remainder keeps short lists in range: with the flag set, two clips give 1 % 2 = 1, while
    // a single clip gives 1 % 1 = 0.
    const size_t index = (flag ? 1u : 0u) % list.size();
    flag = !flag;
    return &list[index];
}

// The result points into this manager, so it must not be used after the manager is gone.
const engine::AudioClip* SoundMgr::GetAudioClip(SFXType type) const {
    if (type == SFXType::explosion_00) return &sfx_explosion_00;
    if (type == SFXType::explosion_01) return &sfx_explosion_01;
    return nullptr;
}

} // namespace moorwake::game
